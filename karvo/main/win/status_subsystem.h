// The pane status areas and the drive bars of the main window: fills the title labels, the cursor-entry
// and totals boxes and the status lines (RefreshStatus), owns the drive buttons of the common bar and of
// both pane bars (DriveUpdateClick, SyncDriveBars, DriveButtonClick, DriveLastFolder), and runs the drive
// commands: the drive dialog, the network drive dialogs, "近くのコンピュータ", "ドライブ非表示" and the
// disk-usage view.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "karvo/common/win/pane_drives.h"
#include "karvo/main/drive_buttons.h"
#include "karvo/main/pane_status.h"
#include "karvo/main/win/drive_bar_window.h"
#include "karvo/main/win/main_areas.h"
#include "karvo/main/win/main_roles.h"
#include "karvo/main/win/pane_header_window.h"
#include "platform/directory.h"
#include "platform/drives.h"

namespace karvo {

class StatusSubsystem final : public DriveBarsRole, public PaneDrives {
 public:
  // Registers the drive commands; the bars are made at the main window's drive-button step.
  StatusSubsystem(MainAreas& form, MainRoles& roles, DriveService& drives, FolderService& folders);

  // --- DriveBarsRole ---
  void BuildDriveButtons() override;
  void RecordDriveLastFolder(const std::string& folder) override;
  void RecordDriveButtonRoots() override;
  void SyncDriveBars() override;
  void RefreshStatus(TKVFLIST& pane) override;
  void OnPaneActivated(TKVFLIST& pane) override;
  void OnDeviceChange(WPARAM event) override;  // a device arrived or was removed completely
  void FreeDriveButtons() override;
  std::vector<DriveButtonInfo> DriveButtons() override { return buttons_; }
  int PressedDriveButton() override { return PressedInActiveBar(); }
  void PressDriveButton(int index) override { PressInActiveBar(index); }

  void DriveUpdateClick();  // rebuild every drive button

  // --- Operations ---
  // False when the button down in the pane's own bar is a CD-ROM drive's.
  bool PaneDriveWritable(const TKVFLIST& pane) const override;
  // A click on button `index` of `bar` (the common bar or a pane's bar).
  void DriveButtonClick(DriveBarWindow& bar, int index);
  void ChooseDrive();             // DriveChangeClick
  void ConnectNetworkDrive();     // AddNetClick
  void DisconnectNetworkDrive();  // DeleteNetClick
  void ShowNearbyComputers();     // NetDrvClick
  void HideActiveDrive();         // HideDriveClick
  void ShowDiskUsage();           // DiskSizeInfo
  void FormatDisk();              // the shell's format dialog for a drive chosen in the drive dialog
  void CopyDisk();                // the system's disk-copy dialog
  // Size and free space of the volume of `folder`; zeros when the query fails.
  DiskSpaceFigures DiskSpace(const std::string& folder);

  // --- For the key handling's drive moves ---
  const std::vector<DriveButtonInfo>& Buttons() const { return buttons_; }
  int PressedInActiveBar() const;
  void PressInActiveBar(int index);

  // --- Windows, for tests ---
  DriveBarWindow& CommonBar() { return common_bar_; }
  DriveBarWindow& BarOf(const TKVFLIST& pane) { return IsLeft(pane) ? left_bar_ : right_bar_; }
  const DriveBarWindow& BarOf(const TKVFLIST& pane) const { return IsLeft(pane) ? left_bar_ : right_bar_; }
  PaneHeaderWindow& HeaderOf(const TKVFLIST& pane) { return IsLeft(pane) ? left_header_ : right_header_; }

  // The drive dialog: the chosen index or nothing; TDriveDlg by default.
  std::function<std::optional<int>(HWND owner, std::string_view caption, const std::vector<std::string>& captions,
                                   int selected)>
      choose_drive;

 private:
  // Creates the bars and header boxes inside the form's panels.
  bool CreateBars();
  bool IsLeft(const TKVFLIST& pane) const { return &pane == &form_.Pane(PaneSide::kLeft); }
  void RegisterCommands();
  StatusFormats Formats() const;
  void ApplyFileOperationItems();
  TKVFLIST& PaneOfBar(const DriveBarWindow& bar);
  void PressBarsFor(const TKVFLIST& pane);
  void PressFolderIn(DriveBarWindow& bar, const TKVFLIST& pane);
  void SetAllButtons();
  void GoToDrive(TKVFLIST& pane, const std::string& target);
  std::optional<std::string> EnterFolder(std::string_view folder);
  bool ActivePaneShown() const;

  MainAreas& form_;
  MainRoles& roles_;
  DriveService& drives_;
  FolderService& folders_;
  std::vector<DriveButtonInfo> buttons_;
  DriveBarWindow common_bar_;
  DriveBarWindow left_bar_;
  DriveBarWindow right_bar_;
  PaneHeaderWindow left_header_;
  PaneHeaderWindow right_header_;
  bool attached_ = false;
};

}  // namespace karvo
