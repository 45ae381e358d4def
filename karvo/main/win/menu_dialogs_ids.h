// Resource and control IDs of the tool bar dialog and the version dialog (menu_dialogs.rc).
#pragma once

#define IDD_TOOL_BAR 2800
#define IDC_TOOL_LIST 2801       // ListBox1: the current list
#define IDC_TOOL_AVAILABLE 2802  // ListBox2: the tools not in the list
#define IDC_TOOL_ADD 2803
#define IDC_TOOL_REMOVE 2804
#define IDC_TOOL_SEPARATOR 2805
#define IDC_TOOL_UP 2806
#define IDC_TOOL_DOWN 2807

#define IDD_VERSION 2850
#define IDC_VERSION_ICON 2851
#define IDC_VERSION_NAME 2852
#define IDC_VERSION_NUMBER 2853
