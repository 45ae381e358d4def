// Resource and control IDs of the key assignment dialog (key_assign.rc).
#pragma once

#define IDD_KEY_ASSIGN 2400

#define IDC_KEY_VIEW 2401      // KeyView
#define IDC_SHIFT_CHECK 2402   // ShiftCheck
#define IDC_CTRL_CHECK 2403    // CtrlCheck
#define IDC_GROUP_COMBO 2404   // GpCmb
#define IDC_COMMAND_LIST 2405  // ListBox1
#define IDC_NUM_DRIVE 2406     // NumDrvCheck
#define IDC_INC_SEARCH 2407    // IncSrch
#define IDC_INC_CTRL 2408      // HCtrl
#define IDC_INC_SHIFT 2409     // HShift
#define IDC_FILE_SEARCH 2410   // FileSrch
#define IDC_FILE_CTRL 2411     // FCtrl
#define IDC_FILE_SHIFT 2412    // FShift
#define IDC_INC_LABEL 2413
#define IDC_INC_PLUS 2414
#define IDC_FILE_PLUS 2415
