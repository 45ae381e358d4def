// The main window's key handling (see key_handling.h).
#include "karvo/main/win/key_handling.h"

#include <imm.h>
#include <shellapi.h>

#include <algorithm>

#include "karvo/main/key_texts.h"
#include "karvo/main/win/key_assign_dialog.h"
#include "platform/text/paths.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

// The hook's answer, or the fallback while no area has filled it in.
template <typename Hook, typename Result, typename... Args>
Result Ask(const Hook& hook, Result fallback, const Args&... args) {
  return hook ? hook(args...) : fallback;
}

template <typename Hook, typename... Args>
void Tell(const Hook& hook, const Args&... args) {
  if (hook) hook(args...);
}

}  // namespace

MainKeyHandling::MainKeyHandling(TKVFORM& form, FileSystem& files, Prompter& prompter, KeyFilePaths paths,
                                 KeyHandlingHooks hooks)
    : form_(form),
      prompter_(prompter),
      hooks_(std::move(hooks)),
      bindings_(files, std::move(paths)),
      dispatcher_(*this, bindings_),
      target_(form.hwnd(), shortcuts_) {
  bindings_.SetTarget(&target_);
}

void MainKeyHandling::RegisterCommands() {
  CommandRouter& router = form_.Commands();
  dispatcher_.RegisterCommands(router);
  router.Register(key_texts::kLoadDefaultKeysMenu, [this] { bindings_.LoadDefaultKeysCommand(prompter_); });
  router.Register(key_texts::kLoadUserKeysMenu, [this] { bindings_.LoadUserKeysCommand(prompter_); });
  router.Register(key_texts::kSaveUserKeysMenu, [this] { bindings_.SaveUserKeysCommand(prompter_); });
  router.Register(key_texts::kKeyAssignMenu, [this] { KeyAssignClick(); });
}

void MainKeyHandling::SetMenu(HMENU menu) {
  menu_ = menu;
  target_.SetMenu(menu);
}

bool MainKeyHandling::Preview(const MSG& message) {
  HWND form = form_.hwnd();
  if (!form || (message.hwnd != form && !IsChild(form, message.hwnd))) return false;
  return PreviewKeyMessage(dispatcher_, message, HeldModifiers());
}

void MainKeyHandling::KeyAssignClick() { RunKeyAssign(form_.hwnd(), bindings_, AliasNames()); }

std::vector<std::string> MainKeyHandling::AliasNames() const {
  return hooks_.alias_names ? hooks_.alias_names() : std::vector<std::string>{};
}

bool MainKeyHandling::PaneListsShown() { return !Ask(hooks_.tree_view_shown, false); }
bool MainKeyHandling::LauncherMode() { return Ask(hooks_.launcher_mode, false); }
bool MainKeyHandling::GrepRunning() { return Ask(hooks_.grep_running, false); }
void MainKeyHandling::StopGrep() { Tell(hooks_.stop_grep); }
bool MainKeyHandling::EditorPanelShown() { return form_.EditorPanelVisible(); }
bool MainKeyHandling::EditorEditable() { return Ask(hooks_.editor_editable, false); }
void MainKeyHandling::EditorDeleteLine() { Tell(hooks_.editor_delete_line); }
bool MainKeyHandling::FileViewShown() { return !form_.EditorPanelVisible() && !Ask(hooks_.picture_shown, false); }
bool MainKeyHandling::ViewerKey(unsigned code, const Modifiers& modifiers) {
  return hooks_.viewer_key ? hooks_.viewer_key(code, modifiers) : false;
}
void MainKeyHandling::ShowFilerView() { form_.ShowFilerView(); }

void MainKeyHandling::ImeOff() {
  if (HIMC context = ImmGetContext(form_.hwnd())) {
    ImmSetOpenStatus(context, FALSE);
    ImmReleaseContext(form_.hwnd(), context);
  }
}

bool MainKeyHandling::RunMenuShortcut(const KeyChord& chord) {
  return menu_ && GetMenu(form_.hwnd()) == menu_ && shortcuts_.Run(form_.hwnd(), menu_, chord);
}

TKVFLIST& MainKeyHandling::ActivePane() { return form_.ActiveList(); }
bool MainKeyHandling::RightActive() { return form_.RightActive != 0; }

void MainKeyHandling::ActivatePane(int side) {
  form_.ActivatePane(side);
  if (form_.Settings().info.wide_active) form_.WideActiveAdjust();
}

void MainKeyHandling::RefreshActiveStatus() { form_.RefreshPaneStatus(form_.ActiveList()); }
bool MainKeyHandling::LeaveArchive() { return form_.LeaveArchive(); }
void MainKeyHandling::LeaveFtpMode() { Tell(hooks_.leave_ftp_mode); }
void MainKeyHandling::RecordPreviousFolder(const std::string& folder) { Tell(hooks_.record_previous_folder, folder); }
void MainKeyHandling::RecordDriveLastFolder(const std::string& folder) {
  Tell(hooks_.record_drive_last_folder, folder);
}
bool MainKeyHandling::EnterMovesDown() { return form_.Settings().key_info.enter_moves_down; }
bool MainKeyHandling::EdgeGoesUp() { return form_.Settings().key_info.edge_goes_up; }

std::vector<DriveButtonInfo> MainKeyHandling::DriveButtons() {
  return hooks_.drive_buttons ? hooks_.drive_buttons() : std::vector<DriveButtonInfo>{};
}
int MainKeyHandling::PressedDriveButton() { return Ask(hooks_.pressed_drive_button, -1); }
void MainKeyHandling::PressDriveButton(int index) { Tell(hooks_.press_drive_button, index); }

bool MainKeyHandling::CanEnterFolder(const std::string& folder) {
  const DWORD attributes = GetFileAttributesW(win::WidePath(folder).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void MainKeyHandling::ShowProperties() { Tell(hooks_.show_properties); }
void MainKeyHandling::ShowContextMenu(int x, int y) { Tell(hooks_.show_context_menu, x, y); }
bool MainKeyHandling::CopyRunning() { return form_.CopyBarShown(); }
void MainKeyHandling::RequestCopyCancel() { Tell(hooks_.request_copy_cancel); }

void MainKeyHandling::ShellOpen(const std::string& name, const std::string& folder) {
  ShellExecuteW(form_.hwnd(), nullptr, win::WidePath(JoinPath(folder, name)).c_str(), nullptr,
                win::WidePath(folder).c_str(), SW_SHOWNORMAL);
}

bool MainKeyHandling::RecordAliasCommand(std::string_view text) {
  return Ask(hooks_.record_alias_command, false, text);
}
void MainKeyHandling::AppendLog(std::string_view line) { form_.AppendLog(line); }
int MainKeyHandling::OpenCursorItem() { return Ask(hooks_.open_cursor_item, 0); }
bool MainKeyHandling::EnterInSpecialPane() { return Ask(hooks_.enter_in_special_pane, false); }
bool MainKeyHandling::LauncherHasItems() { return Ask(hooks_.launcher_has_items, false); }
void MainKeyHandling::StartLauncherMode() { Tell(hooks_.start_launcher_mode); }

bool MainKeyHandling::IsAliasName(std::string_view name) {
  const std::vector<std::string> names = AliasNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

void MainKeyHandling::RunAlias(std::string_view name) { Tell(hooks_.run_alias, name); }
bool MainKeyHandling::InvokeCommand(std::string_view name) { return form_.InvokeCommand(name); }

}  // namespace karvo
