// A view window of the editing control: scrolling, caret, keyboard, mouse and IME (see editor_pane.h).
#include "platform/edit/win/editor_pane.h"

#include <imm.h>
#include <windowsx.h>

#include <algorithm>

#include "platform/edit/highlight.h"
#include "platform/edit/sjis_chars.h"
#include "platform/edit/win/editor.h"
#include "platform/text/codepage.h"
#include "platform/win/wide.h"

namespace karvo::edit {

// Runs one view window of the editing control: each EditorPane owns an EditView over the owner's
// shared Document, plus its own scroll position (top_row_, left_column_), two child scroll bars, a
// caret and an off-screen buffer. Window messages enter through HandleMessage, which counts
// caret_batch_ so that any number of caret moves during one message end in a single PlaceCaret.
// Keys and characters go first to the owner's event callbacks, then to ProcessKey or ProcessChar,
// which act on the view and finish with ScrollCaretIntoView. Repaint and InvalidateCaret only
// invalidate, and repaint_pending_ holds back further whole-view requests until WM_PAINT clears
// it. Scroll bar values are stored without an immediate redraw; the bars are drawn again when
// kScrollBarTimer fires.
EditorPane::EditorPane(TEditor& owner) : owner_(owner), view_(owner.document_) {
  view_.on_caret_moved = [this] {
    UpdateCaret();
    Repaint();
    // Only the active pane reports caret moves to the owner's handler, or any pane while the owner
    // has no panes yet.
    if (owner_.panes_.empty() || &owner_.active() == this)
      if (owner_.events.caret_moved) owner_.events.caret_moved();
  };
  view_.on_selection_mode_changed = [this] {
    Repaint();
    if (owner_.events.selection_mode_changed) owner_.events.selection_mode_changed();
  };
}

EditorPane::~EditorPane() {
  *alive_ = false;
  if (back_dc_) {
    // The DC's first bitmap is selected back before the DC is deleted, so back_buffer_ is no
    // longer selected into it when it is deleted.
    SelectObject(back_dc_, back_dc_bitmap_);
    DeleteDC(back_dc_);
  }
  if (back_buffer_) DeleteObject(back_buffer_);
}

// Creates the view window and its two scroll bar controls, then shows or hides the bars according
// to the owner's choice; ApplyScrollBarChoice does nothing when creation failed.
bool EditorPane::Create(HWND parent) {
  CreateParams params;
  params.class_name = L"KarvoEditorView";
  // The scroll bars are child controls, not the window's own: those redraw the whole frame on every change,
  // which costs more than painting a page under some systems.
  params.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
  params.parent = parent;
  params.x = params.y = 0;
  params.width = params.height = 10;
  // No background brush is needed: WM_ERASEBKGND returns 1 below and Paint covers the whole area.
  params.background = nullptr;
  const bool ok = Window::Create(params);
  if (ok) {
    vbar_ = CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | SBS_VERT, 0, 0, 0, 0, hwnd(), nullptr, nullptr, nullptr);
    hbar_ = CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | SBS_HORZ, 0, 0, 0, 0, hwnd(), nullptr, nullptr, nullptr);
  }
  ApplyScrollBarChoice();
  return ok;
}

// ---- geometry ----

int EditorPane::GutterWidth() const {
  // The width in pixels is one cell per digit of the line count, with at least four digits, plus
  // one cell: 12345 lines give 6 cells, which is 48 pixels with 8-pixel cells.
  if (!owner_.prop_.line_numbers) return 0;
  size_t digits = 1;
  for (size_t n = owner_.document_.LineCount(); n >= 10; n /= 10) ++digits;
  return static_cast<int>(std::max<size_t>(digits, 4) + 1) * owner_.char_width_;
}

int EditorPane::LeftMargin() const { return std::max(owner_.prop_.left_margin, 0); }
// When the ruler is shown it takes one line's height at the top.
int EditorPane::TopMargin() const { return owner_.prop_.ruler_visible ? owner_.line_height_ : 0; }

