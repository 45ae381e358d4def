// Caret, selection and editing commands of one view (see edit_view.h).
#include "platform/edit/edit_view.h"

#include <algorithm>
#include <vector>

#include "platform/edit/sjis_chars.h"

namespace karvo::edit {
namespace {

// Runs `body` as one undo step.
template <typename Body>
auto Grouped(Document& doc, Body body) {
  // Inside an open group this joins the outer one; the body's result is passed back.
  doc.BeginGroup();
  auto result = body();
  doc.EndGroup();
  return result;
}

// Unlike the document's splitting, nothing follows a final break: "a\r\nb\r\n" gives "a" and "b",
// and empty text gives no lines.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    out.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) out.push_back(text.substr(start));
  return out;
}

}  // namespace

EditView::EditView(Document& document) : document_(document), rows_(document) {
  // The document holds this callback until the destructor removes it by id.
  listener_ = document_.AddListener([this](const LineChange& change) { OnChange(change); });
}

EditView::~EditView() { document_.RemoveListener(listener_); }

void EditView::SetWrap(const WrapSettings& settings) {
  rows_.SetSettings(settings);
  // New wrap settings change the screen rows, so the caret's place on screen is signalled again.
  CaretMoved();
}

// Keeps the caret and anchor on the same text when another view (or the program) changes lines.
void EditView::OnChange(const LineChange& change) {
  // Positions below the replaced lines move by inserted minus removed; positions inside them are
  // held to the last inserted line. With {row 3, removed 1, inserted 3}, row 5 becomes row 7 and
  // row 3 stays 3. Fix then clamps the column.
  auto shift = [&](TextPos p) {
    if (p.row >= change.row + change.removed) {
      p.row = p.row + change.inserted - change.removed;
    } else if (p.row >= change.row) {
      p.row = std::min(p.row, change.row + change.inserted - 1);
    }
    return Fix(p);
  };
  caret_ = shift(caret_);
  anchor_ = shift(anchor_);
}

TextPos EditView::Fix(TextPos p) const {
  p = document_.Clamp(p);
  // The column is moved to a character start, so it never sits inside a two-byte character.
  p.col = CharStartAt(document_.Line(p.row), p.col);
  return p;
}

void EditView::CaretMoved() {
  if (on_caret_moved) on_caret_moved();
}

// Counted from the start of the text line, ignoring wrapping; the box corners use this.
size_t EditView::ColumnOf(TextPos p) const { return DisplayColumn(document_.Line(p.row), p.col, tab_width()); }

// Unlike ColumnOf, counted from the start of the caret's wrapped row.
size_t EditView::CaretColumn() const {
  const RowSpan span = rows_.Row(rows_.RowOf(caret_));
  const std::string_view line = document_.Line(caret_.row).substr(span.begin);
  return DisplayColumn(line, caret_.col - span.begin, tab_width());
}

TextPos EditView::PosAtScreen(size_t row, size_t column) const {
  const RowSpan span = rows_.Row(row);
  const std::string_view line = document_.Line(span.line);
  const std::string_view part = line.substr(span.begin, span.end - span.begin);
  // Past the end of a row that is not its line's last, the position would show at the start of the
  // next row, so it steps back to that row's last character.
  size_t at = span.begin + ByteAtColumn(part, column, tab_width());
  if (!span.last_of_line && at >= span.end) at = PrevCharStart(line, span.end);
  return {span.line, at};
}

void EditView::SetCaret(TextPos pos, bool extend, bool keep_column) {
  caret_ = Fix(pos);
  if (!extend) anchor_ = caret_;
  // Up and down moves pass keep_column, so the wanted column survives passing shorter rows, and
  // the box edge follows that column instead of the column the caret lands on.
  if (!keep_column) wanted_column_ = CaretColumn();
  box_caret_ = keep_column ? wanted_column_ : ColumnOf(caret_);
  if (!extend) box_anchor_ = box_caret_;
  CaretMoved();
}

void EditView::SetSelectionMode(SelectionMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  // Switching modes rebuilds the box corners from the current anchor and caret.
  box_anchor_ = ColumnOf(anchor_);
  box_caret_ = ColumnOf(caret_);
  if (on_selection_mode_changed) on_selection_mode_changed();
}

EditView::Box EditView::SelectionBox() const {
  return {std::min(caret_.row, anchor_.row), std::max(caret_.row, anchor_.row), std::min(box_caret_, box_anchor_),
          std::max(box_caret_, box_anchor_)};
}

