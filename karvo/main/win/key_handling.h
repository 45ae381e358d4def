// The key handling of the main window: owns the key bindings, the dispatcher, the menu shortcuts and the
// hot keys, answers the dispatcher's questions from TKVFORM, and takes what belongs to areas not wired
// yet (launcher, viewers, drive bars, opening entries, aliases …) through hooks that default to nothing.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/main/key_bindings.h"
#include "karvo/main/key_dispatcher.h"
#include "karvo/main/win/key_input.h"
#include "karvo/main/win/main_form.h"

namespace karvo {

// What other areas answer for the key handling; an empty hook gives the answer in brackets.
struct KeyHandlingHooks {
  std::function<bool()> tree_view_shown;     // (false)
  std::function<bool()> launcher_mode;       // (false)
  std::function<bool()> launcher_has_items;  // (false)
  std::function<void()> start_launcher_mode;
  std::function<bool()> grep_running;  // (false)
  std::function<void()> stop_grep;
  std::function<bool()> editor_editable;  // (false)
  std::function<void()> editor_delete_line;
  std::function<bool()> picture_shown;                         // (false)
  std::function<bool(unsigned, const Modifiers&)> viewer_key;  // (false)
  std::function<void()> leave_ftp_mode;
  std::function<void(const std::string&)> record_previous_folder;
  std::function<void(const std::string&)> record_drive_last_folder;
  std::function<std::vector<DriveButtonInfo>()> drive_buttons;  // (none)
  std::function<int()> pressed_drive_button;                    // (-1)
  std::function<void(int)> press_drive_button;
  std::function<void()> show_properties;
  std::function<void(int, int)> show_context_menu;
  std::function<void()> request_copy_cancel;
  std::function<bool(std::string_view)> record_alias_command;  // (false)
  std::function<int()> open_cursor_item;                       // (0)
  std::function<bool()> enter_in_special_pane;                 // (false)
  std::function<std::vector<std::string>()> alias_names;       // (none)
  std::function<void(std::string_view)> run_alias;
};

// Built after TKVFORM::Create (it binds hot keys and menu shortcuts to the window) and before Show (the
// first show loads the keys through it).
class MainKeyHandling final : private KeyDispatchHost {
 public:
  MainKeyHandling(TKVFORM& form, FileSystem& files, Prompter& prompter, KeyFilePaths paths,
                  KeyHandlingHooks hooks = {});

  // The commands of the key handling, into the form's command path: the cursor, pane and drive moves,
  // "デフォルトキー設定読み込み", "ユーザーデフォルトキー読み込み", "ユーザーデフォルトキー作成" and
  // "キー割り当て(&K)...".
  void RegisterCommands();
  // The main menu whose items get the shortcuts (call before loading the keys).
  void SetMenu(HMENU menu);

  // MainSubsystems::LoadKeyTable: the first show's key loading; true after a rebuild.
  bool LoadAtFirstShow() { return bindings_.LoadAtFirstShow(prompter_); }
  // MainSubsystems::PreviewMessage: key messages of the message loop meant for the main window or one
  // of its controls (other top-level windows of the thread keep their keys).
  bool Preview(const MSG& message);
  // MainSubsystems::CallUpHotKeyCount.
  int HotKeyCount() const { return bindings_.HotKeyCount(); }
  // The key assignment dialog with the slots read back before and after.
  void KeyAssignClick();

  KeyBindings& Bindings() { return bindings_; }
  KeyDispatcher& Dispatcher() { return dispatcher_; }
  bool ShiftHeld() const { return dispatcher_.ShiftHeld(); }
  bool NavigationKeyHeld() const { return dispatcher_.NavigationKeyHeld(); }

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
  void ActivatePane(int side) override;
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

  std::vector<std::string> AliasNames() const;

  TKVFORM& form_;
  Prompter& prompter_;
  KeyHandlingHooks hooks_;
  KeyBindings bindings_;
  KeyDispatcher dispatcher_;
  MenuShortcuts shortcuts_;
  WindowKeyBindingTarget target_;
  HMENU menu_ = nullptr;
};

}  // namespace karvo