// The client area, less the space of each scroll bar that is shown.
RECT EditorPane::TextRect() const {
  RECT r{};
  GetClientRect(hwnd(), &r);
  if (vbar_ && owner_.vertical_bar_) r.right = std::max<LONG>(r.right - GetSystemMetrics(SM_CXVSCROLL), 0);
  if (hbar_ && owner_.horizontal_bar_) r.bottom = std::max<LONG>(r.bottom - GetSystemMetrics(SM_CYHSCROLL), 0);
  return r;
}

void EditorPane::PlaceScrollBars() {
  RECT client{};
  GetClientRect(hwnd(), &client);
  const RECT text = TextRect();
  if (vbar_)
    SetWindowPos(vbar_, nullptr, text.right, 0, client.right - text.right, text.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
  if (hbar_)
    SetWindowPos(hbar_, nullptr, 0, text.bottom, text.right, client.bottom - text.bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Whole rows below the ruler, at least 1, so paging always moves.
size_t EditorPane::VisibleRows() const {
  const RECT r = TextRect();
  return static_cast<size_t>(std::max<long>((r.bottom - TopMargin()) / owner_.line_height_, 1));
}

size_t EditorPane::VisibleColumns() const { return ColumnsWithin(TextRect().right); }

size_t EditorPane::ColumnsWithin(int right) const {
  // Whole cells between the text's left edge and right, at least 1.
  return static_cast<size_t>(std::max<long>((right - TextLeft()) / owner_.char_width_, 1));
}

// Maps a client point to a screen row and column relative to the scroll position, rounding the
// column to the nearest cell boundary (a point 0.6 cells in gives column 1); both results are
// clamped at 0, and the return value says whether the row exists.
bool EditorPane::PointToScreenCell(int x, int y, size_t* row, size_t* column) const {
  const long r = (y - TopMargin()) / owner_.line_height_;
  // A point in the ruler counts as the row above the top one.
  const long fraction = y < TopMargin() ? -1 : r;
  const long c = (x - TextLeft() + owner_.char_width_ / 2) / owner_.char_width_;
  const long top = static_cast<long>(top_row_) + fraction;
  *row = static_cast<size_t>(std::max<long>(top, 0));
  *column = static_cast<size_t>(std::max<long>(static_cast<long>(left_column_) + c, 0));
  return *row < view_.rows().RowCount();
}

TextPos EditorPane::PosAtPoint(int x, int y) const {
  size_t row = 0, column = 0;
  PointToScreenCell(x, y, &row, &column);
  // A point below the last row maps to the last row.
  row = std::min(row, view_.rows().RowCount() - 1);
  return view_.PosAtScreen(row, column);
}

// ---- scrolling and caret ----

void EditorPane::UpdateScrollBars() {
  // Brings both bars in line with the row count, page and scroll position, and pulls top_row_ back
  // onto the last row if the text has shrunk.
  if (!hwnd()) return;
  const size_t rows = view_.rows().RowCount();
  const size_t page = VisibleRows();
  top_row_ = std::min(top_row_, rows > 0 ? rows - 1 : 0);
  // With word wrap the horizontal range is the wrap width plus eight columns; otherwise it is the
  // widest row drawn so far.
  const size_t columns = owner_.prop_.word_wrap ? static_cast<size_t>(owner_.prop_.wrap_width) + 8 : widest_columns_;
  // An nMax of rows + page - 2 lets the last row reach the top: with 100 rows and a 20-row page,
  // nMax is 118 and the highest position is 118 - 20 + 1 = 99.
  SetScrollBar(SB_VERT, rows + page - 2, page, top_row_);
  SetScrollBar(SB_HORZ, columns, VisibleColumns(), left_column_);
}

void EditorPane::ApplyScrollBarChoice() {
  if (!hwnd()) return;
  ShowWindow(hbar_, owner_.horizontal_bar_ ? SW_SHOWNA : SW_HIDE);
  ShowWindow(vbar_, owner_.vertical_bar_ ? SW_SHOWNA : SW_HIDE);
  PlaceScrollBars();
  // Clearing the remembered values makes the next SetScrollBar calls pass their values on.
  last_vertical_ = last_horizontal_ = SCROLLINFO{};
  UpdateScrollBars();
}

// Scroll bars redraw on every change: set them only when something moved. A bar switched off stays off.
void EditorPane::SetScrollBar(int bar, size_t max, size_t page, size_t pos) {
  // Nothing is stored for a bar that is switched off.
  if (!(bar == SB_VERT ? owner_.vertical_bar_ : owner_.horizontal_bar_)) return;
  SCROLLINFO si{sizeof si};
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  si.nMin = 0;
  si.nMax = static_cast<int>(std::min<size_t>(max, INT_MAX));
  si.nPage = static_cast<UINT>(std::min<size_t>(page, INT_MAX));
  si.nPos = static_cast<int>(std::min<size_t>(pos, INT_MAX));
  SCROLLINFO& last = bar == SB_VERT ? last_vertical_ : last_horizontal_;
  // A zero cbSize means nothing has been set since the last reset, so the values go through.
  if (last.nMax == si.nMax && last.nPage == si.nPage && last.nPos == si.nPos && last.cbSize) return;
  last = si;
  // Redrawn with the next paint, not at once: an immediate redraw costs more than a page of text under
  // some systems.
  // A burst of changes (keys held down) redraws the bar a few times a second, not once per change.
  const HWND control = bar == SB_VERT ? vbar_ : hbar_;
  SetScrollInfo(control, SB_CTL, &si, FALSE);
  // The timer starts with the first change of a burst; later changes only mark their bar.
  if (!vbar_dirty_ && !hbar_dirty_) SetTimer(hwnd(), kScrollBarTimer, kScrollBarDelayMs, nullptr);
  (bar == SB_VERT ? vbar_dirty_ : hbar_dirty_) = true;
}

void EditorPane::ScrollTo(size_t top_row, size_t left_column) {
  const size_t rows = view_.rows().RowCount();
  // top_row is clamped to the last row; left_column is not clamped here.
  top_row = std::min(top_row, rows > 0 ? rows - 1 : 0);
  // A scroll to the current position does nothing, not even a repaint.
  if (top_row == top_row_ && left_column == left_column_) return;
  top_row_ = top_row;
  left_column_ = left_column;
  UpdateScrollBars();
  UpdateCaret();
  Repaint();
}

void EditorPane::ScrollCaretIntoView() {
  if (!hwnd()) return;
  const size_t row = view_.CaretRow();
  const size_t page = VisibleRows();
  // The view moves vertically only as far as needed to bring the caret's row onto the page.
  size_t top = top_row_;
  if (row < top)
    top = row;
  else if (row >= top + page)
    top = row - page + 1;
  const size_t column = view_.CaretColumn();
  const size_t width = VisibleColumns();
  size_t left = left_column_;
  // A caret left of the view gets four columns of context; one past the right edge lands about a
  // quarter width in from it: with width 80, left 0 and column 79, left becomes 79 + 2 - 80 + 20 =
  // 21.
  if (column < left)
    left = column > 4 ? column - 4 : 0;
  else if (column + 2 > left + width)
    left = column + 2 - width + width / 4;
  // The range grows so the scroll bar can reach the caret even on a row that has not been painted
  // yet.
  widest_columns_ = std::max(widest_columns_, column + 8);
  ScrollTo(top, left);
  // UpdateCaret is called again because ScrollTo skips it when nothing scrolled.
  UpdateCaret();
}

void EditorPane::UpdateCaret() {
  // Inside a message the caret is only marked, and HandleMessage places it once at the end.
  if (caret_batch_ > 0) {
    caret_dirty_ = true;
    return;
  }
  PlaceCaret();
}

void EditorPane::PlaceCaret() {
  // Without the focus there is no system caret to place.
  if (!hwnd() || !has_caret_) return;
  const size_t row = view_.CaretRow();
  const long y = (static_cast<long>(row) - static_cast<long>(top_row_)) * owner_.line_height_ + TopMargin();
  const long x =
      (static_cast<long>(view_.CaretColumn()) - static_cast<long>(left_column_)) * owner_.char_width_ + TextLeft();
  // The caret is one cell wide in overwrite mode and 2 pixels wide in insert mode.
  const int width = view_.overwrite ? owner_.char_width_ : 2;
  const bool reshaped = width != caret_width_ || owner_.line_height_ != caret_height_;
  const bool moved = x != caret_at_.x || y != caret_at_.y;
  if (!reshaped && !moved) return;
  InvalidateCaret();  // where it was
  // The system caret is created again only when its size changes; a plain move only sets its
  // position.
  if (reshaped) {
    DestroyCaret();
    CreateCaret(hwnd(), nullptr, width, owner_.line_height_);
    caret_width_ = width;
    caret_height_ = owner_.line_height_;
  }
  SetCaretPos(x, y);
  caret_at_ = {x, y};
  // A moving caret stays on, as the system's does.
  RestartCaretBlink();
  InvalidateCaret();  // where it is now
  // The input method's window follows the caret only while it is composing: placing it costs a round
  // trip to the display on every caret move (a page down paid more for it than for its painting).
  if (composing_) PlaceImeWindow();
}

RECT EditorPane::CaretRect() const {
  return {caret_at_.x, caret_at_.y, caret_at_.x + caret_width_, caret_at_.y + caret_height_};
}

bool EditorPane::CaretDrawn() const {
  // Not drawn while the caret sits left of the text area or up in the ruler, which scrolling can
  // cause.
  return has_caret_ && caret_blink_on_ && caret_width_ > 0 && caret_at_.x >= TextLeft() && caret_at_.y >= TopMargin();
}

// Only the caret's cells are painted again, unless the whole view is waiting for its paint anyway.
void EditorPane::InvalidateCaret() {
  if (!hwnd() || repaint_pending_ || caret_width_ == 0) return;
  const RECT r = CaretRect();
  InvalidateRect(hwnd(), &r, FALSE);
}

void EditorPane::RestartCaretBlink() {
  caret_blink_on_ = true;
  const UINT blink = GetCaretBlinkTime();
  // A blink time of 0 or INFINITE means no blinking, so no timer is set and the caret stays on.
  if (blink != 0 && blink != INFINITE) SetTimer(hwnd(), kCaretBlinkTimer, blink, nullptr);
}

// The whole view is invalidated once until it is painted: a key that scrolls and moves the caret asks
// twice, and each ask is a round trip to the window system under some systems.
void EditorPane::Repaint() {
  if (!hwnd() || repaint_pending_) return;
  repaint_pending_ = true;
  InvalidateRect(hwnd(), nullptr, FALSE);
}

void EditorPane::Scroll(int bar, int request) {
  SCROLLINFO si{sizeof si};
  si.fMask = SIF_ALL;
  GetScrollInfo(bar == SB_VERT ? vbar_ : hbar_, SB_CTL, &si);
  long pos = si.nPos;
  const long page = static_cast<long>(si.nPage);
  switch (request) {
    case SB_LINEUP: pos -= 1; break;
    case SB_LINEDOWN: pos += 1; break;
    // A page step is one row less than the page, which keeps one row of overlap, and is at least
    // one row.
    case SB_PAGEUP: pos -= std::max(page - 1, 1L); break;
    case SB_PAGEDOWN: pos += std::max(page - 1, 1L); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = si.nTrackPos; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = si.nMax; break;
    default: return;
  }
  // The position is clamped to the last one that still fills the page, nMax - page + 1.
  pos = std::clamp(pos, 0L, std::max<long>(si.nMax - page + 1, 0));
  if (bar == SB_VERT)
    ScrollTo(static_cast<size_t>(pos), left_column_);
  else
    ScrollTo(top_row_, static_cast<size_t>(pos));
}

// ---- keyboard ----

void EditorPane::ProcessKey(UINT vk, UINT shift) {
  // Movement and edits go through the view; every case that does not return early finishes with
  // ScrollCaretIntoView.
  const bool extend = shift & kShift;
  const bool ctrl = shift & kCtrl;
  EditView& v = view_;
  switch (vk) {
    case VK_LEFT: ctrl ? v.MoveWordLeft(extend) : v.MoveLeft(extend); break;
    case VK_RIGHT: ctrl ? v.MoveWordRight(extend) : v.MoveRight(extend); break;
    case VK_UP:
      // Ctrl with an up or down arrow scrolls one row and leaves the caret where it is.
      if (ctrl) return ScrollTo(top_row_ > 0 ? top_row_ - 1 : 0, left_column_);
      v.MoveRows(-1, extend);
      break;
    case VK_DOWN:
      if (ctrl) return ScrollTo(top_row_ + 1, left_column_);
      v.MoveRows(1, extend);
      break;
    case VK_PRIOR:
      // Page keys scroll the view by a page first, then move the caret by the same count, so the
      // caret keeps its place on the screen.
      ScrollTo(top_row_ > VisibleRows() ? top_row_ - VisibleRows() : 0, left_column_);
      v.MoveRows(-static_cast<long>(VisibleRows()), extend);
      break;
    case VK_NEXT:
      ScrollTo(top_row_ + VisibleRows(), left_column_);
      v.MoveRows(static_cast<long>(VisibleRows()), extend);
      break;
    case VK_HOME: ctrl ? v.MoveDocumentStart(extend) : v.MoveRowStart(extend); break;
    case VK_END: ctrl ? v.MoveDocumentEnd(extend) : v.MoveRowEnd(extend); break;
    case VK_DELETE:
      // Shift+Delete cuts, Ctrl+Insert copies and Shift+Insert pastes, alongside the Ctrl letter
      // keys below.
      if (extend)
        owner_.CutToClipboard();
      else
        v.DeleteForward();
      break;
    case VK_INSERT:
      if (ctrl)
        owner_.CopyToClipboard();
      else if (extend)
        owner_.PasteFromClipboard();
      else
        owner_.SetOverwrite(!owner_.Overwrite());
      break;
    case 'C':
      // Copying changes neither the caret nor the text, so the view is not scrolled.
      if (ctrl) owner_.CopyToClipboard();
      return;
    case 'X':
      if (ctrl) owner_.CutToClipboard();
      break;
    case 'V':
      if (ctrl) owner_.PasteFromClipboard();
      break;
    case 'Z':
      // Ctrl+Shift+Z redoes and Ctrl+Z undoes.
      if (ctrl) extend ? v.Redo() : v.Undo();
      break;
    // Keys not listed here are left to WM_CHAR or to the caller's handler.
    default: return;
  }
  ScrollCaretIntoView();
}

void EditorPane::OnKeyDown(UINT vk) {
  const UINT shift = CurrentShiftState();
  // The owner's handler sees the key first; a true result ends its handling here.
  if (owner_.events.key_down && owner_.events.key_down(vk, shift)) return;
  ProcessKey(vk, shift);
}

void EditorPane::ProcessChar(wchar_t ch) {
  switch (ch) {
    // Backspace, Enter and Tab arrive as characters 8, 13 and 9.
    case 8: view_.Backspace(); break;
    case 13: view_.NewLine(); break;
    case 9: view_.TypeText("\t"); break;
    default: {
      if (ch < 0x20 || ch == 0x7F) return;  // other control characters come with Ctrl shortcuts
      std::wstring text(1, ch);
      // A high surrogate is held until its low half arrives, and the pair is then typed as one
      // character.
      if (IS_HIGH_SURROGATE(ch)) {
        high_surrogate_ = ch;
        return;
      }
      if (IS_LOW_SURROGATE(ch)) text = std::wstring{std::exchange(high_surrogate_, 0), ch};
      InsertTyped(text);
      return;
    }
  }
  // Reached only for the three control characters above; typed text scrolls in InsertTyped.
  ScrollCaretIntoView();
}

void EditorPane::InsertTyped(const std::wstring& text) {
  bool lossless = true;
  const std::string sjis = Utf8ToSjis(win::Utf8(text), &lossless);
  // A character Shift-JIS cannot hold is refused rather than stored as a question mark.
  if (!lossless) {
    MessageBeep(MB_OK);
    return;
  }
  // The view scrolls only when TypeText reports that it typed something.
  if (view_.TypeText(sjis)) ScrollCaretIntoView();
}

void EditorPane::OnChar(wchar_t ch) {
  if (owner_.events.key_press && owner_.events.key_press(ch)) return;
  ProcessChar(ch);
}

// ---- IME ----

void EditorPane::PlaceImeWindow() {
  // Places the IME's composition window at the caret and gives it the plain font.
  HIMC imc = ImmGetContext(hwnd());
  if (!imc) return;
  POINT caret{};
  GetCaretPos(&caret);
  COMPOSITIONFORM form{};
  form.dwStyle = CFS_POINT;
  form.ptCurrentPos = caret;
  ImmSetCompositionWindow(imc, &form);
  LOGFONTW lf{};
  if (GetObjectW(owner_.font_[0].get(), sizeof lf, &lf)) ImmSetCompositionFontW(imc, &lf);
  ImmReleaseContext(hwnd(), imc);
}

void EditorPane::OnImeComposition(LPARAM lparam) {
  // Only a finished result is taken here; a composition still in progress is left to the system.
  if (!(lparam & GCS_RESULTSTR)) return;
  HIMC imc = ImmGetContext(hwnd());
  if (!imc) return;
  // The first call gives the size in bytes and the second copies the text; a negative size leaves
  // the text empty.
  const LONG bytes = ImmGetCompositionStringW(imc, GCS_RESULTSTR, nullptr, 0);
  std::wstring text(static_cast<size_t>(std::max<LONG>(bytes, 0)) / sizeof(wchar_t), L'\0');
  if (bytes > 0) ImmGetCompositionStringW(imc, GCS_RESULTSTR, text.data(), static_cast<DWORD>(bytes));
  ImmReleaseContext(hwnd(), imc);
  // key_press sees only the first character of the result, and if it consumes that character the
  // whole result is dropped.
  if (!text.empty() && !(owner_.events.key_press && owner_.events.key_press(text[0]))) InsertTyped(text);
}

// ---- mouse ----

bool EditorPane::LinkAtPoint(int x, int y, std::string* link, bool* mail) const {
  // Finds a URL or mail address under the point and returns its text as UTF-8; false when neither
  // kind is highlighted or the point is outside the text.
  const HighlightRules& rules = owner_.highlighter_.rules();
  if (!rules.urls && !rules.mails) return false;
  size_t row = 0, column = 0;
  // Half a cell is taken off x to undo PointToScreenCell's rounding, so the cell under the pointer
  // is the one tested.
  if (x < TextLeft() || !PointToScreenCell(x - owner_.char_width_ / 2, y, &row, &column)) return false;
  const TextPos pos = view_.PosAtScreen(row, column);
  const std::string_view line = owner_.document_.Line(pos.row);
  Span span;
  if (pos.col >= line.size() || !LinkAt(line, pos.col, rules, &span)) return false;
  *link = SjisToUtf8(line.substr(span.begin, span.end - span.begin));
  *mail = span.kind == TokenKind::kMail;
  return true;
}

void EditorPane::OnMouseDown(int button, int x, int y, WPARAM keys) {
  // Any button makes this pane the active one and takes the focus before the caller's handler
  // runs.
  owner_.Activate(this);
  if (GetFocus() != hwnd()) ::SetFocus(hwnd());
  const UINT shift = CurrentShiftState();
  if (owner_.events.mouse_down) owner_.events.mouse_down(button, shift, x, y);
  if (button != 0) return;
  // Alt with the left button selects a box.
  if (shift & kAlt) view_.SetSelectionMode(SelectionMode::kBox);
  // With Shift held, the selection extends from where it was.
  view_.MoveTo(PosAtPoint(x, y), keys & MK_SHIFT);
  dragging_ = true;
  drag_moved_ = false;
  // Capture keeps mouse moves coming while the drag leaves the window.
  SetCapture(hwnd());
}

void EditorPane::OnMouseMove(int x, int y, WPARAM) {
  if (owner_.events.mouse_move) owner_.events.mouse_move(CurrentShiftState(), x, y);
  if (!dragging_) return;
  const RECT r = TextRect();
  // Dragging past an edge scrolls.
  if (y < TopMargin())
    Scroll(SB_VERT, SB_LINEUP);
  else if (y >= r.bottom)
    Scroll(SB_VERT, SB_LINEDOWN);
  // Scrolling left stops at column 0; each mouse move message scrolls at most one row and one
  // column.
  if (x < TextLeft() && left_column_ > 0)
    Scroll(SB_HORZ, SB_LINEUP);
  else if (x >= r.right)
    Scroll(SB_HORZ, SB_LINEDOWN);
  const TextPos pos = PosAtPoint(x, y);
  // drag_moved_ tells a click from a drag when the button is released.
  if (pos != view_.caret()) drag_moved_ = true;
  view_.MoveTo(pos, true);
}

void EditorPane::OnDoubleClick(int x, int y) {
  if (owner_.events.double_click && owner_.events.double_click()) return;
  // Without a consuming handler, the word under the pointer is selected.
  view_.SelectWordAt(PosAtPoint(x, y));
}

void EditorPane::OnWheel(int delta) {
  if (owner_.events.wheel && owner_.events.wheel(delta)) return;
  // Three rows per notch unless the system reports its own setting; one notch forward (delta 120
  // with three lines) scrolls 3 rows toward the top.
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  ScrollRows(-static_cast<long>(delta) * static_cast<long>(lines) / WHEEL_DELTA);
}

void EditorPane::ScrollRows(long delta) {
  // Scrolling above the first row stops at row 0; ScrollTo limits the other end.
  const long top = std::max<long>(static_cast<long>(top_row_) + delta, 0);
  ScrollTo(static_cast<size_t>(top), left_column_);
}

// Sets the hand cursor over a link and the I-beam over the text area; false leaves the cursor to
// default handling, as over the gutter or the ruler.
bool EditorPane::OnSetCursor() {
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(hwnd(), &p);
  std::string link;
  bool mail = false;
  if (LinkAtPoint(p.x, p.y, &link, &mail)) {
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return true;
  }
  const RECT r = TextRect();
  if (p.x >= TextLeft() && p.y >= TopMargin() && p.x < r.right && p.y < r.bottom) {
    SetCursor(LoadCursorW(nullptr, IDC_IBEAM));
    return true;
  }
  return false;
}

// The caret is moved once per message, however often the message moved it: under some systems each move
// of a shown caret draws at once.
LRESULT EditorPane::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  // The flag is copied so it outlives the pane if a handler destroys it; in that case nothing of
  // the pane is touched afterwards.
  const std::shared_ptr<bool> alive = alive_;  // a key may close the view it was typed into
  ++caret_batch_;
  const LRESULT result = HandleMessageBatched(message, wparam, lparam);
  if (!*alive) return result;
  if (--caret_batch_ == 0 && caret_dirty_) {
    caret_dirty_ = false;
    PlaceCaret();
  }
  return result;
}

LRESULT EditorPane::HandleMessageBatched(UINT message, WPARAM wparam, LPARAM lparam) {
  const int x = GET_X_LPARAM(lparam), y = GET_Y_LPARAM(lparam);
  switch (message) {
    case WM_PAINT: {
      repaint_pending_ = false;  // what is invalidated from here on asks for a paint of its own
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      Paint(dc, ps.rcPaint);
      EndPaint(hwnd(), &ps);
      return 0;
    }
    // Paint covers the whole area, so the background is never erased on its own.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
      PlaceScrollBars();
      UpdateScrollBars();
      UpdateCaret();
      return 0;
    case WM_SETFOCUS:
      owner_.Activate(this);
      has_caret_ = true;
      // An impossible position makes PlaceCaret treat the caret as moved and place it.
      caret_at_ = {-1, -1};
      UpdateCaret();
      if (owner_.events.enter) owner_.events.enter();
      return 0;
    case WM_KILLFOCUS:
      InvalidateCaret();  // the drawn caret goes with the focus
      has_caret_ = false;
      KillTimer(hwnd(), kCaretBlinkTimer);
      DestroyCaret();
      // Zero sizes make the next focus create the caret again; this comes after InvalidateCaret,
      // which does nothing for a zero-width caret.
      caret_width_ = caret_height_ = 0;
      caret_at_ = {-1, -1};
      return 0;
    // All keys, Tab and arrows included, come to the view rather than to dialog navigation.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_WANTTAB;
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wparam)); return 0;
    case WM_CHAR: OnChar(static_cast<wchar_t>(wparam)); return 0;
    case WM_IME_STARTCOMPOSITION:
      composing_ = true;
      PlaceImeWindow();
      // break passes the message on to default handling as well.
      break;
    case WM_IME_ENDCOMPOSITION: composing_ = false; break;
    case WM_IME_COMPOSITION:
      if (lparam & GCS_RESULTSTR) {
        OnImeComposition(lparam);
        return 0;  // taken here, so no WM_IME_CHAR repeats it
      }
      break;
    case WM_LBUTTONDOWN: OnMouseDown(0, x, y, wparam); return 0;
    case WM_RBUTTONDOWN: OnMouseDown(1, x, y, wparam); return 0;
    case WM_MBUTTONDOWN: OnMouseDown(2, x, y, wparam); return 0;
    case WM_MOUSEMOVE: OnMouseMove(x, y, wparam); return 0;
    case WM_LBUTTONUP: {
      // A release counts as a click only when the drag never changed the caret, and only such a
      // click opens a link.
      const bool was_click = dragging_ && !drag_moved_;
      dragging_ = false;
      ReleaseCapture();
      std::string link;
      bool mail = false;
      if (was_click && owner_.events.link_click && LinkAtPoint(x, y, &link, &mail))
        owner_.events.link_click(link, mail);
      return 0;
    }
    case WM_LBUTTONDBLCLK: OnDoubleClick(x, y); return 0;
    case WM_MOUSEWHEEL: OnWheel(GET_WHEEL_DELTA_WPARAM(wparam)); return 0;
    case WM_TIMER:
      if (wparam == kCaretBlinkTimer) {
        // Each blink tick flips the drawn caret and repaints only its cells.
        caret_blink_on_ = !caret_blink_on_;
        InvalidateCaret();
        return 0;
      }
      if (wparam != kScrollBarTimer) break;
      KillTimer(hwnd(), kScrollBarTimer);
      // Only a bar that changed is drawn again: drawing one costs dozens of round trips to the window
      // system under some systems.
      if (vbar_dirty_) InvalidateRect(vbar_, nullptr, FALSE);
      if (hbar_dirty_) InvalidateRect(hbar_, nullptr, FALSE);
      vbar_dirty_ = hbar_dirty_ = false;
      return 0;
    case WM_VSCROLL: Scroll(SB_VERT, LOWORD(wparam)); return 0;
    case WM_HSCROLL: Scroll(SB_HORZ, LOWORD(wparam)); return 0;
    case WM_SETCURSOR:
      // TRUE tells the system the cursor is set; otherwise the default handler sets one.
      if (LOWORD(lparam) == HTCLIENT && OnSetCursor()) return TRUE;
      break;
  }
  return Window::HandleMessage(message, wparam, lparam);
}

}  // namespace karvo::edit
