// The file pane model: marks, cursor moves and scrolling (see kvflist.h).
#include <algorithm>

#include "karvo/panes/kvflist.h"

namespace karvo {

// --- Marks ---

void TKVFLIST::ToggleMark(bool step_down) {
  if (Items.empty()) return;
  // ".." never takes a mark, though the step down still happens.
  if (Item(Cursor).IsParent()) {
    if (step_down) CursorDown(false);
    return;
  }
  Marks[static_cast<size_t>(Cursor)] ^= 1;
  // Only the cursor's line is redrawn.
  if (view_) view_->DrawLine(Cursor, true, false);
  if (step_down) CursorDown(false);
  CountMarks();
  FireMarkChange();
}

void TKVFLIST::MarkAll(bool with_folders) {
  // Acts as a toggle: any existing mark clears all of them, otherwise every entry but ".." is
  // marked, folders only with with_folders.
  if (std::any_of(Marks.begin(), Marks.end(), [](uint8_t m) { return m != 0; })) {
    ClearMarks();
  } else {
    for (int i = 0; i < Count(); ++i) {
      const FileInfo& info = Item(i);
      if (!info.IsParent() && (with_folders || !info.IsFolder())) Marks[static_cast<size_t>(i)] = 1;
    }
  }
  Paint();
  CountMarks();
  FireMarkChange();
}

void TKVFLIST::InvertMarks() {
  for (int i = 0; i < Count(); ++i)
    if (!Item(i).IsParent()) Marks[static_cast<size_t>(i)] = Marks[static_cast<size_t>(i)] ? 0 : 1;
  Paint();
  CountMarks();
  FireMarkChange();
}

void TKVFLIST::CountMarks() {
  MarkFolders = MarkFiles = 0;
  MarkSize = 0;
  for (int i = 0; i < Count(); ++i) {
    // ".." is never marked, so it never adds to these totals.
    if (!Marked(i)) continue;
    if (Item(i).IsFolder()) {
      ++MarkFolders;
    } else {
      ++MarkFiles;
    }
    MarkSize += Item(i).Size;
  }
}

void TKVFLIST::SetMark(int index, bool marked) {
  // An index out of range is ignored.
  if (index < 0 || index >= Count()) return;
  Marks[static_cast<size_t>(index)] = marked && !Item(index).IsParent() ? 1 : 0;
}

void TKVFLIST::ClearMarks() { std::fill(Marks.begin(), Marks.end(), 0); }

void TKVFLIST::MarkRange(int from, int to) {
  if (from > to) std::swap(from, to);
  // For (5, 2) the range becomes 2..5 inclusive, and every entry outside it is cleared.
  for (int i = 0; i < Count(); ++i) SetMark(i, i >= from && i <= to);
}

// Counts the 1s directly, since each mark is 0 or 1.
int TKVFLIST::MarkCount() const { return static_cast<int>(std::count(Marks.begin(), Marks.end(), 1)); }

// --- Cursor and view ---

int TKVFLIST::MaxTopLine() const { return std::max(0, Count() - LinesPerPage()); }

// At least 1, so page moves still advance when the line area holds less than one line.
int TKVFLIST::Page() const { return std::max(1, LinesPerPage()); }

void TKVFLIST::ClampTopLine() { TopLine = std::clamp(TopLine, 0, MaxTopLine()); }

// An empty list keeps the cursor at 0.
void TKVFLIST::ClampCursor() { Cursor = Items.empty() ? 0 : std::clamp(Cursor, 0, Count() - 1); }

// Takes the cursor highlight off, runs the move, clamps the top line, then repaints when the view moved
// or draws the cursor at its new place.
template <typename Move>
void TKVFLIST::MoveView(Move move) {
  // An empty list neither moves nor draws.
  if (Items.empty()) return;
  const int old_top = TopLine;
  if (view_) view_->DrawCursor(Cursor, false);
  move();
  ClampCursor();
  ClampTopLine();
  if (!view_) return;
  if (TopLine != old_top) {
    view_->Paint();
  } else {
    view_->DrawCursor(Cursor, true);
  }
}

void TKVFLIST::CursorTop() {
  MoveView([this] { Cursor = TopLine = 0; });
}

void TKVFLIST::CursorBottom() {
  MoveView([this] {
    Cursor = Count() - 1;
    TopLine = MaxTopLine();
  });
}

void TKVFLIST::CursorUp(bool whole_page) {
  if (Items.empty() || Cursor == 0) return;
  MoveView([&] {
    if (whole_page) {
      // The cursor and the top line each move up a page.
      Cursor -= Page();
      TopLine = std::max(0, TopLine - Page());
      if (Cursor < 0) Cursor = 0;
    } else {
      --Cursor;
    }
    // A single step above the top scrolls one line; a cursor still out of view puts the top on the
    // cursor.
    if (Cursor < TopLine) --TopLine;
    if (Cursor < TopLine || Cursor > TopLine + LinesPerPage()) TopLine = Cursor;
  });
}

void TKVFLIST::CursorDown(bool whole_page) {
  if (Items.empty() || Cursor >= Count() - 1) return;
  MoveView([&] {
    if (!whole_page) {
      ++Cursor;
    } else if (Cursor + Page() < Count() - 1) {
      Cursor += Page();
      TopLine += Page();
    } else {
      Cursor = Count() - 1;
      TopLine = MaxTopLine();
    }
    // With lines of 17, an area of 340, top 0 and the cursor at 20: 21 * 17 = 357 > 340, so the
    // top becomes 1.
    if ((Cursor - TopLine + 1) * LineHeight > LineAreaHeight()) ++TopLine;
    if (Cursor < TopLine || Cursor > TopLine + LinesPerPage()) TopLine = Cursor;
  });
}

void TKVFLIST::MoveCursor(int count) {
  MoveView([&] {
    // Scrolls the least that keeps the cursor visible: with a page of 20, top 0 and the cursor at
    // 25, the top becomes 6.
    Cursor = std::clamp(Cursor + count, 0, Count() - 1);
    if (Cursor < TopLine) {
      TopLine = Cursor;
    } else if (Cursor >= TopLine + Page()) {
      TopLine = Cursor - Page() + 1;
    }
  });
}

void TKVFLIST::ScrollLines(int count) {
  MoveView([&] {
    TopLine += count;
    // Without CsrScroll the cursor stays put, even if it scrolls out of view.
    if (!CsrScroll) return;
    // Reaching the last entry puts the cursor there and the top at its maximum.
    if (Cursor + count >= Count() - 1) {
      Cursor = Count() - 1;
      TopLine = MaxTopLine();
    } else {
      Cursor = std::max(0, Cursor + count);
    }
  });
}

void TKVFLIST::SetTopLine(int top_line) {
  // The cursor is left where it was; only the view moves.
  TopLine = top_line;
  ClampTopLine();
  Paint();
}

}  // namespace karvo
