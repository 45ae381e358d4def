// The drive bars and drive commands: building and pressing the buttons, clicks, the synchronisation
// with the panes' folders, the drive dialog, network drives, hidden drives and the disk-usage view
// (see status_subsystem.h).
#include "karvo/main/status_texts.h"
#include "karvo/main/win/disk_usage_dialog.h"
#include "karvo/main/win/status_subsystem.h"
#include "karvo/panes/pane_path.h"
#include "platform/win/locale_formats.h"

namespace karvo {

// Does nothing until the bars exist; rebuilds the button list from the drives minus the hidden
// ones, gives the same list to all three bars, then presses the folder's button for the opposite
// pane and then for the active pane, which also sets the common bar.
void StatusSubsystem::DriveUpdateClick() {
  if (!attached_) return;
  buttons_ = karvo::BuildDriveButtons(drives_, form_.Settings().drive.hidden);
  for (DriveBarWindow* bar : {&common_bar_, &left_bar_, &right_bar_}) bar->SetButtons(buttons_);
  PressBarsFor(form_.OppositeList());
  PressBarsFor(form_.ActiveList());
}

void StatusSubsystem::FreeDriveButtons() {
  buttons_.clear();
  for (DriveBarWindow* bar : {&common_bar_, &left_bar_, &right_bar_}) bar->Clear();
}

// Delegates to RecordLastFolder over the current button list.
void StatusSubsystem::RecordDriveLastFolder(const std::string& folder) { RecordLastFolder(buttons_, folder); }

void StatusSubsystem::RecordDriveButtonRoots() {
  // Each button's last folder becomes its caption plus a backslash, so a caption "C:" gives "C:\".
  for (DriveButtonInfo& button : buttons_) button.last_folder = button.caption + "\\";
}

// The common bar always stands for whichever pane is active at the moment of the call.
TKVFLIST& StatusSubsystem::PaneOfBar(const DriveBarWindow& bar) {
  if (&bar == &left_bar_) return form_.Pane(PaneSide::kLeft);
  if (&bar == &right_bar_) return form_.Pane(PaneSide::kRight);
  return form_.ActiveList();
}

void StatusSubsystem::PressFolderIn(DriveBarWindow& bar, const TKVFLIST& pane) {
  bar.Press(DriveIndexOfFolder(buttons_, pane.Directory()));
}

// The pane's own bar, and the common bar when the pane is the active one.
void StatusSubsystem::PressBarsFor(const TKVFLIST& pane) {
  PressFolderIn(BarOf(pane), pane);
  if (&pane == &form_.ActiveList()) PressFolderIn(common_bar_, pane);
}

// Reads the active pane's own bar, not the common bar; PressInActiveBar keeps the two in step.
int StatusSubsystem::PressedInActiveBar() const { return BarOf(form_.ActiveList()).Pressed(); }

void StatusSubsystem::PressInActiveBar(int index) {
  BarOf(form_.ActiveList()).Press(index);
  common_bar_.Press(index);
}

bool StatusSubsystem::PaneDriveWritable(const TKVFLIST& pane) const {
  const int pressed = BarOf(pane).Pressed();
  // No pressed button, or an index beyond the list, counts as writable; only a pressed CD-ROM
  // button gives false.
  return pressed < 0 || pressed >= static_cast<int>(buttons_.size()) ||
         buttons_[static_cast<size_t>(pressed)].kind != DriveKind::kCdRom;
}

std::optional<std::string> StatusSubsystem::EnterFolder(std::string_view folder) {
  // Callback for the target helpers: an empty folder, or one that SetCurrentFolder refuses, yields
  // nothing.
  if (folder.empty() || !folders_.SetCurrentFolder(folder)) return std::nullopt;
  return std::string(folder);
}

// The pane areas are hidden while the editor or the picture replaces them.
bool StatusSubsystem::ActivePaneShown() const {
  HWND header = form_.HeaderPanel(form_.ActiveList()).hwnd();
  // False when the header panel has no window as well as when it is hidden.
  return header && (GetWindowLongPtrW(header, GWL_STYLE) & WS_VISIBLE);
}

void StatusSubsystem::GoToDrive(TKVFLIST& pane, const std::string& target) {
  // Marks are cleared before the folder changes; the last folder recorded is the pane's directory
  // after loading, which may differ from `target`.
  pane.ClearMarks();
  pane.SetDirectory(target);
  pane.LoadDirectory();
  RecordDriveLastFolder(pane.Directory());
}

void StatusSubsystem::DriveButtonClick(DriveBarWindow& bar, int index) {
  // Out-of-range indexes and clicks while the pane area is hidden are ignored.
  if (index < 0 || index >= static_cast<int>(buttons_.size()) || !ActivePaneShown()) return;
  form_.LeaveArchive();
  TKVFLIST& pane = PaneOfBar(bar);
  const std::string target =
      DriveButtonTarget(buttons_[static_cast<size_t>(index)], [this](std::string_view f) { return EnterFolder(f); });
  GoToDrive(pane, target);
  // A click in the inactive pane's own bar makes that pane active; a click in the common bar
  // always acts on the active pane.
  if (&bar != &common_bar_ && &pane != &form_.ActiveList()) form_.ActivatePane(SideOf(form_, pane));
  bar.Press(index);
  if (form_.Settings().info.wide_active) form_.WideActiveAdjust();
  form_.RefreshPaneStatus(form_.ActiveList());
}

void StatusSubsystem::SyncDriveBars() {
  if (!attached_) return;
  const PaneSide active_side = form_.ActiveSide();
  // Each bar gets the button of its pane's folder pressed; when none matches and the pane has a
  // folder, the first non-removable button is clicked for it, which navigates the pane and may
  // switch the active side, so the side is put back after each bar and once more at the end.
  for (DriveBarWindow* bar : {&left_bar_, &right_bar_, &common_bar_}) {
    const TKVFLIST& pane = PaneOfBar(*bar);
    PressFolderIn(*bar, pane);
    if (bar->Pressed() >= 0 || pane.Directory().empty()) continue;  // a pane without a folder gets one soon
    const int first = FirstNonRemovableButton(buttons_);
    if (first < 0) continue;
    bar->Press(first);
    DriveButtonClick(*bar, first);
    if (form_.ActiveSide() != active_side) form_.ActivatePane(active_side);
  }
  form_.ActivatePane(active_side);
  form_.WideActiveAdjust();
  form_.SetSplit(SplitMove::kNone);
}

void StatusSubsystem::ChooseDrive() {
  std::vector<std::string> captions;
  for (const DriveButtonInfo& button : buttons_) captions.push_back(button.caption);
  const std::optional<int> chosen =
      choose_drive(form_.OwnerWindow(), status_texts::kDriveDialogCaption, captions, PressedInActiveBar());
  if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(buttons_.size())) return;
  TKVFLIST& pane = form_.ActiveList();
  // The folder being left is recorded with the navigation role before the move.
  roles_.navigation->RecordPreviousFolder(pane.Directory());
  const std::string target =
      DriveDialogTarget(buttons_[static_cast<size_t>(*chosen)], [this](std::string_view f) { return EnterFolder(f); });
  GoToDrive(pane, target);
  PressInActiveBar(*chosen);
  form_.RefreshPaneStatus(pane);
}

