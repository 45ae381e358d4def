// Control identifiers of the drive dialog and the disk-usage view.
#pragma once

#define IDD_DRIVE_DLG 2300
#define IDC_DRIVE_LIST 2301
#define IDD_DISK_USAGE 2310
#define IDC_DISK_USAGE_LIST 2311
