// Control identifiers of the tips dialog.
#pragma once

#define IDD_POINT_DLG 2500
#define IDC_POINT_EDITOR 2501
#define IDC_POINT_NEXT 2502
#define IDC_POINT_PREVIOUS 2503
#define IDC_POINT_CHECK 2504
