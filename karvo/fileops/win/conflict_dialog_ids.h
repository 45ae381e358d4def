// Control IDs of the conflict dialog TCModeDlg ("同名ﾌｧｲﾙ").
#pragma once

#define IDD_CMODE_DLG 4100
#define IDC_CMODE_GROUP 4101
#define IDC_CMODE_CHOICE0 4110
#define IDC_CMODE_CHOICE5 4115
