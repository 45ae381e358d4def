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

#include "karvo/main/drive_buttons.h"
#include "karvo/main/pane_status.h"
#include "karvo/main/win/drive_bar_window.h"
#include "karvo/main/win/key_handling.h"
#include "karvo/main/win/main_form.h"
#include "karvo/main/win/pane_header_window.h"

namespace karvo {

class StatusSubsystem {
 public:
  StatusSubsystem(TKVFORM& form, DriveService& drives, FolderService& folders);

  // Creates the bars and header boxes inside the form's panels, builds the drive buttons and registers
  // the drive commands. Call after TKVFORM::Create.
  bool Attach();

  // --- The main window's entry points ---
  void DriveUpdateClick();  // rebuild every drive button
  void RecordDriveLastFolder(const std::string& folder);
  void RecordDriveButtonRoots();
  void SyncDriveBars();
  void RefreshStatus(TKVFLIST& pane);
  void OnPaneActivated(TKVFLIST& pane);
  void FreeDriveButtons();
  // WM_DEVICECHANGE: a device arrived or was removed completely.
  void OnDeviceChange(WPARAM event);

  // --- Operations ---
  // False when the button down in the pane's own bar is a CD-ROM drive's.
  bool PaneDriveWritable(const TKVFLIST& pane) const;
  // A click on button `index` of `bar` (the common bar or a pane's bar).
  void DriveButtonClick(DriveBarWindow& bar, int index);
  void DriveChangeClick();
  void AddNetClick();
  void DeleteNetClick();
  void NetDrvClick();
  void HideDriveClick();
  void DiskSizeInfo();
  // Size and free space of the volume of `folder`; zeros when the query fails.
  DiskSpaceFigures DiskSpace(const std::string& folder);

  // --- For the key handling's drive moves ---
  const std::vector<DriveButtonInfo>& Buttons() const { return buttons_; }
  int PressedInActiveBar() const;
  void PressInActiveBar(int index);
  KeyHandlingHooks DriveKeyHooks();

  // --- Windows, for tests ---
  DriveBarWindow& CommonBar() { return common_bar_; }
  DriveBarWindow& BarOf(const TKVFLIST& pane) { return &pane == &form_.KVFLIST1 ? left_bar_ : right_bar_; }
  const DriveBarWindow& BarOf(const TKVFLIST& pane) const { return &pane == &form_.KVFLIST1 ? left_bar_ : right_bar_; }
  PaneHeaderWindow& HeaderOf(const TKVFLIST& pane) { return &pane == &form_.KVFLIST1 ? left_header_ : right_header_; }

  // Answers true while a navigation key is held (no refresh then); none by default.
  std::function<bool()> navigation_key_held;
  // Records the active pane's folder as its previous folder (the folder history's owner); none by default.
  std::function<void(const std::string&)> record_previous_folder;
  // The drive dialog: the chosen index or nothing; TDriveDlg by default.
  std::function<std::optional<int>(HWND owner, const std::vector<std::string>& captions, int selected)> choose_drive;

 private:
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

  TKVFORM& form_;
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
