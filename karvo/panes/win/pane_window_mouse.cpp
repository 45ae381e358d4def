// The pane window's mouse: presses, drag-marking with its auto-scroll timer, the release, the double
// click, entering and leaving, and the wheel on the pane under the mouse (see pane_window.h).
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

#include "karvo/panes/win/pane_window.h"

namespace karvo {
namespace {

// The line area's only timer id; WM_TIMER messages carrying any other id are ignored in
// OnLinesMouse.
constexpr UINT_PTR kAutoScrollTimer = 1;
// SetTimer raises periods below its minimum to that minimum, so the auto-scroll ticks as fast as
// the system allows.
constexpr UINT kAutoScrollMs = 1;
// Lines per wheel message, whatever the delta's size: a negative delta scrolls down, a positive
// one up.
constexpr int kWheelLines = 5;

}  // namespace

LRESULT PaneWindow::Lines::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      RECT client{};
      GetClientRect(hwnd(), &client);
      // Drawn into a memory bitmap first so that a repaint does not flicker.
      HDC memory = CreateCompatibleDC(dc);
      // At least 1×1, so a pane squeezed to zero height or width still gets a bitmap to draw into.
      HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max(1L, client.right), std::max(1L, client.bottom));
      const HGDIOBJ old = SelectObject(memory, bitmap);
      owner_.PaintLines(memory, client.right, client.bottom);
      BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
      // The old object goes back into the memory DC before the bitmap is deleted, since GDI cannot
      // delete a bitmap still selected into a DC.
      SelectObject(memory, old);
      DeleteObject(bitmap);
      DeleteDC(memory);
      EndPaint(hwnd(), &ps);
      return 0;
    }
    // Reports the background as erased: the copy from the memory bitmap covers the whole client
    // area anyway.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_MOUSELEAVE:
    case WM_CAPTURECHANGED:
    case WM_TIMER: owner_.OnLinesMouse(message, wparam, lparam); return 0;
    case WM_MOUSEWHEEL:
      // False means no pane of this process is under the pointer; the message then goes to default
      // handling.
      if (owner_.OnWheel(wparam)) return 0;
      break;
    default: break;
  }
  return Window::HandleMessage(message, wparam, lparam);
}

void PaneWindow::OnLinesMouse(UINT message, WPARAM wparam, LPARAM lparam) {
  const int x = GET_X_LPARAM(lparam);
  const int y = GET_Y_LPARAM(lparam);
  RECT area{};
  GetClientRect(lines_.hwnd(), &area);
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // A press in the inactive pane leaves the model alone, but on_press_ still runs below.
      if (pane_.Active) {
        const bool left = message != WM_RBUTTONDOWN;
        // Only the left button captures, so drag-marking and drag-out keep getting moves from
        // outside the area.
        if (left) SetCapture(lines_.hwnd());
        MousePress press{x, y, left ? MouseButton::Left : MouseButton::Right, (wparam & MK_SHIFT) != 0,
                         (wparam & MK_CONTROL) != 0};
        // A true result means drag-marking began; the timer drives its auto-scroll until release
        // or loss of capture.
        if (mouse_.Press(press)) SetTimer(lines_.hwnd(), kAutoScrollTimer, kAutoScrollMs, nullptr);
        // Only a plain left press that did not start drag-marking may become a drag-out; a double
        // click never does.
        button_down_ = message == WM_LBUTTONDOWN && !mouse_.DragMarking();
        down_at_ = {x, y};
        Paint();
        if (message == WM_LBUTTONDBLCLK) {
          mouse_.DoubleClick();
          if (on_double_click_ && pane_.Count() > 0) on_double_click_();
        }
      }
      if (on_press_) on_press_();
      return;
    }
    case WM_MOUSEMOVE:
      // TME_LEAVE yields a single WM_MOUSELEAVE, which clears inner_, so tracking is re-armed on
      // the first move after each leave.
      if (!inner_) {
        inner_ = true;
        TrackMouseLeave();
        if (pane_.Events()) pane_.Events()->OnMouseEnter(pane_);
      }
      if (mouse_.DragMarking()) {
        mouse_.Move(y, area.bottom);
        Paint();
      } else if (button_down_ && (wparam & MK_LBUTTON) &&
                 (std::abs(x - down_at_.x) > GetSystemMetrics(SM_CXDRAG) ||
                  std::abs(y - down_at_.y) > GetSystemMetrics(SM_CYDRAG))) {
        // The drag starts only past the system drag distance on either axis, e.g. 5 pixels across
        // when SM_CXDRAG is 4.
        StartDragOut();
      }
      return;
    case WM_LBUTTONUP: {
      button_down_ = false;
      KillTimer(lines_.hwnd(), kAutoScrollTimer);
      // Capture is released only if the line area still holds it.
      if (GetCapture() == lines_.hwnd()) ReleaseCapture();
      mouse_.Release();
      Paint();
      return;
    }
    // Losing capture stops the auto-scroll; the drag-marking state in mouse_ is left as it is.
    case WM_CAPTURECHANGED: KillTimer(lines_.hwnd(), kAutoScrollTimer); return;
    case WM_MOUSELEAVE:
      inner_ = false;
      if (pane_.Events()) pane_.Events()->OnMouseExit(pane_);
      return;
    case WM_TIMER:
      if (wparam == kAutoScrollTimer) OnAutoScrollTimer();
      return;
    default: return;
  }
}

