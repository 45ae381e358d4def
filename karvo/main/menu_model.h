// The menus of the file view as data: the main menu (MainMenu1), the pane pop-up menu (PopupMenu) and the
// launcher's menu bar (AliasMenu), each item with its caption, tag, the command of the table it runs (or
// none: a handler registered under its caption), the state it shows, and its submenu. The Win32 menus
// are built from these tables.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace karvo {

// What an item's check mark or visibility follows; read from the main window when the menu opens.
enum class MenuState {
  kPlain,
  kResidentOnly,  // shown only while resident mode is on
  kAliasList,     // a submenu filled with the aliases
  kToolBarShown,
  kDriveBarsShown,
  kScrollBarsShown,
  kLogPaneShown,
  kLauncherShown,
  kSizeColumn,  // the active pane's column is visible
  kDateColumn,
  kTimeColumn,
  kAttrColumn,
  kSortNone,  // the active pane's sort key
  kSortName,
  kSortExt,
  kSortSize,
  kSortDate,
  kAscending,  // the active pane's sort direction
  kDescending,
};

// No command of the table: the item runs the handler registered under its caption.
inline constexpr int kByCaption = -1;

struct MenuItemDef {
  std::string_view caption;  // empty for a separator
  int tag = 0;
  int command = kByCaption;
  MenuState state = MenuState::kPlain;
  std::span<const MenuItemDef> submenu = {};

  bool separator() const { return caption.empty(); }
  bool has_submenu() const { return !submenu.empty() || state == MenuState::kAliasList; }
};

// The tag of the items that keep a shortcut of their own when the key table is reloaded.
inline constexpr int kKeepShortcutTag = 255;

// The menus, top-level items in order. The launcher menu bar (AliasMenu) shares the main menu's exit,
// display, tool, option and help items: the same definitions, so the same commands and check marks.
std::span<const MenuItemDef> MainMenuItems();
std::span<const MenuItemDef> PanePopupItems();
std::span<const MenuItemDef> LauncherMenuItems();

// One item of a menu tree in menu order (depth first, a submenu's items right after it), with the
// number the Win32 menu gives it: `first_id` plus its place among the items that run something.
struct MenuEntry {
  const MenuItemDef* item;
  int depth;
  int id;  // 0 for separators and submenus
};
std::vector<MenuEntry> FlattenMenu(std::span<const MenuItemDef> items, int first_id);

}  // namespace karvo
