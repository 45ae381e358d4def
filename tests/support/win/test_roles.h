// The main window's roles for tests: the areas not built yet as the program has them (UnbuiltAreas), and
// in place of the program's own subsystems quiet stand-ins that record what the main window asked of
// them. A test replaces any role with its real subsystem after Bind. Header only: it needs the main
// window's types, which the test programs link and the support library does not.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/main/win/main_roles.h"
#include "karvo/main/win/unbuilt_areas.h"
#include "karvo/panes/kvflist.h"

namespace karvo::testing {

class TestRoles final : public DriveBarsRole,
                        public KeysRole,
                        public FileOperationsRole,
                        public AliasesRole,
                        public LauncherRole,
                        public ResidentRole,
                        public TextFaceRole,
                        public PictureFaceRole,
                        public NavigationRole,
                        public ArchivePanesRole {
 public:
  // Fills every role of `roles`; call after the form is constructed and before its Create.
  void Bind(MainContext& form) {
    form_ = &form;
    unbuilt_ = std::make_unique<UnbuiltAreas>(form);
    unbuilt_->FillRoles(roles);
    roles.drive_bars = this;
    roles.keys = this;
    roles.file_operations = this;
    roles.aliases = this;
    roles.launcher = this;
    roles.resident = this;
    roles.text_face = this;
    roles.picture_face = this;
    roles.navigation = this;
    roles.archive_panes = this;
  }
  UnbuiltAreas& Unbuilt() { return *unbuilt_; }

  MainRoles roles;  // the form's MainFormServices::roles

  // What the main window asked and what the stand-ins answer.
  std::vector<std::string> calls;
  std::vector<MainTimer> timers;
  bool rebuild_keys = false;
  bool busy = false;
  bool recording = false;  // the alias recorder keeps what it is given
  std::vector<std::string> recorded;
  std::vector<DriveButtonInfo> drive_buttons;  // the active pane's bar, none pressed
  bool editor_modified = false;                // the text face holds a modified text

  // PictureFaceRole: no plug-ins, no picture extensions, never shown.
  std::vector<std::string> LoadImagePlugins(const std::string&) override { return {}; }
  bool PictureShown() override { return false; }
  bool IsPictureFile(std::string_view) override { return false; }
  void ShowPicture(const std::string&, const std::string&) override {}
  bool PictureKey(unsigned, const Modifiers&) override { return false; }
  void ResetPicture() override {}

  // DriveBarsRole: no bars.
  void BuildDriveButtons() override {}
  void RecordDriveLastFolder(const std::string&) override {}
  void RecordDriveButtonRoots() override {}
  void SyncDriveBars() override {}
  void RefreshStatus(TKVFLIST&) override {}
  void OnPaneActivated(TKVFLIST&) override {}
  void OnDeviceChange(WPARAM) override {}
  void FreeDriveButtons() override {}
  std::vector<DriveButtonInfo> DriveButtons() override { return drive_buttons; }
  int PressedDriveButton() override { return -1; }
  void PressDriveButton(int) override {}
  // KeysRole: no key table.
  bool LoadKeyTable() override {
    calls.push_back("LoadKeyTable");
    return rebuild_keys;
  }
  bool PreviewMessage(MSG&) override { return false; }
  int CallUpHotKeyCount() override { return 0; }
  bool NavigationKeyHeld() override { return false; }
  // FileOperationsRole.
  void ResetState() override {}
  bool OperationBusy() override { return busy; }
  void RequestCopyCancel() override { calls.push_back("RequestCopyCancel"); }
  void OnCopyTimer() override { timers.push_back(MainTimer::Copy); }
  // AliasesRole: the recorder.
  void LoadAliases() override {}
  bool RecordAliasCommand(std::string_view command) override {
    if (recording) recorded.emplace_back(command);
    return recording;
  }
  std::vector<std::string> AliasNames() override { return {}; }
  void RunAlias(std::string_view) override {}
  int OpenCursorItem() override { return 0; }
  void OpenOnDoubleClick() override {}
  void OnAliasTimer() override { timers.push_back(MainTimer::Alias); }
  // LauncherRole: no launcher, so hidden.
  bool LauncherMode() override { return false; }
  bool LauncherHasItems() override { return false; }
  bool LauncherHasContent() override { return false; }
  void StartLauncherMode() override {}
  HWND CreateLauncherWindow(HWND) override { return nullptr; }
  void SetLauncherMenu(HMENU) override {}
  void ApplyLauncherColors() override {}
  std::vector<std::string> LauncherAliasNames() override { return {}; }
  // ResidentRole: no tray or monitors; records the close and the timers.
  void SetTrayIcon(bool) override {}
  void StopMonitors() override { calls.push_back("StopMonitors"); }
  void OnTimer(MainTimer timer) override { timers.push_back(timer); }
  void RefreshUnwatched() override { unbuilt_->RefreshUnwatched(); }
  void RestartMonitor(PaneSide) override {}
  void BeginFileOperation() override {}
  int EndFileOperation(int) override { return 0; }
  // TextFaceRole: never shown; only whether its text is modified.
  void PrepareEditor() override {}
  bool EditorModified() override { return editor_modified; }
  void ResetEditor() override {}
  bool EditorEditable() override { return false; }
  void EditorDeleteLine() override {}
  bool ViewerKey(unsigned, const Modifiers&) override { return false; }
  bool MenuCommand(unsigned) override { return false; }
  bool GrepRunning() override { return false; }
  void StopGrep() override {}
  void ReloadFileTypes() override {}
  // NavigationRole: no tree; the previous folders are not kept.
  bool TreeViewShown() override { return false; }
  bool TreeSelectionActive() override { return false; }
  void RecordPreviousFolder(const std::string&) override {}
  void OnFreeTimer() override { timers.push_back(MainTimer::Free); }
  // ArchivePanesRole: a pane set to archive mode by a test leaves it; nothing else happens.
  bool EnterInArchivePane() override { return false; }
  bool LeaveArchive() override {
    TKVFLIST& pane = form_->ActiveList();
    if (!pane.ArcMode) return false;
    pane.ArcMode = false;
    pane.ArcName.clear();
    return true;
  }
  void FolderChanged(TKVFLIST&) override {}
  bool Transfer(int, const std::string&) override { return false; }
  bool Delete() override { return false; }

 private:
  std::unique_ptr<UnbuiltAreas> unbuilt_;
  MainContext* form_ = nullptr;
};

}  // namespace karvo::testing
