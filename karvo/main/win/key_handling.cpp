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

// Members are built in declaration order, so bindings_ exists before dispatcher_ takes it. target_
// asks the form for its window at each use, because the main window is created after this object.
MainKeyHandling::MainKeyHandling(MainAreas& form, MainRoles& roles, FileSystem& files, Prompter& prompter,
                                 KeyFilePaths paths)
    : form_(form),
      roles_(roles),
      prompter_(prompter),
      bindings_(files, std::move(paths)),
      dispatcher_(*this, bindings_),
      target_([&form] { return form.OwnerWindow(); }) {
  // The target is set before any keys are loaded, so loading can bind menu shortcuts and hot keys
  // through it.
  bindings_.SetTarget(&target_);
  RegisterCommands();
}

// Menu entries are registered by their caption text through the form's router; the dispatcher adds
// its own cursor, pane and drive commands first.
void MainKeyHandling::RegisterCommands() {
  CommandRouter& router = form_.Commands();
  dispatcher_.RegisterCommands(router);
  router.RegisterItem(key_texts::kLoadDefaultKeysMenu, [this] { bindings_.LoadDefaultKeysCommand(prompter_); });
  router.RegisterItem(key_texts::kLoadUserKeysMenu, [this] { bindings_.LoadUserKeysCommand(prompter_); });
  router.RegisterItem(key_texts::kSaveUserKeysMenu, [this] { bindings_.SaveUserKeysCommand(prompter_); });
  router.RegisterItem(key_texts::kKeyAssignMenu, [this] { ShowKeyAssignDialog(); });
  // A key bound to "ENTERキー" acts as Enter; invoked otherwise, it is Enter on the active pane.
  router.Register(command::kEnterKey, [this] { dispatcher_.KeyDown(vk::kReturn, {}); });
}

// Replaces the menu bars and their shortcut tables, so it must come before the keys are loaded; a
// null menu is skipped.
void MainKeyHandling::SetMenus(HMENU main_menu, HMENU launcher_menu) { target_.SetMenus({main_menu, launcher_menu}); }

// Before the main window exists, OwnerWindow is null and every message passes through unchanged.
// Messages for other top-level windows of the thread also pass through.
bool MainKeyHandling::PreviewMessage(MSG& message) {
  HWND form = form_.OwnerWindow();
  if (!form || (message.hwnd != form && !IsChild(form, message.hwnd))) return false;
  return PreviewKeyMessage(dispatcher_, message, HeldModifiers());
}

void MainKeyHandling::ShowKeyAssignDialog() {
  // The alias names are copied when the dialog opens, so aliases added while it is open are not
  // listed.
  RunKeyAssign(form_.OwnerWindow(), bindings_, roles_.aliases->AliasNames());
}

bool MainKeyHandling::PaneListsShown() { return !roles_.navigation->TreeViewShown(); }
bool MainKeyHandling::LauncherMode() { return roles_.launcher->LauncherMode(); }
bool MainKeyHandling::GrepRunning() { return roles_.text_face->GrepRunning(); }
void MainKeyHandling::StopGrep() { roles_.text_face->StopGrep(); }
bool MainKeyHandling::EditorPanelShown() { return form_.EditorPanelVisible(); }
bool MainKeyHandling::EditorEditable() { return roles_.text_face->EditorEditable(); }
void MainKeyHandling::EditorDeleteLine() { roles_.text_face->EditorDeleteLine(); }
// The file view counts as shown only when neither the editor panel nor the picture viewer occupies
// the area.
bool MainKeyHandling::FileViewShown() { return !form_.EditorPanelVisible() && !roles_.picture_face->PictureShown(); }
bool MainKeyHandling::ViewerKey(unsigned code, const Modifiers& modifiers) {
  // When a picture is shown, the picture viewer gets the key; the text viewer is not consulted.
  if (roles_.picture_face->PictureShown()) return roles_.picture_face->PictureKey(code, modifiers);
  return roles_.text_face->ViewerKey(code, modifiers);
}
void MainKeyHandling::ShowFilerView() { form_.ShowFilerView(); }

