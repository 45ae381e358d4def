// TKVFORM: the active pane, the caption and what the panes report (see main_form.h).
#include "karvo/common/log_lines.h"
#include "karvo/main/main_texts.h"
#include "karvo/main/win/main_form.h"
#include "platform/dpi_scale.h"
#include "platform/text/paths.h"
#include "platform/win/wide.h"

namespace karvo {

void TKVFORM::ActivatePane(PaneSide side) {
  const bool right = side == PaneSide::kRight;
  TKVFLIST& chosen = right ? KVFLIST2 : KVFLIST1;
  TKVFLIST& other = right ? KVFLIST1 : KVFLIST2;
  AreasOf(chosen).header.SetLabelColor(kTitleActive);
  AreasOf(other).header.SetLabelColor(InactiveTitleColor());
  chosen.SetActive(true);
  other.SetActive(false);
  RightActive = right ? 1 : 0;
  const std::string_view command = right ? "rightwindow" : "leftwindow";
  if (roles_.aliases->RecordAliasCommand(command)) AppendLog(log_line::AliasEcho(std::string(command)));
  roles_.drive_bars->OnPaneActivated(chosen);
  roles_.tool_bar->RefreshToggleChecks();
  AreasOf(chosen).list.Paint();
  AreasOf(other).list.Paint();
  if (hwnd() && GetForegroundWindow() == hwnd()) SetFocus(AreasOf(chosen).list.hwnd());
}

void TKVFORM::OnPanePressed(PaneSide side) {
  ActivatePane(side);
  if (settings_.info.wide_active) WideActiveAdjust();
  RefreshPaneStatus(ActiveList());
}

// A double click opens the cursor entry as Enter does; a folder is entered by the pane itself when the
// button comes up.
void TKVFORM::OnPaneDoubleClicked(PaneSide side) {
  TKVFLIST& pane = Pane(side);
  if (pane.Count() == 0) return;
  // An archive or FTP pane takes the double click as it takes Enter (its folders are no folders on disk).
  if ((pane.ArcMode || pane.FtpMode) && roles_.EnterInSpecialPane()) return;
  roles_.aliases->OpenOnDoubleClick();
}

// The columns of the active pane scroll by 50 pixels.
void TKVFORM::RegisterPaneViewCommands() {
  // The boundary moves by one step while the moved-to pane keeps at least 40 pixels.
  commands_.Register(command::kSplitRight, [this] {
    if (LeftPaneWidth() < layout_.left.panel.width + layout_.right.panel.width - ScaleToDpi(40, Dpi()))
      SetSplit(SplitMove::kRight);
  });
  commands_.Register(command::kSplitLeft, [this] {
    if (LeftPaneWidth() > ScaleToDpi(40, Dpi())) SetSplit(SplitMove::kLeft);
  });
  commands_.Register(command::kScrollRight, [this] { AreasOf(ActiveList()).list.ScrollColumns(+50); });
  commands_.Register(command::kScrollLeft, [this] { AreasOf(ActiveList()).list.ScrollColumns(-50); });
}

void TKVFORM::UpdateCaption() {
  // While the text or the picture face covers the panes, the caption is the face's (a pane re-read
  // behind it by a folder watcher must not retitle the window).
  if (editor_panel_visible_ || view_box_visible_) return;
  const FileInfo* item = ActiveList().CursorItem();
  if (!item) return;
  win::SetWindowTextUtf8(hwnd(), std::string(main_texts::kCaptionPrefix) + std::string(item->Name()));
}

bool TKVFORM::LeaveArchive() { return roles_.archive_panes->LeaveArchive(); }

void TKVFORM::RefreshPaneStatus(TKVFLIST& pane) {
  roles_.drive_bars->RefreshStatus(pane);
  UpdateCaption();
}

void TKVFORM::OnChangeFolda(TKVFLIST& sender) {
  // While an alias is recorded, the active pane's new folder becomes a "cd" line.
  if (&sender == &ActiveList() && !sender.ArcMode && !sender.FtpMode) {
    const std::string command = "cd " + Quoted(sender.Directory());
    if (roles_.aliases->RecordAliasCommand(command)) AppendLog(log_line::AliasEcho(command));
  }
  roles_.archive_panes->FolderChanged(sender);
  AreasOf(sender).header.SetText(sender.Directory());
  roles_.resident->RestartMonitor(SideOf(*this, sender));
}

// A column boundary was dragged: the column checks follow the active pane's widths.
void TKVFORM::OnSectionChange(TKVFLIST&) { roles_.tool_bar->RefreshToggleChecks(); }

void TKVFORM::OnMarkChange(TKVFLIST& sender) {
  if (!sender.Initialising) RefreshPaneStatus(sender);
}

// The cursor may now be on another entry (a header click keeps the row): the boxes and caption follow.
void TKVFORM::OnSortChange(TKVFLIST& sender) {
  RefreshPaneStatus(sender);
  if (&sender == &ActiveList()) roles_.tool_bar->RefreshToggleChecks();
}

}  // namespace karvo