std::optional<std::pair<size_t, size_t>> EditView::SelectedBytes(size_t line) const {
  if (!HasSelection()) return std::nullopt;
  const std::string_view text = document_.Line(line);
  if (mode_ == SelectionMode::kBox) {
    const Box box = SelectionBox();
    if (line < box.top || line > box.bottom) return std::nullopt;
    // Box rows map the box's left and right columns to bytes of each line separately.
    return std::pair{ByteAtColumn(text, box.left, tab_width()), ByteAtColumn(text, box.right, tab_width())};
  }
  const TextPos a = SelectionStart(), b = SelectionEnd();
  if (line < a.row || line > b.row) return std::nullopt;
  // Inner lines are selected whole; only the first and last lines are cut at the selection bounds.
  return std::pair{line == a.row ? a.col : size_t{0}, line == b.row ? b.col : text.size()};
}

void EditView::MoveTo(TextPos pos, bool extend) { SetCaret(pos, extend); }

void EditView::Select(TextPos from, TextPos to) {
  // The anchor is set first and SetCaret then extends, so the anchor stays at `from`.
  anchor_ = Fix(from);
  box_anchor_ = ColumnOf(anchor_);
  SetCaret(to, true);
}

void EditView::SelectAll() { Select({0, 0}, document_.End()); }

void EditView::SelectWordAt(TextPos pos) {
  pos = Fix(pos);
  const std::string_view line = document_.Line(pos.row);
  // An empty line selects nothing; at the line end the last character decides the class.
  if (line.empty()) return Select(pos, pos);
  if (pos.col >= line.size()) pos.col = PrevCharStart(line, line.size());
  const CharClass kind = ClassOf(line, pos.col);
  // The word grows both ways over characters of the same class as the one at `pos`.
  size_t begin = pos.col, end = NextCharStart(line, pos.col);
  while (begin > 0 && ClassOf(line, PrevCharStart(line, begin)) == kind) begin = PrevCharStart(line, begin);
  while (end < line.size() && ClassOf(line, end) == kind) end = NextCharStart(line, end);
  Select({pos.row, begin}, {pos.row, end});
}

void EditView::MoveLeft(bool extend) {
  // With a normal selection, an unextended move only collapses it to its start.
  if (!extend && HasSelection() && mode_ == SelectionMode::kNormal) return SetCaret(SelectionStart(), false);
  TextPos p = caret_;
  if (p.col > 0)
    p.col = PrevCharStart(document_.Line(p.row), p.col);
  else if (p.row > 0)
    p = {p.row - 1, document_.Line(p.row - 1).size()};
  SetCaret(p, extend);
}

void EditView::MoveRight(bool extend) {
  if (!extend && HasSelection() && mode_ == SelectionMode::kNormal) return SetCaret(SelectionEnd(), false);
  TextPos p = caret_;
  const std::string_view line = document_.Line(p.row);
  if (p.col < line.size())
    p.col = NextCharStart(line, p.col);
  else if (p.row + 1 < document_.LineCount())
    p = {p.row + 1, 0};
  SetCaret(p, extend);
}

void EditView::MoveWordLeft(bool extend) {
  TextPos p = caret_;
  const std::string_view line = document_.Line(p.row);
  // At column 0 this moves to the end of the line above, as MoveLeft does.
  if (p.col == 0) return MoveLeft(extend);
  p.col = PrevCharStart(line, p.col);
  while (p.col > 0 && ClassOf(line, p.col) == CharClass::kBlank) p.col = PrevCharStart(line, p.col);
  const CharClass kind = ClassOf(line, p.col);
  while (p.col > 0 && ClassOf(line, PrevCharStart(line, p.col)) == kind) p.col = PrevCharStart(line, p.col);
  SetCaret(p, extend);
}

void EditView::MoveWordRight(bool extend) {
  TextPos p = caret_;
  const std::string_view line = document_.Line(p.row);
  if (p.col >= line.size()) return MoveRight(extend);
  // Skips the run of the caret's class, then the blanks after it; at the line end it moves to the
  // next line.
  const CharClass kind = ClassOf(line, p.col);
  while (p.col < line.size() && ClassOf(line, p.col) == kind) p.col = NextCharStart(line, p.col);
  while (p.col < line.size() && ClassOf(line, p.col) == CharClass::kBlank) p.col = NextCharStart(line, p.col);
  SetCaret(p, extend);
}

