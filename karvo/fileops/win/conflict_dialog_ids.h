// Control IDs of the conflict dialog TCModeDlg ("同名ﾌｧｲﾙ").
#pragma once

#define IDD_CMODE_DLG 3500
#define IDC_CMODE_GROUP 3501
#define IDC_CMODE_CHOICE0 3510
#define IDC_CMODE_CHOICE5 3515