// The drive buttons but the network one; the drive goes to the format dialog by its number (A: is 0).
void StatusSubsystem::FormatDisk() {
  std::vector<std::string> captions;
  for (const DriveButtonInfo& button : buttons_) {
    if (button.caption != kNetworkButtonCaption) captions.push_back(button.caption);
  }
  if (captions.empty()) return;
  const int pressed = PressedInActiveBar();
  // A pressed index that is negative or not below the shortened caption count falls back to the
  // first entry.
  const int selected = pressed >= 0 && pressed < static_cast<int>(captions.size()) ? pressed : 0;
  const std::optional<int> chosen =
      choose_drive(form_.OwnerWindow(), status_texts::kFormatDialogCaption, captions, selected);
  if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(captions.size())) return;
  const std::string& folder = buttons_[static_cast<size_t>(*chosen)].last_folder;
  const char letter = folder.empty() ? captions[static_cast<size_t>(*chosen)][0] : folder[0];
  // The drive letter becomes its number in either case: 'C' and 'c' both give 2.
  const int number = (letter >= 'a' && letter <= 'z' ? letter - 'a' : letter - 'A');
  // A character that is not a letter gives a number outside 0 to 25, and nothing is formatted.
  if (number < 0 || number >= 26) return;
  drives_.FormatDrive(form_.OwnerWindow(), number);
}

void StatusSubsystem::CopyDisk() { drives_.CopyDisk(); }

void StatusSubsystem::ConnectNetworkDrive() {
  drives_.ConnectNetworkDrive(form_.OwnerWindow());
  // The buttons are rebuilt after the dialog whatever its outcome.
  DriveUpdateClick();
}

void StatusSubsystem::DisconnectNetworkDrive() {
  drives_.DisconnectNetworkDrive(form_.OwnerWindow());
  DriveUpdateClick();
}

void StatusSubsystem::ShowNearbyComputers() {
  TKVFLIST& pane = form_.ActiveList();
  pane.SetDirectory(kNetRoot);
  pane.LoadDirectory();
  RecordDriveLastFolder(pane.Directory());
  SyncDriveBars();
  form_.RefreshPaneStatus(form_.ActiveList());
}

void StatusSubsystem::HideActiveDrive() {
  const std::string& folder = form_.ActiveList().Directory();
  // Only a drive-kind path is hidden, and its first character is taken as the drive letter.
  if (PanePathKindOf(folder) != PanePathKind::Drive) return;
  std::string& hidden = form_.Settings().drive.hidden;
  hidden = WithHiddenDrive(hidden, folder[0]);
  DriveUpdateClick();
  SyncDriveBars();
}

void StatusSubsystem::ShowDiskUsage() {
  const std::string folder = form_.ActiveList().Directory();
  // The total size comes from DiskSpace, so a failed query passes zero to the view.
  TDiskUsageDlg view(folders_, folder, DiskSpace(folder).total, win::SystemNumberStyle());
  view.RunModal(form_.OwnerWindow());
}

}  // namespace karvo
