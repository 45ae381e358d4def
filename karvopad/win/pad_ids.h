// Menu identifiers of KarvoPad's main window.
#pragma once

#define IDM_PAD_FIRST 5700
#define IDM_PAD_LAST 5789
#define IDM_PAD_RECENT1 5790
#define IDM_PAD_RECENT3 5792
#define IDC_PAD_STATUS 5795