// Closes the IME of the main window's input context. When the window has no context, nothing
// happens, and an obtained context is always released.
void MainKeyHandling::ImeOff() {
  if (HIMC context = ImmGetContext(form_.OwnerWindow())) {
    ImmSetOpenStatus(context, FALSE);
    ImmReleaseContext(form_.OwnerWindow(), context);
  }
}

bool MainKeyHandling::RunMenuShortcut(const KeyChord& chord) { return target_.RunShortcut(chord); }

TKVFLIST& MainKeyHandling::ActivePane() { return form_.ActiveList(); }
bool MainKeyHandling::RightActive() { return form_.ActiveSide() == PaneSide::kRight; }

void MainKeyHandling::ActivatePane(PaneSide side) {
  form_.ActivatePane(side);
  // With the wide_active setting on, the pane widths are adjusted again after each switch of the
  // active pane.
  if (form_.Settings().info.wide_active) form_.WideActiveAdjust();
}

void MainKeyHandling::RefreshActiveStatus() { form_.RefreshPaneStatus(form_.ActiveList()); }
bool MainKeyHandling::LeaveArchive() { return form_.LeaveArchive(); }
void MainKeyHandling::LeaveFtpMode() { roles_.ftp->LeaveFtpMode(); }
void MainKeyHandling::RecordPreviousFolder(const std::string& folder) {
  roles_.navigation->RecordPreviousFolder(folder);
}
void MainKeyHandling::RecordDriveLastFolder(const std::string& folder) {
  roles_.drive_bars->RecordDriveLastFolder(folder);
}
bool MainKeyHandling::EnterMovesDown() { return form_.Settings().key_info.enter_moves_down; }
bool MainKeyHandling::EdgeGoesUp() { return form_.Settings().key_info.edge_goes_up; }

std::vector<DriveButtonInfo> MainKeyHandling::DriveButtons() { return roles_.drive_bars->DriveButtons(); }
int MainKeyHandling::PressedDriveButton() { return roles_.drive_bars->PressedDriveButton(); }
void MainKeyHandling::PressDriveButton(int index) { roles_.drive_bars->PressDriveButton(index); }

// True only when the path exists and is a folder; a missing path gives INVALID_FILE_ATTRIBUTES and
// so false.
bool MainKeyHandling::CanEnterFolder(const std::string& folder) {
  const DWORD attributes = GetFileAttributesW(win::WidePath(folder).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void MainKeyHandling::ShowProperties() { roles_.shell->ShowProperties(); }
void MainKeyHandling::ShowContextMenu(int x, int y) { roles_.shell->ShowContextMenu(x, y); }
bool MainKeyHandling::CopyRunning() { return form_.CopyBarShown(); }
void MainKeyHandling::RequestCopyCancel() { roles_.file_operations->RequestCopyCancel(); }

// Opens the joined path with the shell's default verb, using its own folder as the working folder;
// the result of ShellExecuteW is not checked.
void MainKeyHandling::ShellOpen(const std::string& name, const std::string& folder) {
  ShellExecuteW(form_.OwnerWindow(), nullptr, win::WidePath(JoinPath(folder, name)).c_str(), nullptr,
                win::WidePath(folder).c_str(), SW_SHOWNORMAL);
}

bool MainKeyHandling::RecordAliasCommand(std::string_view text) { return form_.RecordAliasCommand(text); }
void MainKeyHandling::AppendLog(std::string_view line) { form_.AppendLog(line); }
int MainKeyHandling::OpenCursorItem() { return roles_.aliases->OpenCursorItem(); }
bool MainKeyHandling::EnterInSpecialPane() { return roles_.EnterInSpecialPane(); }
bool MainKeyHandling::LauncherHasItems() { return roles_.launcher->LauncherHasItems(); }
void MainKeyHandling::StartLauncherMode() { roles_.launcher->StartLauncherMode(); }

// Copies the alias list on each call and compares names exactly, so letter case matters.
bool MainKeyHandling::IsAliasName(std::string_view name) {
  const std::vector<std::string> names = roles_.aliases->AliasNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

void MainKeyHandling::RunAlias(std::string_view name) { roles_.aliases->RunAlias(name); }
bool MainKeyHandling::InvokeCommand(std::string_view name) { return form_.InvokeCommand(name); }

}  // namespace karvo
