// The key handling of the main window: owns the key bindings, the dispatcher, the menu shortcuts and the
// hot keys, and answers the dispatcher's questions from the main window and from the roles of the areas
// that own them (launcher, viewers, drive bars, opening entries, aliases …).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "karvo/main/key_bindings.h"
#include "karvo/main/key_dispatcher.h"
#include "karvo/main/win/key_input.h"
#include "karvo/main/win/main_areas.h"
#include "karvo/main/win/main_roles.h"

namespace karvo {

// Built before the main window's Create (it registers its commands); binds hot keys and menu shortcuts to
// the window when the first show loads the keys.
class MainKeyHandling final : public KeysRole, private KeyDispatchHost {
 public:
  // Registers the commands of the key handling into the form's command path: the cursor, pane and drive
  // moves, "デフォルトキー設定読み込み", "ユーザーデフォルトキー読み込み", "ユーザーデフォルトキー作成" and
  // "キー割り当て(&K)...".
  MainKeyHandling(MainAreas& form, MainRoles& roles, FileSystem& files, Prompter& prompter, KeyFilePaths paths);
  // The menu bars whose items get the shortcuts: the main menu and the launcher's (call before loading
  // the keys).
  void SetMenus(HMENU main_menu, HMENU launcher_menu);
  // The shortcuts of the slots as they are, given to the menu again (an item came back into it).
  void ReapplyMenuShortcuts() { target_.ApplyMenuShortcuts(bindings_.Slots()); }

  // --- KeysRole ---
  bool LoadKeyTable() override { return bindings_.LoadAtFirstShow(prompter_); }
  // Key messages of the message loop meant for the main window or one of its controls (other top-level
  // windows of the thread keep their keys).
  bool PreviewMessage(MSG& message) override;
  int CallUpHotKeyCount() override { return bindings_.HotKeyCount(); }
  bool NavigationKeyHeld() override { return dispatcher_.NavigationKeyHeld(); }
  // The key assignment dialog with the slots read back before and after.
  void ShowKeyAssignDialog();  // KeyAssignClick

  KeyBindings& Bindings() { return bindings_; }
  KeyDispatcher& Dispatcher() { return dispatcher_; }
  bool ShiftHeld() const { return dispatcher_.ShiftHeld(); }

 private:
  bool PaneListsShown() override;
  bool LauncherMode() override;
  bool GrepRunning() override;
  void StopGrep() override;
  bool EditorPanelShown() override;
  bool EditorEditable() override;
  void EditorDeleteLine() override;
  bool FileViewShown() override;
  bool ViewerKey(unsigned code, const Modifiers& modifiers) override;
  void ShowFilerView() override;
  void ImeOff() override;
  bool RunMenuShortcut(const KeyChord& chord) override;
  TKVFLIST& ActivePane() override;
  bool RightActive() override;
  void ActivatePane(PaneSide side) override;
  void RefreshActiveStatus() override;
  bool LeaveArchive() override;
  void LeaveFtpMode() override;
  void RecordPreviousFolder(const std::string& folder) override;
  void RecordDriveLastFolder(const std::string& folder) override;
  bool EnterMovesDown() override;
  bool EdgeGoesUp() override;
  std::vector<DriveButtonInfo> DriveButtons() override;
  int PressedDriveButton() override;
  void PressDriveButton(int index) override;
  bool CanEnterFolder(const std::string& folder) override;
  void ShowProperties() override;
  void ShowContextMenu(int x, int y) override;
  bool CopyRunning() override;
  void RequestCopyCancel() override;
  void ShellOpen(const std::string& name, const std::string& folder) override;
  bool RecordAliasCommand(std::string_view text) override;
  void AppendLog(std::string_view line) override;
  int OpenCursorItem() override;
  bool EnterInSpecialPane() override;
  bool LauncherHasItems() override;
  void StartLauncherMode() override;
  bool IsAliasName(std::string_view name) override;
  void RunAlias(std::string_view name) override;
  bool InvokeCommand(std::string_view name) override;

  void RegisterCommands();

  MainAreas& form_;
  MainRoles& roles_;
  Prompter& prompter_;
  KeyBindings bindings_;
  KeyDispatcher dispatcher_;
  WindowKeyBindingTarget target_;
};

}  // namespace karvo
