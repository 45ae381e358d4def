// Resource and control IDs of the tool bar dialog and the version dialog (menu_dialogs.rc).
#pragma once

#define IDD_TOOL_BAR 2700
#define IDC_TOOL_LIST 2701       // ListBox1: the current list
#define IDC_TOOL_AVAILABLE 2702  // ListBox2: the tools not in the list
#define IDC_TOOL_ADD 2703
#define IDC_TOOL_REMOVE 2704
#define IDC_TOOL_SEPARATOR 2705
#define IDC_TOOL_UP 2706
#define IDC_TOOL_DOWN 2707

#define IDD_VERSION 2750
#define IDC_VERSION_ICON 2751
#define IDC_VERSION_NAME 2752
#define IDC_VERSION_NUMBER 2753
