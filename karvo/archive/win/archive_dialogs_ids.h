// Control IDs of the archive commands' dialogs: the destination choice ("ファイルの展開",
// "ファイルの圧縮"), TPACKDLG and TSFXDLG.
#pragma once

#define IDD_ARC_DEST_DLG 4800
#define IDC_ARC_DEST_GROUP 4801
#define IDC_ARC_DEST0 4802
#define IDC_ARC_DEST3 4805

#define IDD_PACK_DLG 4820
#define IDC_PACK_NAME_LABEL 4821
#define IDC_PACK_NAME 4822
#define IDC_PACK_TYPE_GROUP 4823
#define IDC_PACK_TYPE0 4824
#define IDC_PACK_TYPE6 4830

#define IDD_SFX_DLG 4840
#define IDC_SFX_KIND_GROUP 4841
#define IDC_SFX_KIND0 4842
#define IDC_SFX_KIND4 4846
#define IDC_SFX_UPPER 4847
#define IDC_SFX_ALL 4848
