// The window of the text face (see text_face_window.h).
#include "karvo/viewer/win/text_face_window.h"

#include "karvo/viewer/viewer_texts.h"
#include "karvo/viewer/win/text_face_ids.h"
#include "platform/dpi_scale.h"
#include "platform/win/wide.h"
#include "platform/win/window_geometry.h"

namespace karvo {
namespace {

// The private message that drains the actions queued by Post. Each Post sends one such message,
// but the first to arrive runs every queued action, so the later messages find an empty queue and
// do nothing.
constexpr UINT kPostedMessage = WM_APP + 31;
// Timer id used by After. There is one id and one stored action, so calling SetTimer again with
// the same id restarts the timer, and the new action replaces the pending one.
constexpr UINT_PTR kDelayTimer = 1;
// Bar sizes at 96 DPI. Layout, Paint and BarHeight scale them with ScaleToDpi for the window's DPI
// before use.
constexpr int kBarHeight = 26;
constexpr int kButtonWidth = 58;
constexpr int kLabelWidth = 78;
constexpr COLORREF kLabelColor = RGB(0, 0, 128);

// A negative height asks CreateFontW for the character height rather than the cell height. The
// caller owns the returned handle; Create hands both fonts to the UniqueGdiObject members.
HFONT UiFont(int height, bool bold) {
  return CreateFontW(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                     L"MS UI Gothic");
}

}  // namespace

// The bar window starts at zero size and the first WM_SIZE lays it out. There is one push button
// per Button, with ids counting up from IDC_EDITBAR_FIRST, so WM_COMMAND can turn an id back into
// its index. The editing control comes next, and the window ends in viewing mode.
bool TextFaceWindow::Create(HWND parent, std::vector<Button> buttons) {
  buttons_ = std::move(buttons);
  CreateParams params;
  params.class_name = L"TKVTextFace";
  params.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  params.parent = parent;
  params.x = params.y = params.width = params.height = 0;
  params.background = nullptr;
  if (!Window::Create(params)) return false;
  const int dpi = WindowDpi(hwnd());
  // Both fonts are 12 units high at 96 DPI, scaled for the DPI the window has at creation.
  font_.reset(UiFont(ScaleToDpi(12, dpi), false));
  bold_font_.reset(UiFont(ScaleToDpi(12, dpi), true));
  for (size_t i = 0; i < buttons_.size(); ++i) {
    HWND button = CreateWindowExW(
        0, L"BUTTON", win::Wide(buttons_[i].caption).c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_FLAT, 0, 0, 0,
        0, hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_EDITBAR_FIRST + i)), nullptr, nullptr);
    // FALSE skips the redraw, since the buttons are still zero-sized at this point.
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    // button_windows_[i] belongs to buttons_[i]; SetMode and Layout rely on this order.
    button_windows_.push_back(button);
  }
  // The editing control is also created zero-sized; Layout places it under the bar.
  if (!editor_.Create(hwnd(), 0, 0, 0, 0)) return false;
  // Viewing mode at start disables every editing-only button.
  SetMode(false);
  return true;
}

int TextFaceWindow::BarHeight() const { return ScaleToDpi(kBarHeight, WindowDpi(hwnd())); }

// A button is enabled while editing, or at all times when it is not editing-only. The whole window
// is invalidated so that Paint redraws the label and shows or hides the hint.
void TextFaceWindow::SetMode(bool editing) {
  editing_ = editing;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    EnableWindow(button_windows_[i], editing || !buttons_[i].editing_only);
  }
  InvalidateRect(hwnd(), nullptr, TRUE);
}

// The action runs from the message loop, after the handler that called Post has returned.
void TextFaceWindow::Post(std::function<void()> action) {
  posted_.push_back(std::move(action));
  PostMessageW(hwnd(), kPostedMessage, 0, 0);
}

void TextFaceWindow::After(unsigned delay_ms, std::function<void()> action) {
  delayed_ = std::move(action);
  SetTimer(hwnd(), kDelayTimer, delay_ms, nullptr);
}

