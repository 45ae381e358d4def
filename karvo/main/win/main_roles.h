// The main window's roles and their wiring: the drive bars and the keys, owned by the main window's own
// parts, and MainRoles, which says who fills every role (karvo/common/win/area_roles.h has the others).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "karvo/common/win/area_roles.h"
#include "karvo/main/drive_buttons.h"

namespace karvo {

// The drive bars and the pane status areas.
class DriveBarsRole {
 public:
  virtual ~DriveBarsRole() = default;
  // The creation step "drive buttons": the bars are made the first time, then every button is rebuilt.
  virtual void BuildDriveButtons() = 0;
  virtual void RecordDriveLastFolder(const std::string& folder) = 0;
  virtual void RecordDriveButtonRoots() = 0;
  virtual void SyncDriveBars() = 0;
  virtual void RefreshStatus(TKVFLIST& pane) = 0;
  // Drive button pressed, display and sort checks of the newly active pane.
  virtual void OnPaneActivated(TKVFLIST& pane) = 0;
  virtual void OnDeviceChange(WPARAM event) = 0;  // WM_DEVICECHANGE: drives came or went
  virtual void FreeDriveButtons() = 0;
  // The buttons of the active pane's bar, for the drive moves of the keys.
  virtual std::vector<DriveButtonInfo> DriveButtons() = 0;
  virtual int PressedDriveButton() = 0;  // -1 when none
  virtual void PressDriveButton(int index) = 0;
};

// The key table, the key preview and the hot keys.
class KeysRole {
 public:
  virtual ~KeysRole() = default;
  // The first show's key loading; true when the table was rebuilt (the external editor gets its default).
  virtual bool LoadKeyTable() = 0;
  // Key preview: every message of the loop before it reaches a control; true when handled.
  virtual bool PreviewMessage(MSG& message) = 0;
  virtual int CallUpHotKeyCount() = 0;
  virtual bool NavigationKeyHeld() = 0;  // no status refresh while a navigation key repeats
};

// Who fills each role. The main window refuses to be created while one is missing.
struct MainRoles {
  DriveBarsRole* drive_bars = nullptr;
  KeysRole* keys = nullptr;
  FileOperationsRole* file_operations = nullptr;
  AliasesRole* aliases = nullptr;
  LauncherRole* launcher = nullptr;
  TextFaceRole* text_face = nullptr;
  PictureFaceRole* picture_face = nullptr;
  ShellRole* shell = nullptr;
  ResidentRole* resident = nullptr;
  ToolBarRole* tool_bar = nullptr;
  NavigationRole* navigation = nullptr;
  FtpRole* ftp = nullptr;
  ArchivePanesRole* archive_panes = nullptr;

  // Enter (or a double click) in a pane that lists an archive or a server folder: true when one of
  // them took it.
  bool EnterInSpecialPane() const;

  // The names of the roles nobody fills; empty once everything is wired.
  std::vector<std::string_view> Missing() const;
};

}  // namespace karvo
