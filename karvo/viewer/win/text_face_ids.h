// Control and menu identifiers of the text face: the editor bar and the menu MainMenu2.
#pragma once

// The editor bar's buttons and the menu items (menu items from 2750).
#define IDC_EDITBAR_FIRST 2730
#define IDM_TEXT_FIRST 2750
#define IDM_TEXT_LAST 2799
