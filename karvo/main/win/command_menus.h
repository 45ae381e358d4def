// The menus and the command tool bar of the main window: the main menu and the pane pop-up menu built
// from their tables (menu_model.h), each item running its command through the one command path and
// enabled only while a handler is registered for it; the tool bar from the stored list; the display
// toggles of "表示(&V)" and the check marks and tool buttons that follow the active pane; the tool bar
// dialog, the help, the web page and the version dialog.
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
  // Enabled states, check marks and the resident-exit item of both menus, from the commands and panes.
  void RefreshMenus();
  // Runs the item with that command ID of either menu, as choosing it does.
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
  HMENU MainMenu() const { return main_menu_; }
  HMENU PopupMenu() const { return popup_menu_; }
  // The command ID of the first item of the menu with that caption, or 0.
  UINT MainItemId(std::string_view caption) const;
  UINT PopupItemId(std::string_view caption) const;
  const std::vector<MenuEntry>& MainEntries() const { return main_entries_; }
  ToolBarWindow& ToolBar() { return tool_bar_; }

 private:
  void RegisterCommands();
  HMENU MakeMenu(std::span<const MenuItemDef> items, std::vector<MenuEntry>::const_iterator& next, bool bar);
  bool ItemEnabled(const MenuItemDef& item) const;
  bool ButtonEnabled(const ToolButton& button) const;
  void RunButton(const ToolButton& button);
  void RefreshEntries(const std::vector<MenuEntry>& entries);
  void ShowResidentExit(bool shown);
  void FillAliasMenu(HMENU menu);
  bool OnContextMenu(HWND source, LPARAM lparam);
  void ShowHelp();
  void OpenWebPage();
  void ShowVersion();

  MainAreas& form_;
  MainRoles& roles_;
  MainKeyHandling& keys_;
  Prompter& prompter_;
  HMENU main_menu_ = nullptr;
  HMENU popup_menu_ = nullptr;
  HWND menu_owner_ = nullptr;  // the window the main menu went on
  HMENU file_menu_ = nullptr;
  HMENU alias_menu_ = nullptr;
  std::vector<MenuEntry> main_entries_;
  std::vector<MenuEntry> popup_entries_;
  std::vector<std::string> alias_names_;
  ToolBarWindow tool_bar_;
  std::string help_file_;
  bool help_opened_ = false;
};

}  // namespace karvo
