// The subsystems of the running program, owned in one place: what TKVFORM drives at its creation, first
// show, key preview and close. Each area that lands adds its object here and fills its entry points.
#pragma once

#include <memory>

#include "karvo/alias/win/command_line_commands.h"
#include "karvo/fileops/win/file_ops_commands.h"
#include "karvo/main/win/key_handling.h"
#include "karvo/main/win/main_subsystems.h"
#include "karvo/main/win/status_subsystem.h"

namespace karvo {

class ProgramSubsystems final : public MainSubsystems {
 public:
  ProgramSubsystems(FileSystem& files, Prompter& prompter) : files_(files), prompter_(prompter) {}

  // Binds the subsystems to the created main window; call after TKVFORM::Create and before Show (the
  // first show loads the key table through them).
  void Attach(TKVFORM& form);

  bool LoadKeyTable() override;
  bool PreviewMessage(MSG& message) override;
  int CallUpHotKeyCount() override;

  // The pane status areas and the drive bars (StatusSubsystem).
  void BuildDriveButtons() override;
  void RecordDriveLastFolder(const std::string& folder) override;
  void RecordDriveButtonRoots() override;
  void SyncDriveBars() override;
  void RefreshStatus(TKVFLIST& pane) override;
  void OnPaneActivated(TKVFLIST& pane) override;
  void OnDeviceChange(WPARAM event) override;
  void FreeDriveButtons() override;

 private:
  void AttachStatus(TKVFORM& form);

  FileSystem& files_;
  Prompter& prompter_;
  std::unique_ptr<StatusSubsystem> status_;
  std::unique_ptr<MainKeyHandling> keys_;
  std::unique_ptr<CommandLineCommands> command_line_;
  std::unique_ptr<FileOpsCommands> file_ops_;
};

}  // namespace karvo
