// The alias launcher AliasLanchPanel at the left of the main window: its title with the buttons "編集",
// "登録", "記録", "表示" and "X", the tab strip AliasTab over the groups of "lanch.dat" and the list
// AliasView with the kind pictures and the programs' icons; launcher mode (the list has the keys, the
// menu bar shows AliasMenu); starting an alias from it; registration by a dropped file; the registration
// and editing dialogs; and the recorder's start and stop with its blinking button.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "karvo/alias/alias_files.h"
#include "karvo/alias/win/alias_dialogs.h"
#include "karvo/alias/win/alias_subsystem.h"
#include "karvo/common/command_router.h"
#include "karvo/common/win/area_roles.h"
#include "karvo/common/win/main_context.h"
#include "platform/win/window.h"

namespace karvo {

class AliasLauncher final : public LauncherRole, private win::Window {
 public:
  // What the launcher needs of the main window besides its context.
  struct Links {
    std::function<void()> relayout;          // the main window places its areas again (panel shown or hidden)
    std::function<unsigned()> second_enter;  // the key bound to "ENTERキー" now, 0 for none
  };
  AliasLauncher(MainContext& form, AliasSubsystem& aliases, Prompter& prompter, FileSystem& files, Links links);
  ~AliasLauncher() override;

  void RegisterCommands(CommandRouter& router);

  // --- LauncherRole ---
  bool LauncherMode() override { return launcher_mode_; }
  bool LauncherHasItems() override;
  bool LauncherHasContent() override { return hwnd() != nullptr; }
  void StartLauncherMode() override;
  HWND CreateLauncherWindow(HWND panel) override;
  void SetLauncherMenu(HMENU menu) override { alias_menu_ = menu; }
  void ApplyLauncherColors() override;
  std::vector<std::string> LauncherAliasNames() override;

  // --- The launcher list and its views ---
  void LoadLauncherList();
  bool SaveLauncherList();
  void BuildLauncherTabs();
  void BuildLauncherView();
  const std::vector<std::string>& Lines() const { return lines_; }
  std::vector<std::string> Tabs() const { return tabs_; }
  std::string SelectedTab() const;
  void SelectTab(int index);
  // The names and picture indexes the view shows.
  struct ViewItem {
    std::string name;
    int image;
  };
  std::vector<ViewItem> ViewItems() const;
  HWND View() const { return view_; }
  HWND TabStrip() const { return tabs_window_; }
  HWND RecordButton() const { return record_button_; }

  // --- Commands ---
  void ToggleLauncher();
  void EndLauncherMode(bool activate_left);
  void RunSelected();
  void ToggleIcons();
  // "エイリアス登録": TAliasDialog for the cursor entry, or with the recorded lines (those given, else
  // those of a recording under way).
  void RegisterAlias(const std::vector<std::string>* recorded = nullptr);
  // "エイリアス編集": TAliasDlg, then the launcher list rebuilt from its lines.
  void EditAliases();
  void ToggleRecording();
  bool Recording() const { return aliases_.Recording(); }
  // Files dropped on AliasView: each asks for a name and becomes an alias in the selected group. The one
  // place a drop lands, whatever delivered it.
  void DropFiles(const std::vector<std::string>& paths);

 private:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  static LRESULT CALLBACK ViewProc(HWND view, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id, DWORD_PTR self);
  // A button of the title: WM_COMMAND of the launcher's window; true when taken.
  bool ButtonCommand(unsigned id);
  bool ViewKeyDown(UINT vk);
  void ViewKeyUp(UINT vk);
  void ViewFocusLost(HWND to);
  void Layout();
  void Paint();
  void DrawRecordButton(const DRAWITEMSTRUCT& item);
  void CreateImageLists();
  int ProgramImage(const std::string& alias_name);
  void ApplyViewStyle();
  void OnAliasTimer();
  void ShowMainMenu();
  bool Exists(const std::string& name) const { return folder_.Exists(name); }

  MainContext& form_;
  AliasSubsystem& aliases_;
  Prompter& prompter_;
  FileSystem& files_;
  AliasFolder folder_;
  Links links_;

  std::vector<std::string> lines_;  // LauncherList
  std::vector<std::string> tabs_;
  std::vector<alias::LauncherItem> items_;  // the selected group, as shown
  std::vector<int> item_images_;
  std::map<std::string, int> icon_cache_;  // program path (up to 256 characters) → image index

  HWND buttons_[4] = {};
  HWND record_button_ = nullptr;
  HWND close_button_ = nullptr;
  HWND tabs_window_ = nullptr;
  HWND view_ = nullptr;
  HIMAGELIST small_images_ = nullptr;  // AliasImage
  HIMAGELIST large_images_ = nullptr;  // AliasImageL
  HFONT font_ = nullptr;
  HMENU alias_menu_ = nullptr;  // AliasMenu, the menu bar in launcher mode (the menus own it)
  HMENU saved_menu_ = nullptr;

  bool launcher_mode_ = false;
  bool blink_red_ = false;
  int right_key_selection_ = -1;  // the selection when Right went down, while its release decides
};

}  // namespace karvo
