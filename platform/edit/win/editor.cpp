// The editing control: shared state, settings, the public operations and the split (see editor.h).
#include "platform/edit/win/editor.h"

#include <algorithm>
#include <new>

#include "platform/dpi_scale.h"
#include "platform/edit/sjis_chars.h"
#include "platform/edit/win/clipboard.h"
#include "platform/edit/win/editor_pane.h"
#include "platform/file_system.h"
#include "platform/text/codepage.h"
#include "platform/win/wide.h"
#include "platform/win/window_geometry.h"

namespace karvo::edit {

// One read of the whole keyboard: each key asked on its own is a round trip to the window system under
// some systems, and every key press asks for all three.
UINT CurrentShiftState() {
  BYTE keys[256]{};
  // When the read fails, no key counts as held. A key is down when the high bit of its entry is
  // set.
  if (!GetKeyboardState(keys)) return 0;
  UINT shift = 0;
  if (keys[VK_SHIFT] & 0x80) shift |= kShift;
  if (keys[VK_MENU] & 0x80) shift |= kAlt;
  if (keys[VK_CONTROL] & 0x80) shift |= kCtrl;
  return shift;
}

TEditor::TEditor() : highlighter_(document_), lines_(*this) {
  // Every document change, whichever view made it, reaches OnDocumentChange through this listener.
  listener_ = document_.AddListener([this](const LineChange& change) { OnDocumentChange(change); });
  highlighter_.SetRules(prop_.Rules());
  // The first view exists from the start, so every operation works before the window is created.
  panes_.push_back(std::make_unique<EditorPane>(*this));
  ApplyToView(panes_[0]->view());
}

TEditor::~TEditor() {
  // The panes, each built on a reference to this editor, go before the editor's window is
  // destroyed and before the listener is removed.
  panes_.clear();
  Destroy();
  document_.RemoveListener(listener_);
}

bool TEditor::Create(HWND parent, int x, int y, int width, int height, int id) {
  CreateParams params;
  params.class_name = L"KarvoEditor";
  params.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
  params.x = x;
  params.y = y;
  params.width = width;
  params.height = height;
  params.parent = parent;
  params.menu_or_id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
  params.background = nullptr;
  if (!Window::Create(params)) return false;
  // The fonts need the window, because their size comes from its DPI. SetSplit(false) then creates
  // the first pane's window and lays it out.
  CreateFonts();
  SetSplit(false);
  return true;
}

// This is null until Create has made the first pane's window.
HWND TEditor::view_hwnd() const { return active().hwnd(); }

void TEditor::SetFocus() {
  if (HWND view = view_hwnd()) ::SetFocus(view);
}

void TEditor::Move(int x, int y, int width, int height) { MoveWindow(hwnd(), x, y, width, height, TRUE); }

// Sent to child windows after their top-level window moved to a monitor of another DPI.
constexpr UINT kDpiChangedAfterParent = 0x02E3;

LRESULT TEditor::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE: Layout(); return 0;
    case WM_SETFOCUS: SetFocus(); return 0;
    // Claiming the erase avoids a flash under the panes; WM_PAINT fills only the gap between them.
    case WM_ERASEBKGND: return 1;
    case kDpiChangedAfterParent:
      CreateFonts();
      for (auto& pane : panes_) ApplyToView(pane->view());
      RefreshAll();
      return 0;
    // The whole text, as an edit control answers: for accessibility tools and test probes.
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(win::Wide(SjisToUtf8(Lines().Text())).size());
    case WM_GETTEXT: {
      if (wparam == 0) return 0;
      const std::wstring text = win::Wide(SjisToUtf8(Lines().Text()));
      // wparam is the buffer size including the terminator. With 10 units of text and wparam 5,
      // four units are copied and 4 is returned.
      const size_t count = std::min(text.size(), static_cast<size_t>(wparam) - 1);
      auto* buffer = reinterpret_cast<wchar_t*>(lparam);
      std::copy_n(text.data(), count, buffer);
      buffer[count] = L'\0';
      return static_cast<LRESULT>(count);
    }
    case WM_PAINT: {  // the gap between split views
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
      EndPaint(hwnd(), &ps);
      return 0;
    }
  }
  return Window::HandleMessage(message, wparam, lparam);
}

