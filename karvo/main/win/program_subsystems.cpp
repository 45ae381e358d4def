// The running program's subsystems (see program_subsystems.h).
#include "karvo/main/win/program_subsystems.h"

namespace karvo {

void ProgramSubsystems::Attach(TKVFORM& form) {
  AttachStatus(form);
  keys_ = std::make_unique<MainKeyHandling>(form, files_, prompter_, ProgramKeyFilePaths(), status_->DriveKeyHooks());
  keys_->RegisterCommands();
  command_line_ = std::make_unique<CommandLineCommands>(form, prompter_);
  command_line_->RegisterCommands(form.Commands());
  file_ops_ = std::make_unique<FileOpsCommands>(form, prompter_, SystemFileOps(), SystemClock());
  file_ops_->RegisterCommands(form.Commands());
  // Marking the cursor entry and going to the parent folder; the other marking and navigation commands
  // come with their areas.
  form.Commands().Register("マーク", [&form] { form.ActiveList().ToggleMark(form.Settings().key_info.next_cursor); });
  form.Commands().Register("親フォルダに移動", [&form] { form.ActiveList().GoUp(false); });
}

void ProgramSubsystems::AttachStatus(TKVFORM& form) {
  status_ = std::make_unique<StatusSubsystem>(form, SystemDrives(), SystemFolders());
  status_->navigation_key_held = [this] { return keys_ && keys_->NavigationKeyHeld(); };
  status_->Attach();
}

void ProgramSubsystems::BuildDriveButtons() {
  if (status_) status_->DriveUpdateClick();
}
void ProgramSubsystems::RecordDriveLastFolder(const std::string& folder) {
  if (status_) status_->RecordDriveLastFolder(folder);
}
void ProgramSubsystems::RecordDriveButtonRoots() {
  if (status_) status_->RecordDriveButtonRoots();
}
void ProgramSubsystems::SyncDriveBars() {
  if (status_) status_->SyncDriveBars();
}
void ProgramSubsystems::RefreshStatus(TKVFLIST& pane) {
  if (status_) status_->RefreshStatus(pane);
}
void ProgramSubsystems::OnPaneActivated(TKVFLIST& pane) {
  if (status_) status_->OnPaneActivated(pane);
}
void ProgramSubsystems::OnDeviceChange(WPARAM event) {
  if (status_) status_->OnDeviceChange(event);
}
void ProgramSubsystems::FreeDriveButtons() {
  if (status_) status_->FreeDriveButtons();
}

bool ProgramSubsystems::LoadKeyTable() { return keys_ && keys_->LoadAtFirstShow(); }

bool ProgramSubsystems::PreviewMessage(MSG& message) { return keys_ && keys_->Preview(message); }

int ProgramSubsystems::CallUpHotKeyCount() { return keys_ ? keys_->HotKeyCount() : 0; }

}  // namespace karvo