void PaneWindow::StartDragOut() {
  // Cleared first, so later moves cannot start a second drag-out.
  button_down_ = false;
  KillTimer(lines_.hwnd(), kAutoScrollTimer);
  mouse_.DragStarted();
  // The drag loop tracks the mouse itself.
  if (GetCapture() == lines_.hwnd()) ReleaseCapture();
  if (on_drag_out_) on_drag_out_();
  Paint();
}

void PaneWindow::OnAutoScrollTimer() {
  POINT at{};
  // A timer message carries no pointer position, so the current one is read and made relative to
  // the line area.
  GetCursorPos(&at);
  ScreenToClient(lines_.hwnd(), &at);
  RECT area{};
  GetClientRect(lines_.hwnd(), &area);
  // At most one line per tick, in the direction Tick chooses from the pointer's height.
  switch (mouse_.Tick(at.y, area.bottom)) {
    case AutoScrollStep::Down: ScrollOneLine(+1); break;
    case AutoScrollStep::Up: ScrollOneLine(-1); break;
    case AutoScrollStep::None: break;
  }
}

void PaneWindow::TrackMouseLeave() {
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, lines_.hwnd(), 0};
  TrackMouseEvent(&track);
}

// The wheel scrolls the pane under the mouse, whichever pane has the focus.
bool PaneWindow::OnWheel(WPARAM wparam) {
  POINT at{};
  GetCursorPos(&at);
  // Climbs from the window under the pointer through its parents, so the line area, header or
  // scroll bars all lead to the pane window.
  for (HWND window = WindowFromPoint(at); window; window = GetParent(window)) {
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    if (std::wstring_view(name) != kClassName) continue;
    // Another program's pane (a second copy) is not ours to scroll.
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId()) return false;
    // The pointer kept in the window's user data is read as a win::Window, and dynamic_cast checks
    // that it is a PaneWindow.
    auto* pane = dynamic_cast<PaneWindow*>(reinterpret_cast<win::Window*>(GetWindowLongPtrW(window, GWLP_USERDATA)));
    if (!pane) return false;
    const int delta = GET_WHEEL_DELTA_WPARAM(wparam);
    const int cursor = pane->Pane().Cursor;
    pane->Pane().ScrollLines(delta < 0 ? kWheelLines : -kWheelLines);
    // The callback runs only when the scroll moved the cursor.
    if (pane->Pane().Cursor != cursor && pane->on_wheel_cursor_) pane->on_wheel_cursor_();
    return true;
  }
  return false;
}

}  // namespace karvo