void TEditor::Layout() {
  if (!hwnd() || panes_.empty()) return;
  RECT r;
  GetClientRect(hwnd(), &r);
  const int width = r.right, height = r.bottom;
  if (panes_.size() == 1) {
    MoveWindow(panes_[0]->hwnd(), 0, 0, width, height, TRUE);
  } else {
    // The second view takes the upper half, above a small gap.
    constexpr int kGap = 4;
    // With a height of 100, the upper view gets 48 rows of pixels, the gap 4, and the lower view
    // starts at 52 and gets 48. With an odd height the extra pixel goes to the lower view.
    const int upper = (height - kGap) / 2;
    MoveWindow(panes_[1]->hwnd(), 0, 0, width, upper, TRUE);
    MoveWindow(panes_[0]->hwnd(), 0, upper + kGap, width, height - upper - kGap, TRUE);
  }
  for (auto& pane : panes_) pane->UpdateScrollBars();
}

void TEditor::CreateFonts() {
  const std::wstring face = win::Wide(prop_.font_name);
  // Bit 0 of i makes the font bold and bit 1 makes it underlined, so font_[3] is both.
  for (int i = 0; i < 4; ++i) {
    LOGFONTW lf{};
    lf.lfHeight = -ScaleToDpi(std::max(prop_.font_height, 6), WindowDpi(hwnd()));  // the height is at 96 DPI
    lf.lfWeight = (i & 1) ? FW_BOLD : FW_NORMAL;
    lf.lfUnderline = (i & 2) ? TRUE : FALSE;
    lf.lfCharSet = static_cast<BYTE>(prop_.font_charset);
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    font_[i].reset(CreateFontIndirectW(&lf));
  }
  HDC dc = GetDC(nullptr);
  // The line height and the character width are measured from the plain font on the screen DC,
  // with the width taken from "M" and each kept at 1 or more.
  HGDIOBJ old = SelectObject(dc, font_[0].get());
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SIZE size{};
  GetTextExtentPoint32W(dc, L"M", 1, &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  char_width_ = std::max<int>(size.cx, 1);
  line_height_ = std::max<int>(tm.tmHeight + prop_.line_spacing, 1);
}

void TEditor::ApplyToView(EditView& v) {
  // Each pane's view takes its settings from the editor here, so a new pane matches the existing
  // ones.
  v.read_only = read_only_;
  v.overwrite = overwrite_;
  v.SetWrap(prop_.Wrap());
}

void TEditor::SetViewSettings(const TEditorProp& prop) {
  prop_ = prop;
  highlighter_.SetRules(prop_.Rules());
  // Before Create there is no window to take a DPI from, and Create makes the fonts then.
  if (hwnd()) CreateFonts();
  for (auto& pane : panes_) ApplyToView(pane->view());
  RefreshAll();
}

void TEditor::RefreshAll() {
  for (auto& pane : panes_) {
    pane->UpdateScrollBars();
    pane->UpdateCaret();
    pane->Repaint();
  }
}

void TEditor::SetSplit(bool split) {
  if (!hwnd()) return;
  // The first pane's window is created only here, on the first call after Create.
  if (!panes_[0]->hwnd()) panes_[0]->Create(hwnd());
  if (split && panes_.size() == 1) {
    panes_.push_back(std::make_unique<EditorPane>(*this));
    EditorPane& second = *panes_[1];
    ApplyToView(second.view());
    second.Create(hwnd());
    // The new view opens at the caret of the first one.
    second.view().MoveTo(panes_[0]->view().caret());
    // The new view becomes the active one, as if the user had clicked it.
    const bool had_focus = GetFocus() == panes_[0]->hwnd();
    active_ = 1;
    if (had_focus) SetFocus();
  } else if (!split && panes_.size() == 2) {
    const bool had_focus = GetFocus() == panes_[1]->hwnd();
    // Unsplitting always drops the upper view, whichever one is active, and active_ returns to 0
    // so it never names the removed pane.
    panes_.pop_back();
    active_ = 0;
    if (had_focus) SetFocus();
  }
  Layout();
  for (auto& pane : panes_) pane->ScrollCaretIntoView();
}

void TEditor::SetScrollBars(bool horizontal, bool vertical) {
  horizontal_bar_ = horizontal;
  vertical_bar_ = vertical;
  for (auto& pane : panes_) pane->ApplyScrollBarChoice();
}

void TEditor::Activate(const EditorPane* pane) {
  for (size_t i = 0; i < panes_.size(); ++i)
    if (panes_[i].get() == pane) active_ = i;
}

EditView& TEditor::view() { return active().view(); }
const EditView& TEditor::view() const { return active().view(); }

void TEditor::OnDocumentChange(const LineChange&) {
  // An edit can move the text under a drawn hit, so the drawn hit is dropped. Every pane is
  // repainted because all views show the one document.
  drawn_hit_.reset();
  for (auto& pane : panes_) {
    pane->UpdateScrollBars();
    pane->Repaint();
  }
  if (events.change) events.change();
}

void TEditor::SetReadOnly(bool value) {
  read_only_ = value;
  for (auto& pane : panes_) pane->view().read_only = value;
}

void TEditor::SetOverwrite(bool value) {
  overwrite_ = value;
  for (auto& pane : panes_) {
    pane->view().overwrite = value;
    pane->UpdateCaret();
  }
}

SelectionMode TEditor::GetSelectionMode() const { return view().selection_mode(); }

void TEditor::SetSelectionMode(SelectionMode mode) {
  view().SetSelectionMode(mode);
  active().Repaint();
}

size_t TEditor::Row() const { return view().caret().row; }
size_t TEditor::Col() const { return view().caret().col; }

void TEditor::SetCaret(size_t row, size_t col) {
  view().MoveTo({row, col});
  ScrollCaretIntoView();
}

void TEditor::MoveCaretToDocumentEnd() {
  view().MoveDocumentEnd(false);
  ScrollCaretIntoView();
}

size_t TEditor::ScreenRowCount() const { return view().rows().RowCount(); }
size_t TEditor::CaretScreenRow() const { return view().CaretRow(); }
size_t TEditor::CaretScreenColumn() const { return view().CaretColumn(); }

void TEditor::ScrollRows(long delta) {
  if (!panes_.empty()) active().ScrollRows(delta);
}

TextPos TEditor::ScreenRowToLine(size_t screen_row) const {
  // With wrapping, a screen row is a piece of a line, and this gives that piece's line and first
  // byte.
  const RowSpan span = view().rows().Row(screen_row);
  return {span.line, span.begin};
}

void TEditor::ScrollCaretIntoView() {
  if (!panes_.empty()) active().ScrollCaretIntoView();
}

bool TEditor::Undo() {
  const bool done = view().Undo();
  ScrollCaretIntoView();
  return done;
}

bool TEditor::Redo() {
  const bool done = view().Redo();
  ScrollCaretIntoView();
  return done;
}

void TEditor::CopyToClipboard() {
  if (!view().HasSelection()) return;
  // The box flag travels with the text, so a paste elsewhere in the editor can restore the box.
  PutClipboardText(hwnd(), view().SelectedText(), view().selection_mode() == SelectionMode::kBox);
}

void TEditor::CutToClipboard() {
  // Read-only blocks a cut but not a copy. The copy comes first so the text is taken before it is
  // deleted.
  if (read_only_ || !view().HasSelection()) return;
  CopyToClipboard();
  view().DeleteSelection();
  ScrollCaretIntoView();
}

void TEditor::PasteFromClipboard() {
  if (read_only_) return;
  bool box = false;
  const std::optional<std::string> text = GetClipboardText(hwnd(), &box);
  if (!text) return;
  // A box from the clipboard pastes as a box; otherwise the current selection mode decides.
  if (box) view().SetSelectionMode(SelectionMode::kBox);
  view().Paste(*text);
  ScrollCaretIntoView();
}

void TEditor::SelectAll() {
  view().SelectAll();
  active().Repaint();
}

std::string TEditor::SelText() const { return view().SelectedText(); }
bool TEditor::HasSelection() const { return view().HasSelection(); }

void TEditor::Select(TextPos from, TextPos to) {
  view().Select(from, to);
  ScrollCaretIntoView();
}

std::string TEditor::WordAtCaret() const {
  const TextPos caret = view().caret();
  const std::string_view line = document_.Line(caret.row);
  if (line.empty()) return {};
  // With the caret at or past the line end, the character before it is taken.
  size_t at = caret.col < line.size() ? caret.col : PrevCharStart(line, caret.col);
  const CharClass kind = ClassOf(line, at);
  // A word grows both ways while the class stays the same. For "foo bar" with the caret at 7, at
  // is 6 and the result is "bar". Katakana and other double-byte characters are different classes,
  // so a run of one stops at the other.
  if (kind == CharClass::kBlank || kind == CharClass::kSymbol) return {};
  size_t begin = at, end = NextCharStart(line, at);
  while (begin > 0 && ClassOf(line, PrevCharStart(line, begin)) == kind) begin = PrevCharStart(line, begin);
  while (end < line.size() && ClassOf(line, end) == kind) end = NextCharStart(line, end);
  return std::string(line.substr(begin, end - begin));
}

bool TEditor::Find(std::string_view pattern, uint32_t flags) {
  EditView& v = view();
  const bool down = flags & kSearchDown;
  // Searching down from the selection's end and up from its start keeps the current hit from being
  // found again.
  TextPos from = down ? v.SelectionEnd() : v.SelectionStart();
  const std::optional<SearchHit> hit = FindText(document_, pattern, flags, from);
  if (!hit) return false;
  drawn_hit_.reset();
  v.SetSelectionMode(SelectionMode::kNormal);
  if (prop_.hit_style == HitStyle::kSelect) {
    v.Select(hit->from, hit->to);
  } else {
    if (prop_.hit_style == HitStyle::kDraw) drawn_hit_ = hit;
    // The caret goes to the far side of the hit in the search direction, so the next search with
    // no selection moves past it.
    v.MoveTo(down ? hit->to : hit->from);
  }
  ScrollCaretIntoView();
  for (auto& pane : panes_) pane->Repaint();
  return true;
}

bool TEditor::ReplaceSelection(std::string_view sjis) {
  EditView& v = view();
  // With no selection, a drawn hit is selected so the replace acts on it. Any edit clears
  // drawn_hit_, so it never points at changed text.
  if (!v.HasSelection() && drawn_hit_) v.Select(drawn_hit_->from, drawn_hit_->to);
  const bool done = v.ReplaceSelection(sjis);
  ScrollCaretIntoView();
  return done;
}

size_t TEditor::ReplaceAll(std::string_view pattern, std::string_view replacement, uint32_t flags) {
  const size_t count = view().ReplaceAll(pattern, replacement, flags);
  ScrollCaretIntoView();
  return count;
}

std::vector<StyledSpan> TEditor::LineStyles(size_t line) {
  std::vector<StyledSpan> out;
  if (line >= document_.LineCount()) return out;
  const std::string_view text = document_.Line(line);
  for (const Span& span : highlighter_.Spans(line))
    out.push_back({std::string(text.substr(span.begin, span.end - span.begin)), StyleOf(span, prop_)});
  return out;
}

void TEditor::ProcessKey(UINT vk, UINT shift) {
  if (!panes_.empty()) active().ProcessKey(vk, shift);
}

void TEditor::ProcessChar(wchar_t ch) {
  if (!panes_.empty()) active().ProcessChar(ch);
}

void TEditor::InsertText(std::string_view sjis) {
  if (view().TypeText(sjis)) ScrollCaretIntoView();
}

// ---- Lines ----

size_t EditorLines::Count() const {
  const Document& d = editor_.document_;
  // An empty document still has one empty line, so Count is 0 for it, and 2 for "a\r\nb\r\n".
  const size_t n = d.LineCount();
  // The empty piece after a final line end is not a line of its own.
  return (d.Line(n - 1).empty()) ? n - 1 : n;
}

std::string EditorLines::Get(size_t i) const {
  // This goes by LineCount, so the empty piece after a final line end reads as "" and is not out
  // of range.
  return i < editor_.document_.LineCount() ? std::string(editor_.document_.Line(i)) : std::string();
}

void EditorLines::Put(size_t i, std::string_view sjis) {
  Document& d = editor_.document_;
  if (i >= Count()) return Add(sjis);
  // The group makes the erase and the insert one step of the document.
  d.BeginGroup();
  d.Erase({i, 0}, {i, d.Line(i).size()});
  d.Insert({i, 0}, sjis);
  d.EndGroup();
}

void EditorLines::Add(std::string_view sjis) { Insert(Count(), sjis); }

void EditorLines::Insert(size_t i, std::string_view sjis) {
  Document& d = editor_.document_;
  const size_t count = Count();
  i = std::min(i, count);
  std::string text(sjis);
  // Inserting before an existing line, or after a text that ends with a line end, only needs a
  // line end after the new text.
  if (i < count || d.Line(d.LineCount() - 1).empty()) {
    d.Insert({i, 0}, text + "\r\n");
  } else {  // after a last line without a line end
    // The last line has no line end, so one is added before the new line. "a" with Add("b")
    // becomes "a\r\nb\r\n".
    d.Insert(d.End(), "\r\n" + text + "\r\n");
  }
}

void EditorLines::Delete(size_t i) {
  Document& d = editor_.document_;
  if (i >= Count()) return;
  // With a line after it, the line is erased together with its own line end.
  if (i + 1 < d.LineCount())
    d.Erase({i, 0}, {i + 1, 0});
  else if (i > 0)
    d.Erase({i - 1, d.Line(i - 1).size()}, {i, d.Line(i).size()});
  else
    d.Erase({0, 0}, d.End());
}

void EditorLines::Clear() { SetText({}); }

std::string EditorLines::Text() const { return editor_.document_.Save(); }

void EditorLines::SetText(std::string bytes) { SetText(std::move(bytes), {}); }

void EditorLines::SetText(std::string bytes, TextLines::Index lines) {
  editor_.drawn_hit_.reset();
  editor_.document_.Load(std::move(bytes), std::move(lines));
  // Old positions may not exist in the new text, so every pane's caret returns to the start.
  for (auto& pane : editor_.panes_) pane->view().MoveTo({0, 0});
  editor_.RefreshAll();
}

bool EditorLines::LoadFromFile(const std::string& path, bool stop_at_eof_mark) {
  const win::UniqueFile file(CreateFileW(win::WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return false;
  LARGE_INTEGER size{};
  // Sizes over SIZE_MAX / 2 are refused before any memory is reserved.
  if (!GetFileSizeEx(file.get(), &size) || static_cast<unsigned long long>(size.QuadPart) > SIZE_MAX / 2) return false;
  // Out of memory (a huge file in the 32-bit build) reads as a file that cannot be loaded.
  try {
    return LoadOpenFile(file.get(), static_cast<size_t>(size.QuadPart), stop_at_eof_mark);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool EditorLines::LoadOpenFile(HANDLE file, size_t size, bool stop_at_eof_mark) {
  std::string bytes;
  bytes.resize(size);
  size_t done = 0;
  while (done < bytes.size()) {
    // ReadFile takes a DWORD count, so at most 64 MiB is read per call.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 64u << 20));
    DWORD read = 0;
    if (!ReadFile(file, bytes.data() + done, chunk, &read, nullptr)) return false;
    // A file that grew shorter since its size was read stops here, and the resize below trims the
    // unread part.
    if (read == 0) break;
    done += read;
  }
  bytes.resize(done);
  if (stop_at_eof_mark) {
    // Everything from the first 0x1A byte on is dropped.
    const size_t mark = bytes.find('\x1A');
    if (mark != std::string::npos) bytes.resize(mark);
  }
  SetText(std::move(bytes));
  return true;
}

bool EditorLines::SaveToFile(const std::string& path) const {
  try {
    // The whole text is built in memory before it is written, so running out of memory fails
    // before the file is touched.
    return SystemFileSystem().WriteFileAtomic(path, editor_.document_.Save());
  } catch (const std::bad_alloc&) {
    return false;  // the text stays as it is, still modified
  }
}

}  // namespace karvo::edit
