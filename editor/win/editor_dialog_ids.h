// Control identifiers of the editors' shared dialogs: find, replace, the replace question and the editor
// key dialog.
#pragma once

#define IDD_FIND_DLG 2700
#define IDD_REPLACE_DLG 2701
#define IDD_REPLACE_ASK 2702
#define IDD_EDITOR_KEYS 2703
#define IDC_FIND_TEXT 2710
#define IDC_FIND_REPLACE 2711
#define IDC_FIND_CASE 2712
#define IDC_FIND_WORD 2713
#define IDC_FIND_WIDTH 2714
#define IDC_FIND_UP 2715
#define IDC_FIND_DOWN 2716
#define IDC_FIND_ASK 2717
#define IDC_FIND_ALL 2718
#define IDC_ASK_TEXT 2720
#define IDC_ASK_ALL 2721
#define IDC_KEYS_KEY 2722
#define IDC_KEYS_SHIFT 2723
#define IDC_KEYS_CTRL 2724
#define IDC_KEYS_COMMAND 2725
