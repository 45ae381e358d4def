// Control identifiers of the one-line input dialog and the history list dialog.
#pragma once

#define IDD_EXE_DLG 2100
#define IDC_EXE_EDIT 2101
#define IDC_EXE_COMBO 2102
#define IDC_EXE_LABEL 2103
#define IDD_EXE_DLG_HELP 2104
#define IDC_EXE_DEST_LABEL 2105
#define IDC_EXE_HELP 2106
#define IDD_COM_HISTORY 2110
#define IDC_HISTORY_LIST 2111