void EditView::MoveRows(long delta, bool extend) {
  const long last = static_cast<long>(rows_.RowCount()) - 1;
  // Moves past the first or last screen row stop there, and the wanted column is kept.
  const long row = std::clamp(static_cast<long>(CaretRow()) + delta, 0L, last);
  SetCaret(PosAtScreen(static_cast<size_t>(row), wanted_column_), extend, true);
}

void EditView::MoveRowStart(bool extend) {
  const RowSpan span = rows_.Row(CaretRow());
  SetCaret({span.line, span.begin}, extend);
}

void EditView::MoveRowEnd(bool extend) {
  const RowSpan span = rows_.Row(CaretRow());
  const std::string_view line = document_.Line(span.line);
  // A row that is not its line's last stops before its last character, for the same reason as in
  // PosAtScreen.
  SetCaret({span.line, span.last_of_line ? span.end : PrevCharStart(line, span.end)}, extend);
}

void EditView::MoveDocumentStart(bool extend) { SetCaret({0, 0}, extend); }
void EditView::MoveDocumentEnd(bool extend) { SetCaret(document_.End(), extend); }

std::string EditView::SelectedText() const {
  if (!HasSelection()) return {};
  if (mode_ == SelectionMode::kNormal) return document_.TextBetween(SelectionStart(), SelectionEnd());
  const Box box = SelectionBox();
  std::string out;
  for (size_t row = box.top; row <= box.bottom; ++row) {
    const auto range = SelectedBytes(row);
    out += document_.Line(row).substr(range->first, range->second - range->first);
    // Box rows are joined by CR LF with no break after the last.
    if (row != box.bottom) out += "\r\n";
  }
  return out;
}

bool EditView::EraseBox() {
  const Box box = SelectionBox();
  Grouped(document_, [&] {
    for (size_t row = box.top; row <= box.bottom; ++row) {
      // Each erase stays in one line, so line count and box rows do not change during the loop.
      const auto range = SelectedBytes(row);
      if (range->second > range->first) document_.Erase({row, range->first}, {row, range->second});
    }
    return 0;
  });
  // The caret goes to the box's left column on its top row, as a normal empty selection.
  const TextPos corner{box.top, ByteAtColumn(document_.Line(box.top), box.left, tab_width())};
  SetSelectionMode(SelectionMode::kNormal);
  SetCaret(corner, false);
  return true;
}

bool EditView::DeleteSelection() {
  if (read_only || !HasSelection()) return false;
  if (mode_ == SelectionMode::kBox) return EraseBox();
  const TextPos start = SelectionStart();
  document_.Erase(start, SelectionEnd());
  SetCaret(start, false);
  return true;
}

bool EditView::TypeText(std::string_view text) {
  if (read_only || text.empty()) return false;
  // Plain typing stays outside a group so Record can merge it with the preceding typed step.
  if (!HasSelection() && !overwrite) {  // plain typing: merges with the characters typed before
    SetCaret(document_.Insert(caret_, text, true), false);
    return true;
  }
  return Grouped(document_, [&] {
    DeleteSelection();
    TextPos at = caret_;
    if (overwrite) {
      // Each typed character replaces one character of the line, never the line end.
      const std::string_view line = document_.Line(at.row);
      size_t end = at.col;
      // Advances one line character per typed character and stops at the line end: typing "ab" at
      // column 1 of "xyz" erases "yz" and gives "xab".
      for (size_t i = 0; i < text.size() && end < line.size(); i += CharLength(text, i)) end = NextCharStart(line, end);
      if (end > at.col) document_.Erase(at, {at.row, end});
    }
    SetCaret(document_.Insert(at, text, !overwrite), false);  // later typing merges into this step
    return true;
  });
}

bool EditView::NewLine() {
  if (read_only) return false;
  return Grouped(document_, [&] {
    DeleteSelection();
    // A new line is always CR LF, whatever line ends the document has.
    SetCaret(document_.Insert(caret_, "\r\n"), false);
    return true;
  });
}

bool EditView::Backspace() {
  if (read_only) return false;
  if (HasSelection()) return DeleteSelection();
  if (caret_ == TextPos{0, 0}) return false;
  const TextPos end = caret_;
  // At column 0 MoveLeft goes to the end of the line above, so the erase joins the two lines.
  MoveLeft(false);
  document_.Erase(caret_, end);
  // The erase moves the caret only through OnChange, which does not signal, so the move is
  // signalled here.
  CaretMoved();
  return true;
}

