// Control and menu identifiers of the text face: the find and replace dialogs, the replace question, the
// editor bar and the menu MainMenu2.
#pragma once

#define IDD_FIND_DLG 2700
#define IDD_REPLACE_DLG 2701
#define IDD_REPLACE_ASK 2702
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

// The editor bar's buttons and the menu items (menu items from 2750).
#define IDC_EDITBAR_FIRST 2730
#define IDM_TEXT_FIRST 2750
#define IDM_TEXT_LAST 2799

// The editor key dialog.
#define IDD_EDITOR_KEYS 2703
#define IDC_KEYS_KEY 2722
#define IDC_KEYS_SHIFT 2723
#define IDC_KEYS_CTRL 2724
#define IDC_KEYS_COMMAND 2725