// Buttons start to the right of the label, 2 pixels from the top, 4 pixels shorter than the bar
// and 1 pixel apart. At 96 DPI the first button is at x 78 and the second at 137. The hint starts
// 8 scaled pixels after the last button. The editor fills the area below the bar, with its height
// clamped to 0 when the window is shorter than the bar.
void TextFaceWindow::Layout() {
  RECT client{};
  GetClientRect(hwnd(), &client);
  const int dpi = WindowDpi(hwnd());
  const int bar = BarHeight();
  label_width_ = ScaleToDpi(kLabelWidth, dpi);
  const int button_width = ScaleToDpi(kButtonWidth, dpi);
  int x = label_width_;
  for (HWND button : button_windows_) {
    SetWindowPos(button, nullptr, x, 2, button_width, bar - 4, SWP_NOZORDER | SWP_NOACTIVATE);
    x += button_width + 1;
  }
  hint_left_ = x + ScaleToDpi(8, dpi);
  editor_.Move(0, bar, client.right, std::max<int>(client.bottom - bar, 0));
}

// Only the bar strip is filled, because the editor child covers the rest. The label is drawn in
// the bold font and kLabelColor. The hint appears only while viewing and is cut with an ellipsis
// at the right edge.
void TextFaceWindow::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd(), &ps);
  RECT client{};
  GetClientRect(hwnd(), &client);
  RECT bar{0, 0, client.right, BarHeight()};
  FillRect(dc, &bar, GetSysColorBrush(COLOR_BTNFACE));
  SetBkMode(dc, TRANSPARENT);
  const std::wstring label = win::Wide(editing_ ? viewer_texts::kEditLabel : viewer_texts::kViewLabel);
  // The previous font is kept so that it can be selected back before EndPaint.
  HGDIOBJ old = SelectObject(dc, bold_font_.get());
  SetTextColor(dc, kLabelColor);
  RECT label_rect{4, 0, label_width_, bar.bottom};
  DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &label_rect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  if (!editing_) {
    SelectObject(dc, font_.get());
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const std::wstring hint = win::Wide(viewer_texts::kViewHint);
    RECT hint_rect{hint_left_, 0, client.right, bar.bottom};
    DrawTextW(dc, hint.c_str(), static_cast<int>(hint.size()), &hint_rect,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS);
  }
  SelectObject(dc, old);
  EndPaint(hwnd(), &ps);
}

LRESULT TextFaceWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE: Layout(); return 0;
    case WM_PAINT: Paint(); return 0;
    // The background is never erased here: Paint fills the bar itself and the editor covers
    // everything below it.
    case WM_ERASEBKGND: return 1;
    case WM_SETFOCUS:
      // Focus given to this window is passed on to the editor's view, once that exists.
      if (editor_.view_hwnd()) SetFocus(editor_.view_hwnd());
      return 0;
    case WM_COMMAND: {
      // An id below IDC_EDITBAR_FIRST gives a negative index. The range check therefore lets only
      // bar buttons through, and every other command goes to the base handler.
      const int index = LOWORD(wparam) - IDC_EDITBAR_FIRST;
      if (HIWORD(wparam) == BN_CLICKED && index >= 0 && index < static_cast<int>(buttons_.size())) {
        if (buttons_[index].run) buttons_[index].run();
        return 0;
      }
      break;
    }
    case WM_TIMER:
      if (wparam == kDelayTimer) {
        KillTimer(hwnd(), kDelayTimer);
        // The action is moved into a local before it runs, so an After call made inside it sets a
        // fresh action and timer. The action runs only if one was set.
        if (auto action = std::move(delayed_)) action();
        return 0;
      }
      break;
    case kPostedMessage: {
      // The queue is swapped out first, so actions that call Post while running are queued for
      // their own message rather than run in this pass.
      std::vector<std::function<void()>> actions;
      actions.swap(posted_);
      for (auto& action : actions) action();
      return 0;
    }
    default: break;
  }
  return Window::HandleMessage(message, wparam, lparam);
}

}  // namespace karvo
