// The IDs of the shell integration's dialogs: the copy-or-move question of a drop and the application
// chooser of "他アプリへのドロップ".
#pragma once

#define IDD_FILE_DROP 5900
#define IDC_FILE_DROP_COPY 5901
#define IDC_FILE_DROP_MOVE 5902

#define IDD_APP_CHOOSER 5910
#define IDC_APP_LIST 5911
