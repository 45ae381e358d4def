// The splash window (see splash_form.h).
#include "karvo/main/win/splash_form.h"

#include <commctrl.h>

#include "karvo/main/main_layout.h"
#include "karvo/main/main_texts.h"
#include "platform/win/wide.h"
#include "platform/win/window_geometry.h"

namespace karvo {
namespace {

// Identifier of the one timer this window sets, checked in WM_TIMER and killed on WM_DESTROY.
constexpr UINT_PTR kStepTimer = 1;
// Sizes are in unscaled units and go through ScaleToDpi with the screen's DPI before use.
constexpr int kWidth = 212;
constexpr int kHeight = 106;
constexpr int kBarHeight = 14;

}  // namespace

// Stores the step pointer, creates the popup centred on the work area, adds a progress bar along
// its bottom, starts the polling timer, then shows and paints the window at once without
// activating it.
bool TSpl::Create(const int* start_step) {
  start_step_ = start_step;
  // The progress control's class is registered here so that CreateWindowExW with PROGRESS_CLASSW
  // below can find it.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  const int dpi = WindowDpi(nullptr);
  const int width = ScaleToDpi(kWidth, dpi);
  const int height = ScaleToDpi(kHeight, dpi);
  const POINT corner = CentredOnWorkArea(width, height);
  CreateParams params;
  params.class_name = L"TSpl";
  params.caption = std::string(main_texts::kAppTitle);
  params.style = WS_POPUP;
  params.ex_style = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  params.x = corner.x;
  params.y = corner.y;
  params.width = width;
  params.height = height;
  // With no background brush and WM_ERASEBKGND answering 1, only PaintPicture draws the client
  // area.
  params.background = nullptr;
  if (!Window::Create(params)) return false;
  const int margin = ScaleToDpi(8, dpi);
  const int bar_height = ScaleToDpi(kBarHeight, dpi);
  // The bar leaves `margin` on the left, the right and below, so it spans the width minus two
  // margins and its top sits at height minus margin minus bar height.
  bar_ = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, margin, height - margin - bar_height,
                         width - 2 * margin, bar_height, hwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(bar_, PBM_SETRANGE32, 0, kSteps);
  // The timer fires only while a message loop runs; SetStep covers the stretches when it does not.
  SetTimer(hwnd(), kStepTimer, 1, nullptr);
  ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
  UpdateWindow(hwnd());
  return true;
}

void TSpl::SetStep(int step) {
  // Before Create, or when the bar could not be made, a step is ignored.
  if (!bar_) return;
  SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(step), 0);
  // Repaints the bar now instead of waiting for a WM_PAINT that a busy thread would not dispatch.
  UpdateWindow(bar_);
}

LRESULT TSpl::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_TIMER:
      // Each tick copies the current value behind `start_step_` into the bar; with no pointer the
      // tick does nothing.
      if (wparam == kStepTimer && start_step_) SetStep(*start_step_);
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      PaintPicture(dc);
      EndPaint(hwnd(), &ps);
      return 0;
    }
    // Killing the timer here stops ticks from arriving after the window is gone.
    case WM_DESTROY: KillTimer(hwnd(), kStepTimer); return 0;
    default: return Window::HandleMessage(message, wparam, lparam);
  }
}

// The picture: a blue gradient with the program's name and a line under it.
void TSpl::PaintPicture(HDC dc) const {
  RECT client;
  GetClientRect(hwnd(), &client);
  const int height = client.bottom - client.top;
  for (int y = 0; y < height; ++y) {
    // The shade runs from 0 on the top row to 255 on the bottom row; for a 106-row client, row 105
    // gives 255 * 105 / 105 = 255, and the guard avoids dividing by zero when the client is one
    // row high.
    const int shade = 255 * y / (height > 1 ? height - 1 : 1);
    // At shade 255 the colour is RGB(16 + 31, 48 + 63, 128 + 85) = (47, 111, 213); a brush is made
    // and deleted for each row.
    HBRUSH brush = CreateSolidBrush(RGB(16 + shade / 8, 48 + shade / 4, 128 + shade / 3));
    RECT line{client.left, y, client.right, y + 1};
    FillRect(dc, &line, brush);
    DeleteObject(brush);
  }
  const int dpi = WindowDpi(hwnd());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  // A negative height asks GDI for that character height rather than cell height; the title font
  // is bold and italic.
  HFONT title = CreateFontW(-ScaleToDpi(30, dpi), 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, L"Arial");
  HGDIOBJ old = SelectObject(dc, title);
  RECT title_rect{client.left, client.top + ScaleToDpi(8, dpi), client.right, client.top + ScaleToDpi(48, dpi)};
  DrawTextW(dc, win::Wide(main_texts::kAppTitle).c_str(), -1, &title_rect, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
  // Selecting the stock font deselects the title font, which is deleted only after the original
  // font is put back below.
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  // The subtitle band starts right under the title band and is 20 scaled units tall.
  RECT sub_rect{client.left, title_rect.bottom, client.right, title_rect.bottom + ScaleToDpi(20, dpi)};
  const std::wstring subtitle =
      win::Wide(std::string(main_texts::kSplashSubtitle) + "  " + std::string(main_texts::kSplashLoading));
  DrawTextW(dc, subtitle.c_str(), -1, &sub_rect, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
  SelectObject(dc, old);
  DeleteObject(title);
}

}  // namespace karvo
