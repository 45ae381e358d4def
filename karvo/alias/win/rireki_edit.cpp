// The log pane.
#include "karvo/alias/win/rireki_edit.h"

#include <commctrl.h>

#include "karvo/alias/log_pane_style.h"
#include "platform/text/codepage.h"
#include "platform/text/sjis_escape.h"

namespace karvo {

RirekiEdit::RirekiEdit() {
  // Every key down and key press is answered true, which is how typing into the log gets
  // swallowed.
  editor_.events.key_down = [](UINT, UINT) { return true; };
  editor_.events.key_press = [](wchar_t) { return true; };
}

RirekiEdit::~RirekiEdit() {
  // If the view window still exists when the object dies, the click hook is removed so ViewProc
  // never runs with a dangling `this`.
  if (HWND view = editor_.view_hwnd()) RemoveWindowSubclass(view, ViewProc, kClickSubclass);
}

bool RirekiEdit::Create(HWND parent, int x, int y, int width, int height, int id) {
  if (!editor_.Create(parent, x, y, width, height, id)) return false;
  // Only a vertical scroll bar.
  editor_.SetScrollBars(false, true);
  editor_.SetReadOnly(true);
  // A click is a button released over the view, after the control has placed its caret.
  SetWindowSubclass(editor_.view_hwnd(), ViewProc, kClickSubclass, reinterpret_cast<DWORD_PTR>(this));
  // Default colours until ApplyColors is called with the user's settings.
  ApplyColors(ColorSettings{});
  return true;
}

void RirekiEdit::ApplyColors(const ColorSettings& colors) { editor_.SetViewSettings(LogPaneViewSettings(colors)); }

// Text is stored as escaped Shift-JIS; Line converts it back to UTF-8.
void RirekiEdit::LogAdd(std::string_view text) { editor_.Lines().Add(Utf8ToSjisEscaped(text)); }

void RirekiEdit::LogAddLines(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  std::string joined;
  for (const std::string& line : lines) {
    // "\r\n" goes between the lines but not after the last, so a single Add takes them all.
    if (!joined.empty()) joined += "\r\n";
    joined += Utf8ToSjisEscaped(line);
  }
  editor_.Lines().Add(joined);
}

void RirekiEdit::LogReplaceLast(std::string_view text) {
  edit::EditorLines& lines = editor_.Lines();
  // An empty log gets the text as its first line instead of a replacement.
  if (lines.Count() == 0) {
    lines.Add(Utf8ToSjisEscaped(text));
  } else {
    lines.Put(lines.Count() - 1, Utf8ToSjisEscaped(text));
  }
}

std::string RirekiEdit::Line(size_t index) {
  edit::EditorLines& lines = editor_.Lines();
  // An index past the end gives an empty string rather than failing.
  return index < lines.Count() ? SjisToUtf8(lines.Get(index)) : std::string();
}

size_t RirekiEdit::LineCount() { return editor_.Lines().Count(); }

std::string RirekiEdit::LastLine() {
  const size_t count = LineCount();
  return count == 0 ? std::string() : Line(count - 1);
}

void RirekiEdit::LogScrollEnd() {
  const size_t count = LineCount();
  editor_.SetCaret(count == 0 ? 0 : count - 1, 0);
  editor_.ScrollCaretIntoView();
  if (HWND view = editor_.view_hwnd()) UpdateWindow(view);
  ReturnFocus();
}

LRESULT CALLBACK RirekiEdit::ViewProc(HWND view, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data) {
  // The hook removes itself on WM_NCDESTROY and still passes the message on.
  if (message == WM_NCDESTROY) RemoveWindowSubclass(view, ViewProc, kClickSubclass);
  const LRESULT result = DefSubclassProc(view, message, wparam, lparam);
  // The scroll runs after the default handling, so the caret the click placed is moved to the end
  // of the log.
  if (message == WM_LBUTTONUP) reinterpret_cast<RirekiEdit*>(data)->LogScrollEnd();
  return result;
}

void RirekiEdit::ReturnFocus() {
  // A set `return_focus` replaces the default behaviour entirely.
  if (return_focus) {
    return_focus();
    return;
  }
  // Only when the log holds the focus: a writer must not pull it out of a dialog that is open.
  HWND focus = GetFocus();
  if (focus && hwnd() && (focus == hwnd() || IsChild(hwnd(), focus))) SetFocus(GetAncestor(hwnd(), GA_ROOT));
}

}  // namespace karvo
