// The pane status areas: creation of the boxes and bars, and the status refresh (see status_subsystem.h).
#include "karvo/main/win/status_subsystem.h"

#include <dbt.h>

#include "karvo/main/status_texts.h"
#include "karvo/main/win/drive_dialog.h"
#include "platform/win/locale_formats.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

// Enables or disables, in `menu` and its submenus, every item whose caption is one of `captions`.
void EnableMenuItemsByCaption(HMENU menu, const std::vector<std::wstring>& captions, bool enabled) {
  // Walks the menu by position; submenus are searched recursively and never changed themselves.
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    wchar_t text[128] = {};
    MENUITEMINFOW info{sizeof info};
    info.fMask = MIIM_STRING | MIIM_SUBMENU;
    info.dwTypeData = text;
    // 127 characters leave room for the terminator in the 128-element buffer; a longer caption is
    // cut short and will not match.
    info.cch = 127;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) continue;
    if (info.hSubMenu) {  // a submenu ("マーク") stays open whatever its items say
      EnableMenuItemsByCaption(info.hSubMenu, captions, enabled);
      continue;
    }
    std::wstring caption(text);
    caption = caption.substr(0, caption.find(L'\t'));  // without its shortcut text
    for (const std::wstring& wanted : captions) {
      // Every item with a matching caption is changed, duplicates included.
      if (caption == wanted)
        EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    }
  }
}

std::vector<std::wstring> FileOperationCaptions() {
  std::vector<std::wstring> captions;
  for (std::string_view caption : kFileOperationMenuItems) captions.push_back(win::Wide(caption));
  return captions;
}

}  // namespace

StatusSubsystem::StatusSubsystem(MainAreas& form, MainRoles& roles, DriveService& drives, FolderService& folders)
    : form_(form), roles_(roles), drives_(drives), folders_(folders) {
  // The default drive dialog; since `choose_drive` is a public member, it can be replaced before a
  // drive command runs.
  choose_drive = [](HWND owner, std::string_view caption, const std::vector<std::string>& captions, int selected) {
    return TDriveDlg(captions, selected, std::string(caption)).RunModal(owner);
  };
  // Commands are registered now, while the bars are created only at the first BuildDriveButtons.
  RegisterCommands();
}

void StatusSubsystem::BuildDriveButtons() {
  // The first call creates the bars; if creation fails nothing is built, and since `attached_`
  // stays false the next call tries again.
  if (!attached_ && !CreateBars()) return;
  DriveUpdateClick();
}

bool StatusSubsystem::CreateBars() {
  TKVFLIST& left = form_.Pane(PaneSide::kLeft);
  TKVFLIST& right = form_.Pane(PaneSide::kRight);
  // The && chain stops at the first window that cannot be created.
  const bool created = common_bar_.Create(form_.DriveStripPanel().hwnd()) &&
                       left_bar_.Create(form_.DriveBarPanel(left).hwnd()) &&
                       right_bar_.Create(form_.DriveBarPanel(right).hwnd()) &&
                       left_header_.Create(form_.HeaderPanel(left)) && right_header_.Create(form_.HeaderPanel(right));
  if (!created) return false;
  form_.DriveStripPanel().SetContent(common_bar_.hwnd());
  form_.DriveBarPanel(left).SetContent(left_bar_.hwnd());
  form_.DriveBarPanel(right).SetContent(right_bar_.hwnd());
  for (TKVFLIST* pane : {&left, &right}) form_.StatusPanel(*pane).SetTextRightAligned(true);
  for (DriveBarWindow* bar : {&common_bar_, &left_bar_, &right_bar_})
    bar->SetOnClick([this, bar](int index) { DriveButtonClick(*bar, index); });
  // Set only after every window exists; the methods that check it do nothing before this point.
  attached_ = true;
  return true;
}

void StatusSubsystem::RegisterCommands() {
  CommandRouter& router = form_.Commands();
  router.Register(command::kChangeDrive, [this] { ChooseDrive(); });
  router.Register(command::kNearbyComputers, [this] { ShowNearbyComputers(); });
  router.Register(command::kHideDrive, [this] { HideActiveDrive(); });
  router.Register(command::kDiskUsage, [this] { ShowDiskUsage(); });
  router.Register(command::kConnectNetworkDrive, [this] { ConnectNetworkDrive(); });
  router.Register(command::kDisconnectNetworkDrive, [this] { DisconnectNetworkDrive(); });
  router.Register(command::kRefreshDrives, [this] { DriveUpdateClick(); });
  router.Register(command::kFormatDisk, [this] { FormatDisk(); });
  router.Register(command::kCopyDisk, [this] { CopyDisk(); });
}

StatusFormats StatusSubsystem::Formats() const {
  StatusFormats formats;
  // Any nonzero setting turns the comma grouping on.
  formats.comma = form_.Settings().info.comma != 0;
  formats.numbers = win::SystemNumberStyle();
  formats.date = win::SystemShortDate;
  formats.time = win::SystemTime;
  return formats;
}

DiskSpaceFigures StatusSubsystem::DiskSpace(const std::string& folder) {
  return drives_.DiskSpace(folder).value_or(DiskSpaceFigures{});
}

void StatusSubsystem::RefreshStatus(TKVFLIST& pane) {
  // No refresh at all happens while the keys role reports a navigation key held down.
  if (!attached_ || roles_.keys->NavigationKeyHeld()) return;
  ApplyFileOperationItems();
  // A pane flagged NoDisk gets zero figures without querying the volume.
  const DiskSpaceFigures disk = pane.NoDisk ? DiskSpaceFigures{} : DiskSpace(pane.Directory());
  const PaneStatusTexts texts = PaneStatusTextsOf(pane, disk, Formats());
  HeaderOf(pane).SetTexts(texts.title, texts.cursor, texts.totals);
  PanelWindow& status = form_.StatusPanel(pane);
  // The status panel is written only when its text changed; the second argument is the shortened
  // form of the line.
  if (status.text() != texts.status_line) status.SetText(texts.status_line, ShortStatusLine(texts.status_line));
  PressBarsFor(pane);
}

// The main menu's file-operation items follow the active pane (the menus come with their own area).
void StatusSubsystem::ApplyFileOperationItems() {
  HMENU menu = GetMenu(form_.OwnerWindow());
  if (!menu) return;
  // The caption list is converted to wide text once, on the first call.
  static const std::vector<std::wstring> captions = FileOperationCaptions();
  EnableMenuItemsByCaption(menu, captions, FileOperationsEnabled(form_.ActiveList()));
  DrawMenuBar(form_.OwnerWindow());
}

void StatusSubsystem::OnPaneActivated(TKVFLIST& pane) {
  if (!attached_) return;
  PressBarsFor(pane);
  left_header_.Refresh();  // the title colours changed
  right_header_.Refresh();
}

void StatusSubsystem::OnDeviceChange(WPARAM event) {
  // Device events other than arrival and complete removal are ignored.
  if (event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE) return;
  DriveUpdateClick();
  SyncDriveBars();
}

}  // namespace karvo
