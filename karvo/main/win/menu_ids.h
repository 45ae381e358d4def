// The command IDs of the menus and the tool buttons: each block's first ID, the items numbered on from
// it in menu order (FlattenMenu) or button order.
#pragma once

#define IDM_MAIN_FIRST 3000   // the main menu's items
#define IDM_POPUP_FIRST 3400  // the pane pop-up menu's items
#define IDM_ALIAS_FIRST 3500  // the aliases of the "エイリアス" menu
#define IDM_TOOL_FIRST 3900   // the tool buttons (at most 41)
