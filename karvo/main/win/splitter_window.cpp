// A splitter between two areas of the main window (see splitter_window.h).
#include "karvo/main/win/splitter_window.h"

namespace karvo {

// The class name depends on the direction; the splitter starts at 0,0 with zero size, so it takes
// no space until it is moved and sized.
bool SplitterWindow::Create(HWND parent, Direction direction) {
  direction_ = direction;
  CreateParams params;
  params.class_name = direction == Direction::Vertical ? L"TKVSplitterV" : L"TKVSplitterH";
  params.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  params.parent = parent;
  params.x = params.y = params.width = params.height = 0;
  return Window::Create(params);
}

// The offset is taken in screen coordinates from the press point: a vertical splitter pressed at x
// = 300 with the cursor now at x = 320 reports +20.
int SplitterWindow::CursorOffset() const {
  POINT now;
  GetCursorPos(&now);
  return direction_ == Direction::Vertical ? now.x - press_.x : now.y - press_.y;
}

LRESULT SplitterWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SETCURSOR:
      SetCursor(LoadCursorW(nullptr, direction_ == Direction::Vertical ? IDC_SIZEWE : IDC_SIZENS));
      return TRUE;
    case WM_LBUTTONDOWN:
      // Capture keeps mouse moves coming while the cursor leaves the thin splitter during a drag.
      GetCursorPos(&press_);
      dragging_ = true;
      SetCapture(hwnd());
      if (on_begin_) on_begin_();
      return 0;
    case WM_MOUSEMOVE:
      if (dragging_ && on_drag_) on_drag_(CursorOffset());
      return 0;
    case WM_LBUTTONUP:
    // A lost capture also ends the drag; ReleaseCapture is called only on button-up, since the
    // capture is already gone otherwise, and the WM_CAPTURECHANGED it causes finds `dragging_`
    // already false.
    case WM_CAPTURECHANGED:
      if (dragging_) {
        dragging_ = false;
        if (message == WM_LBUTTONUP) ReleaseCapture();
      }
      return 0;
    default: return Window::HandleMessage(message, wparam, lparam);
  }
}

}  // namespace karvo