bool EditView::DeleteForward() {
  if (read_only) return false;
  if (HasSelection()) return DeleteSelection();
  if (caret_ == document_.End()) return false;
  const std::string_view line = document_.Line(caret_.row);
  const TextPos end =
      caret_.col < line.size() ? TextPos{caret_.row, NextCharStart(line, caret_.col)} : TextPos{caret_.row + 1, 0};
  document_.Erase(caret_, end);
  CaretMoved();
  return true;
}

bool EditView::PasteBox(std::string_view text) {
  const std::vector<std::string_view> pieces = SplitLines(text);
  // Column and top row are read before EraseBox collapses the selection.
  const size_t column = mode_ == SelectionMode::kBox ? SelectionBox().left : ColumnOf(caret_);
  const size_t top = mode_ == SelectionMode::kBox ? SelectionBox().top : caret_.row;
  Grouped(document_, [&] {
    if (HasSelection()) EraseBox();
    for (size_t i = 0; i < pieces.size(); ++i) {
      const size_t row = top + i;
      // Rows missing below the text are added by appending a break at the end.
      if (row >= document_.LineCount()) document_.Insert(document_.End(), "\r\n");
      const std::string_view line = document_.Line(row);
      const size_t width = DisplayColumn(line, line.size(), tab_width());
      std::string piece(pieces[i]);
      if (width < column) piece.insert(0, column - width, ' ');
      document_.Insert({row, width < column ? line.size() : ByteAtColumn(line, column, tab_width())}, piece);
    }
    return 0;
  });
  // The caret ends at the top row's column in box mode with no selection.
  SetSelectionMode(SelectionMode::kBox);
  SetCaret({top, ByteAtColumn(document_.Line(top), column, tab_width())}, false);
  return true;
}

bool EditView::Paste(std::string_view text) {
  if (read_only || text.empty()) return false;
  // In box mode the text goes in as a block, one line per row.
  if (mode_ == SelectionMode::kBox) return PasteBox(text);
  return Grouped(document_, [&] {
    DeleteSelection();
    SetCaret(document_.Insert(caret_, text), false);
    return true;
  });
}

bool EditView::Undo() {
  if (read_only) return false;
  // The caret is only moved when a group was replayed; `at` receives its new place.
  TextPos at = caret_;
  if (!document_.Undo(&at)) return false;
  SetCaret(at, false);
  return true;
}

bool EditView::Redo() {
  if (read_only) return false;
  TextPos at = caret_;
  if (!document_.Redo(&at)) return false;
  SetCaret(at, false);
  return true;
}

bool EditView::Find(std::string_view pattern, uint32_t flags) {
  // Searching down starts at the selection end, searching up at its start.
  const TextPos from = (flags & kSearchDown) ? SelectionEnd() : SelectionStart();
  const auto hit = FindText(document_, pattern, flags, from);
  if (!hit) return false;
  SetSelectionMode(SelectionMode::kNormal);
  Select(hit->from, hit->to);
  return true;
}

bool EditView::ReplaceSelection(std::string_view text) {
  // With no selection, non-empty text is inserted at the caret.
  if (read_only || (!HasSelection() && text.empty())) return false;
  return Grouped(document_, [&] {
    DeleteSelection();
    SetCaret(document_.Insert(caret_, text), false);
    return true;
  });
}

size_t EditView::ReplaceAll(std::string_view pattern, std::string_view replacement, uint32_t flags) {
  if (read_only) return 0;
  size_t count = 0;
  Grouped(document_, [&] {
    TextPos from{0, 0};
    while (const auto hit = FindText(document_, pattern, flags | kSearchDown, from)) {
      document_.Erase(hit->from, hit->to);
      // The search resumes after the inserted replacement, so a replacement that contains the
      // pattern is not searched again.
      from = document_.Insert(hit->from, replacement);
      ++count;
      // An empty hit would be found at the same place again, so the loop stops after replacing it
      // once.
      if (hit->from == hit->to) break;
    }
    return 0;
  });
  // Setting the caret to itself drops any selection and updates the columns after the text has
  // changed.
  if (count) SetCaret(caret_, false);
  return count;
}

}  // namespace karvo::edit
