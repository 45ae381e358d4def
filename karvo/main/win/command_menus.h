// The menus and the command tool bar of the main window: the main menu, the pane pop-up menu and the
// launcher's menu bar built from their tables (menu_model.h), each item running its command through the
// one command path and enabled only while a handler is registered for it; the tool bar from the stored list; the
// display toggles of "表示(&V)" and the check marks and tool buttons that follow the active pane; the tool bar dialog,
// the help, the web page and the version dialog.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "karvo/main/menu_model.h"
#include "karvo/main/win/key_handling.h"
#include "karvo/main/win/main_areas.h"
#include "karvo/main/win/main_roles.h"
#include "karvo/main/win/tool_bar_window.h"
#include "platform/prompter.h"

namespace karvo {

class CommandMenus final : public ToolBarRole {
 public:
  // Registers the handlers of the menus' own items; the menus are made when the window exists.
  CommandMenus(MainAreas& form, MainRoles& roles, MainKeyHandling& keys, Prompter& prompter);
  ~CommandMenus() override;

  // --- ToolBarRole ---
  void AttachMenus() override;
  bool OnFormMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void BuildToolBar() override;
  void RefreshToggleChecks() override;
  void SetHelpFile(const std::string& path) override { help_file_ = path; }
  void CloseHelpWindows() override;

  // --- Operations ---
  // Enabled states, check marks and the resident-exit items of the menus, from the commands and panes.
  void RefreshMenus();
  // Runs the item with that command ID of any of the menus, as choosing it does.
  bool RunItem(UINT id);
  // The pane pop-up menu at the screen point (a right click on a pane).
  void ShowPanePopup(POINT screen);
  void ToggleToolBar();
  void ToggleDriveBars();
  void ToggleScrollBars();
  // Shows or hides the column on the active pane only.
  void ToggleColumn(int column);
  void SetSortDirection(bool ascending);
  void ShowToolBarDialog();
  // Whether the state an item or a button shows is on now.
  bool StateOn(MenuState state) const;

  // --- For tests ---
  HMENU MainMenu() const { return main_.menu; }
  HMENU PopupMenu() const { return popup_.menu; }
  HMENU LauncherMenu() const { return launcher_.menu; }
  // The command ID of the first item of the menu with that caption, or 0.
  UINT MainItemId(std::string_view caption) const { return ItemId(main_, caption); }
  UINT PopupItemId(std::string_view caption) const { return ItemId(popup_, caption); }
  UINT LauncherItemId(std::string_view caption) const { return ItemId(launcher_, caption); }
  const std::vector<MenuEntry>& MainEntries() const { return main_.entries; }
  ToolBarWindow& ToolBar() { return tool_bar_; }

 private:
  // One menu built from its table: the Win32 menu, its items in menu order with their IDs, and the
  // submenu that holds the resident-exit item (none in the pop-up menu).
  struct BuiltMenu {
    HMENU menu = nullptr;
    std::vector<MenuEntry> entries;
    HMENU exit_menu = nullptr;
  };

  void RegisterCommands();
  void Build(BuiltMenu& built, std::span<const MenuItemDef> items, int first_id, bool bar);
  HMENU MakeMenu(BuiltMenu& built, std::span<const MenuItemDef> items, std::vector<MenuEntry>::const_iterator& next,
                 bool bar);
  static UINT ItemId(const BuiltMenu& built, std::string_view caption);
  bool ItemEnabled(const MenuItemDef& item) const;
  bool ButtonEnabled(const ToolButton& button) const;
  void RunButton(const ToolButton& button);
  void RefreshEntries(const BuiltMenu& built);
  void ShowResidentExit(BuiltMenu& built, bool shown);
  void FillAliasMenu(HMENU menu);
  bool OnContextMenu(HWND source, LPARAM lparam);
  void ShowHelp();
  void OpenWebPage();
  void ShowVersion();

  MainAreas& form_;
  MainRoles& roles_;
  MainKeyHandling& keys_;
  Prompter& prompter_;
  BuiltMenu main_;
  BuiltMenu popup_;
  BuiltMenu launcher_;
  HWND menu_owner_ = nullptr;  // the window the main menu went on
  HMENU alias_menu_ = nullptr;
  std::vector<std::string> alias_names_;
  ToolBarWindow tool_bar_;
  std::string help_file_;
  bool help_opened_ = false;
};

}  // namespace karvo
