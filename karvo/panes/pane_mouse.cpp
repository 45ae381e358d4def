// The mouse gestures of a pane's line area (see pane_mouse.h).
#include "karvo/panes/pane_mouse.h"

#include <algorithm>

namespace karvo {

// The line height is clamped to at least 1, so a zero LineHeight cannot divide by zero. With a
// height of 16: y = 15 gives offset 0, y = -1 gives -1, and y = -17 gives -2.
int PaneMouse::RowAt(int y) const {
  const int line = std::max(1, pane_.LineHeight);
  // Rows above the area count from the top line downward (integer division would round toward it).
  const int offset = y >= 0 ? y / line : -((-y + line - 1) / line);
  return pane_.TopLine + offset;
}

// Recounts the marks before notifying, so the listener sees the new count. Events may be null.
void PaneMouse::MarksChanged() {
  pane_.CountMarks();
  if (pane_.Events()) pane_.Events()->OnMarkChange(pane_);
}

bool PaneMouse::Press(const MousePress& press) {
  // The cursor moves only onto an existing row. `previous` keeps the old cursor as the anchor for
  // a Shift press.
  const int row = RowAt(press.y);
  const bool exists = row >= 0 && row < pane_.Count();
  const int previous = pane_.Cursor;
  if (exists) pane_.Cursor = row;
  // Past the icon cell (scroll included) is the text area. A press inside the icon cell toggles
  // the row and starts drag-marking.
  if (press.x + h_ > icon_cell_) {
    const bool left = press.button == MouseButton::Left;
    if (left && press.shift && exists) {
      pane_.MarkRange(previous, row);
      // A Shift press marks the range but leaves the cursor where it was.
      pane_.Cursor = previous;
    } else if (left && press.ctrl && exists) {
      pane_.SetMark(row, !pane_.Marked(row));
    } else if (exists && pane_.Marked(row)) {
      // A marked row pressed without Shift or Ctrl keeps its marks until release, so a drag of the
      // marked entries can start. DragStarted cancels the clear.
      clear_on_release_ = true;
    } else {
      pane_.ClearMarks();
      if (!left) clear_on_release_ = false;
    }
  } else if (exists) {
    pane_.SetMark(row, !pane_.Marked(row));
    drag_marking_ = true;
  }
  MarksChanged();
  // True only while drag-marking is on; Release turns it off.
  return drag_marking_;
}

void PaneMouse::Move(int y, int area_height) {
  // Moves outside the area are left to Tick's auto-scroll.
  if (!drag_marking_ || y < 0 || y >= area_height || pane_.Count() == 0) return;
  const int last_visible = pane_.TopLine + std::max(1, pane_.LinesPerPage()) - 1;
  // Clamped to the visible rows and the last entry. With TopLine 10, 20 lines per page and 25
  // entries, the row is clamped to 10..24, then marked through to the cursor.
  const int row = std::clamp(RowAt(y), pane_.TopLine, std::min(last_visible, pane_.Count() - 1));
  pane_.MarkRange(row, pane_.Cursor);
  MarksChanged();
}

AutoScrollStep PaneMouse::Tick(int y, int area_height) {
  if (!drag_marking_) return AutoScrollStep::None;
  const int page = std::max(1, pane_.LinesPerPage());
  // Below the area, with rows left past the page: marks the row entering at the bottom, then moves
  // the top line down.
  if (y >= area_height && pane_.TopLine + page < pane_.Count()) {
    pane_.SetMark(pane_.TopLine + page, true);
    ++pane_.TopLine;
    MarksChanged();
    return AutoScrollStep::Down;
  }
  if (y < 0 && pane_.TopLine > 0) {
    pane_.SetMark(pane_.TopLine - 1, true);
    // When the cursor is above the top line, the current top row is unmarked before the view moves
    // up.
    if (pane_.Cursor < pane_.TopLine) pane_.SetMark(pane_.TopLine, false);
    --pane_.TopLine;
    MarksChanged();
    return AutoScrollStep::Up;
  }
  return AutoScrollStep::None;
}

void PaneMouse::Release() {
  drag_marking_ = false;
  if (clear_on_release_) {
    clear_on_release_ = false;
    pane_.ClearMarks();
    MarksChanged();
  }
  if (!double_clicked_) return;
  double_clicked_ = false;
  // Enters only when the double-clicked entry was not an archive and the pane is in neither
  // archive nor FTP mode.
  if (!double_clicked_archive_ && !pane_.ArcMode && !pane_.FtpMode) pane_.EnterFolder();
}

void PaneMouse::DragStarted() {
  clear_on_release_ = false;
  double_clicked_ = false;
}

void PaneMouse::DoubleClick() {
  const FileInfo* entry = pane_.CursorItem();
  double_clicked_ = entry != nullptr;
  // A null cursor entry leaves nothing for the release. The archive test applies only to
  // non-folders and only when a test is set.
  double_clicked_archive_ = entry && !entry->IsFolder() && is_archive_ && is_archive_(entry->Name());
}

}  // namespace karvo
