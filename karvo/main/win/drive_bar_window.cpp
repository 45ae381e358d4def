// One drive bar (see drive_bar_window.h).
#include "karvo/main/win/drive_bar_window.h"

#include <windowsx.h>

#include "karvo/main/main_layout.h"
#include "karvo/main/win/drive_glyphs.h"
#include "karvo/main/win/panel_window.h"
#include "platform/win/wide.h"
#include "platform/win/window_geometry.h"

namespace karvo {
namespace {

// Sizes are in 96-DPI pixels and are passed through Scale. The step of 38 is the button width of
// 36 plus a gap of 2.
constexpr int kButtonStep = 38;  // at 96 DPI
constexpr int kButtonLeft = 3;
constexpr int kButtonTop = 3;
constexpr int kButtonWidth = 36;
constexpr int kButtonHeight = 18;
constexpr int kGlyphSize = 14;
// The caption font size, in points.
constexpr int kCaptionPoints = 9;

}  // namespace

bool DriveBarWindow::Create(HWND parent) { return Window::Create(PaintedChildParams(L"TKVDriveBar", parent)); }

// Old pressed and hot indexes are cleared because they no longer match the new list. Each glyph
// number comes from the button's kind.
void DriveBarWindow::SetButtons(const std::vector<DriveButtonInfo>& buttons) {
  buttons_.clear();
  for (const DriveButtonInfo& button : buttons) buttons_.push_back({button.caption, DriveGlyph(button.kind)});
  pressed_ = -1;
  hot_ = -1;
  InvalidateRect(hwnd(), nullptr, FALSE);
}

void DriveBarWindow::Press(int index) {
  // An index outside the buttons leaves none down. For example, Press(5) on a three-button bar
  // sets -1.
  pressed_ = (index >= 0 && index < ButtonCount()) ? index : -1;
  InvalidateRect(hwnd(), nullptr, FALSE);
}

// Reads the window's DPI on every call, so sizes follow the monitor the bar is on.
int DriveBarWindow::Scale(int size96) const { return ScaleToDpi(size96, WindowDpi(hwnd())); }

RECT DriveBarWindow::ButtonRect(int index) const {
  // At 96 DPI, button 2 spans left 79 (2 × 38 + 3), top 3, right 115 and bottom 21.
  const int left = Scale(index * kButtonStep + kButtonLeft);
  const int top = Scale(kButtonTop);
  return RECT{left, top, left + Scale(kButtonWidth), top + Scale(kButtonHeight)};
}

// Returns -1 outside the buttons, gaps included. At 96 DPI, x 39 and 40 miss, because PtInRect
// excludes button 0's right edge at 39 and button 1 starts at 41.
int DriveBarWindow::HitTest(int x, int y) const {
  const POINT point{x, y};
  for (int i = 0; i < ButtonCount(); ++i) {
    const RECT rect = ButtonRect(i);
    if (PtInRect(&rect, point)) return i;
  }
  return -1;
}

LRESULT DriveBarWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: Paint(); return 0;
    // Paint fills the whole client area, so skipping the erase avoids flicker.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: OnButtonDown(message, wparam, lparam); return 0;
    case WM_MOUSEMOVE: OnMouseMove(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)); return 0;
    case WM_MOUSELEAVE:
      hot_ = -1;
      InvalidateRect(hwnd(), nullptr, FALSE);
      return 0;
    default: return Window::HandleMessage(message, wparam, lparam);
  }
}

void DriveBarWindow::OnButtonDown(UINT message, WPARAM wparam, LPARAM lparam) {
  const int x = GET_X_LPARAM(lparam), y = GET_Y_LPARAM(lparam);
  // A right press is always treated as beside the buttons, so every right click goes on to the
  // panel.
  const int index = message == WM_LBUTTONDOWN ? HitTest(x, y) : -1;
  if (index < 0) {
    // Beside the buttons: the panel hears it, as a press on the pane's bar.
    POINT point{x, y};
    // The parent reads the point in its own client coordinates, so the point is mapped before it
    // is forwarded.
    MapWindowPoints(hwnd(), GetParent(hwnd()), &point, 1);
    SendMessageW(GetParent(hwnd()), message, wparam, MAKELPARAM(point.x, point.y));
    return;
  }
  if (on_click_) on_click_(index);
}

void DriveBarWindow::OnMouseMove(int x, int y) {
  const int hot = HitTest(x, y);
  // Repaints and re-arms tracking only when the hot button changes. TrackMouseEvent makes
  // WM_MOUSELEAVE arrive and clear the highlight.
  if (hot == hot_) return;
  hot_ = hot;
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd(), 0};
  TrackMouseEvent(&track);
  InvalidateRect(hwnd(), nullptr, FALSE);
}

void DriveBarWindow::MakeFont() {
  const int dpi = WindowDpi(hwnd());
  // The font is rebuilt only when the DPI changes. A negative height asks for character height,
  // for example -MulDiv(9, 96, 72) = -12 at 96 DPI.
  if (font_ && font_dpi_ == dpi) return;
  font_dpi_ = dpi;
  font_.reset(CreateFontW(-MulDiv(kCaptionPoints, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                          L"Tahoma"));
}

void DriveBarWindow::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd(), &ps);
  RECT client;
  GetClientRect(hwnd(), &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  MakeFont();
  HGDIOBJ old_font = SelectObject(dc, font_.get());
  SetBkMode(dc, TRANSPARENT);
  for (int i = 0; i < ButtonCount(); ++i) PaintButton(dc, i);
  // Puts the old font back before EndPaint so font_ is not left selected in the device context.
  SelectObject(dc, old_font);
  EndPaint(hwnd(), &ps);
}

// Flat: a frame only when down (sunken, on a lighter face) or under the mouse (raised).
void DriveBarWindow::PaintButton(HDC dc, int index) {
  RECT rect = ButtonRect(index);
  const bool down = index == pressed_;
  if (down) {
    FillRect(dc, &rect, GetSysColorBrush(COLOR_3DHILIGHT));
    DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
  } else if (index == hot_) {
    DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
  }
  // A down button draws its glyph and caption one pixel right and down.
  const int shift = down ? 1 : 0;
  const int glyph = Scale(kGlyphSize);
  // Centres the glyph vertically. At 96 DPI a button 18 high with a glyph of 14 puts the glyph 2
  // below the top, plus the shift.
  const int glyph_top = rect.top + (rect.bottom - rect.top - glyph) / 2 + shift;
  DrawDriveGlyph(dc, buttons_[static_cast<size_t>(index)].glyph, rect.left + Scale(2) + shift, glyph_top, glyph);
  RECT text = rect;
  // The caption starts after a 2-pixel margin, the glyph and a 1-pixel gap.
  text.left += Scale(2) + glyph + Scale(1) + shift;
  text.top += shift;
  text.bottom += shift;
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawTextW(dc, win::Wide(buttons_[static_cast<size_t>(index)].caption).c_str(), -1, &text,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
}

}  // namespace karvo
