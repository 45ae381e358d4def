// The picture face's window (see picture_face_window.h).
#include "karvo/imaging/win/picture_face_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "karvo/imaging/imaging_texts.h"
#include "karvo/imaging/win/picture_face_ids.h"
#include "platform/dpi_scale.h"
#include "platform/win/wide.h"
#include "platform/win/window_geometry.h"

namespace karvo {
namespace {

// The button bar's height at 96 DPI; the view starts below it.
constexpr int kBarHeight = 26;
// The pixels scrolled per scroll-bar line and per wheel notch.
constexpr int kLineStep = 32;
// Gray fills the part of the view that the picture does not cover.
constexpr COLORREF kBoxColor = RGB(128, 128, 128);

struct BarControl {
  int id;
  std::string_view caption;
  int width;  // at 96 DPI
};

// The array order is the left-to-right layout order. The three wallpaper ids must stay
// consecutive, because HandleMessage maps them to tags 1..3 by subtraction.
constexpr BarControl kBarButtons[] = {
    {IDC_VIEWBAR_CLOSE, imaging_texts::kClose, 56},
    {IDC_VIEWBAR_WALL_CENTRE, imaging_texts::kWallCentre, 128},
    {IDC_VIEWBAR_WALL_TILE, imaging_texts::kWallTile, 140},
    {IDC_VIEWBAR_WALL_STRETCH, imaging_texts::kWallStretch, 128},
    {IDC_VIEWBAR_ZOOM, imaging_texts::kZoom, 104},
    {IDC_VIEWBAR_FIT_SMALL, imaging_texts::kFitSmall, 120},
};

}  // namespace

// --- PictureView ---

bool PictureView::Create(HWND parent) {
  // The view starts at zero size; Layout sizes it. Scroll bars stay hidden until UpdateScrollBars
  // needs them.
  CreateParams params;
  params.class_name = L"TKVPictureBox";
  params.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_HSCROLL | WS_VSCROLL;
  params.parent = parent;
  params.x = params.y = params.width = params.height = 0;
  // There is no background brush: WM_ERASEBKGND is claimed and Paint fills the whole client area.
  params.background = nullptr;
  if (!Window::Create(params)) return false;
  ShowScrollBar(hwnd(), SB_BOTH, FALSE);
  return true;
}

// The client area, which excludes any visible scroll bars.
SIZE PictureView::BoxSize() const {
  RECT client{};
  GetClientRect(hwnd(), &client);
  return {client.right, client.bottom};
}

// The view does not own `picture`; the caller must keep it alive while it is shown. Each Show
// returns the scroll position to the top left.
void PictureView::Show(const DecodedPicture* picture, PicturePlacement placement, bool scrolling) {
  picture_ = picture;
  placement_ = placement;
  scrolling_ = scrolling;
  scroll_x_ = 0;
  scroll_y_ = 0;
  UpdateScrollBars();
  InvalidateRect(hwnd(), nullptr, FALSE);
}

void PictureView::UpdateScrollBars() {
  if (!hwnd()) return;
  if (!scrolling_) {
    ShowScrollBar(hwnd(), SB_BOTH, FALSE);
    return;
  }
  // Twice: a bar that appears takes room from the other direction.
  for (int pass = 0; pass < 2; ++pass) {
    const SIZE box = BoxSize();
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL};
    info.nMax = std::max(placement_.width - 1, 0);
    info.nPage = static_cast<UINT>(std::max<LONG>(box.cx, 0));
    // The position stays within 0..picture-box; a width of 1000 in a box of 600 allows 0..400.
    scroll_x_ = std::clamp(scroll_x_, 0, std::max(placement_.width - static_cast<int>(box.cx), 0));
    info.nPos = scroll_x_;
    ShowScrollBar(hwnd(), SB_HORZ, placement_.width > box.cx);
    SetScrollInfo(hwnd(), SB_HORZ, &info, TRUE);
    info.nMax = std::max(placement_.height - 1, 0);
    info.nPage = static_cast<UINT>(std::max<LONG>(box.cy, 0));
    scroll_y_ = std::clamp(scroll_y_, 0, std::max(placement_.height - static_cast<int>(box.cy), 0));
    info.nPos = scroll_y_;
    ShowScrollBar(hwnd(), SB_VERT, placement_.height > box.cy);
    SetScrollInfo(hwnd(), SB_VERT, &info, TRUE);
  }
}

void PictureView::ScrollBy(int dx, int dy) {
  if (!scrolling_) return;
  const SIZE box = BoxSize();
  // Both offsets are clamped to the scrollable range. When neither changes, nothing is repainted.
  const int x = std::clamp(scroll_x_ + dx, 0, std::max(placement_.width - static_cast<int>(box.cx), 0));
  const int y = std::clamp(scroll_y_ + dy, 0, std::max(placement_.height - static_cast<int>(box.cy), 0));
  if (x == scroll_x_ && y == scroll_y_) return;
  scroll_x_ = x;
  scroll_y_ = y;
  SetScrollPos(hwnd(), SB_HORZ, scroll_x_, TRUE);
  SetScrollPos(hwnd(), SB_VERT, scroll_y_, TRUE);
  InvalidateRect(hwnd(), nullptr, FALSE);
}

// Every request becomes an offset passed to ScrollBy, so all of them share its clamping. Thumb
// moves read the 32-bit track position from GetScrollInfo.
void PictureView::OnScroll(int bar, WORD request) {
  const SIZE box = BoxSize();
  const int page = bar == SB_HORZ ? box.cx : box.cy;
  SCROLLINFO info{sizeof info, SIF_TRACKPOS};
  GetScrollInfo(hwnd(), bar, &info);
  const int now = bar == SB_HORZ ? scroll_x_ : scroll_y_;
  int target = now;
  switch (request) {
    case SB_LINEUP: target -= kLineStep; break;
    case SB_LINEDOWN: target += kLineStep; break;
    case SB_PAGEUP: target -= page; break;
    case SB_PAGEDOWN: target += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: target = info.nTrackPos; break;
    default: return;
  }
  if (bar == SB_HORZ) {
    ScrollBy(target - now, 0);
  } else {
    ScrollBy(0, target - now);
  }
}

void PictureView::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd(), &paint);
  RECT client{};
  GetClientRect(hwnd(), &client);
  // The picture's origin in client coordinates is its placement minus the scroll offset.
  const int left = placement_.left - scroll_x_;
  const int top = placement_.top - scroll_y_;
  // The box around the picture, then the picture over it.
  HBRUSH box = CreateSolidBrush(kBoxColor);
  const int saved = SaveDC(dc);
  if (picture_ && !picture_->empty()) {
    // The picture's rectangle is cut out of the clip so the gray fill does not paint under it.
    // RestoreDC removes that clip again before the picture is drawn.
    ExcludeClipRect(dc, left, top, left + placement_.width, top + placement_.height);
  }
  FillRect(dc, &client, box);
  RestoreDC(dc, saved);
  DeleteObject(box);
  if (picture_ && !picture_->empty()) {
    const BITMAPINFO header = picture_->Header();
    SetStretchBltMode(dc, COLORONCOLOR);
    // The whole source is stretched to the placement size, using COLORONCOLOR.
    StretchDIBits(dc, left, top, placement_.width, placement_.height, 0, 0, picture_->width, picture_->height,
                  picture_->pixels.data(), &header, DIB_RGB_COLORS, SRCCOPY);
  }
  EndPaint(hwnd(), &paint);
}

LRESULT PictureView::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: Paint(); return 0;
    // Claiming the erase skips the background erase; Paint covers every pixel.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
      // on_resize runs first so the face can refit for the new size before the scroll bars are
      // updated.
      if (on_resize) on_resize();
      UpdateScrollBars();
      InvalidateRect(hwnd(), nullptr, FALSE);
      return 0;
    case WM_HSCROLL: OnScroll(SB_HORZ, LOWORD(wparam)); return 0;
    case WM_VSCROLL: OnScroll(SB_VERT, LOWORD(wparam)); return 0;
    case WM_LBUTTONDOWN: SetFocus(hwnd()); return 0;
    case WM_LBUTTONDBLCLK:
      if (on_double_click) on_double_click();
      return 0;
    // One notch up (delta 120) gives 120/120 × 32, a scroll of -32. Deltas smaller than one notch
    // truncate to 0.
    case WM_MOUSEWHEEL: ScrollBy(0, -GET_WHEEL_DELTA_WPARAM(wparam) / WHEEL_DELTA * kLineStep); return 0;
    default: return Window::HandleMessage(message, wparam, lparam);
  }
}

// --- PictureFaceWindow ---

bool PictureFaceWindow::Create(HWND parent, Actions actions) {
  // The actions are stored before any child exists that could trigger them.
  actions_ = std::move(actions);
  CreateParams params;
  params.class_name = L"TKVPictureFace";
  params.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  params.parent = parent;
  params.x = params.y = params.width = params.height = 0;
  if (!Window::Create(params)) return false;
  // The progress control class is registered before the progress bar is created below.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  // The font is 12 pixels scaled to the window's DPI; the negative value selects by character
  // height.
  font_.reset(CreateFontW(-ScaleToDpi(12, WindowDpi(hwnd())), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                          L"MS UI Gothic"));
  for (const BarControl& control : kBarButtons) {
    DWORD style = BS_PUSHBUTTON;
    // Zoom is a push-like toggle and Fit small a check box; the others are plain push buttons.
    if (control.id == IDC_VIEWBAR_ZOOM) style = BS_AUTOCHECKBOX | BS_PUSHLIKE;
    if (control.id == IDC_VIEWBAR_FIT_SMALL) style = BS_AUTOCHECKBOX;
    AddControl(L"BUTTON", control.caption, style, control.id);
  }
  label_ = AddControl(L"STATIC", "", SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX, IDC_VIEWBAR_LABEL);
  progress_ = AddControl(PROGRESS_CLASSW, "", 0, IDC_VIEWBAR_PROGRESS);
  // The bar shows 0..100 percent and stays hidden until SetProgress gets a value below 100.
  SendMessageW(progress_, PBM_SETRANGE32, 0, 100);
  ShowWindow(progress_, SW_HIDE);
  if (!view_.Create(hwnd())) return false;
  view_.on_double_click = [this] {
    if (actions_.close) actions_.close();
  };
  Layout();
  return true;
}

// Each control gets the bar font; its id is passed in the menu-handle slot, as child windows
// require.
HWND PictureFaceWindow::AddControl(const wchar_t* window_class, std::string_view caption, DWORD style, int id) {
  HWND control = CreateWindowExW(0, window_class, win::Wide(caption).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                                 hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  return control;
}

void PictureFaceWindow::SetName(const std::string& name) {
  win::SetWindowTextUtf8(label_, name);
  // The label is relaid out to the width of the new name.
  Layout();
}

void PictureFaceWindow::SetProgress(int percent) {
  SendMessageW(progress_, PBM_SETPOS, static_cast<WPARAM>(std::clamp(percent, 0, 100)), 0);
  // Below 100 the bar is shown without activation and painted at once, so it updates while the
  // caller is busy; 100 hides it.
  ShowWindow(progress_, percent < 100 ? SW_SHOWNA : SW_HIDE);
  if (percent < 100) UpdateWindow(progress_);
}

void PictureFaceWindow::SetZoom(bool down) {
  // Only the check state is set; no BN_CLICKED is sent, so the zoom action does not run.
  CheckDlgButton(hwnd(), IDC_VIEWBAR_ZOOM, down ? BST_CHECKED : BST_UNCHECKED);
}

bool PictureFaceWindow::FitSmall() const { return IsDlgButtonChecked(hwnd(), IDC_VIEWBAR_FIT_SMALL) == BST_CHECKED; }

// BM_CLICK simulates a click, so the same WM_COMMAND path runs as for the mouse.
void PictureFaceWindow::Click(int control_id) { SendMessageW(GetDlgItem(hwnd(), control_id), BM_CLICK, 0, 0); }

// Lays out the buttons left to right with a 2-pixel gap (at 96 DPI, Close spans 2..58 and the next
// button starts at 60). Then come the label, 8 pixels on, and the progress bar; the view fills the
// area below the bar.
void PictureFaceWindow::Layout() {
  RECT client{};
  GetClientRect(hwnd(), &client);
  const int dpi = WindowDpi(hwnd());
  const int bar = ScaleToDpi(kBarHeight, dpi);
  const int gap = ScaleToDpi(2, dpi);
  int x = gap;
  for (const BarControl& control : kBarButtons) {
    const int width = ScaleToDpi(control.width, dpi);
    MoveWindow(GetDlgItem(hwnd(), control.id), x, gap, width, bar - 2 * gap, TRUE);
    x += width + gap;
  }
  // The label as wide as the name, the progress bar 5 pixels after it.
  HDC dc = GetDC(label_);
  HGDIOBJ old = SelectObject(dc, font_.get());
  const std::wstring name = win::Wide(win::GetWindowTextUtf8(label_));
  SIZE text{};
  GetTextExtentPoint32W(dc, name.c_str(), static_cast<int>(name.size()), &text);
  SelectObject(dc, old);
  ReleaseDC(label_, dc);
  x += ScaleToDpi(8, dpi);
  MoveWindow(label_, x, gap, text.cx + 2, bar - 2 * gap, TRUE);
  // The progress bar is inset 3 pixels at the top and bottom within the bar.
  MoveWindow(progress_, x + text.cx + 2 + 5, gap + 3, ScaleToDpi(120, dpi), bar - 2 * gap - 6, TRUE);
  // The view's height is kept non-negative when the window is shorter than the bar.
  MoveWindow(view_.hwnd(), 0, bar, client.right, std::max<LONG>(client.bottom - bar, 0), TRUE);
}

LRESULT PictureFaceWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE: Layout(); return 0;
    case WM_COMMAND: {
      // Only button clicks are handled here; other commands go to the default handling.
      if (HIWORD(wparam) != BN_CLICKED) break;
      const int id = LOWORD(wparam);
      if (id == IDC_VIEWBAR_CLOSE && actions_.close) actions_.close();
      // Centre, tile and stretch become tags 1, 2 and 3.
      if (id >= IDC_VIEWBAR_WALL_CENTRE && id <= IDC_VIEWBAR_WALL_STRETCH && actions_.wallpaper)
        actions_.wallpaper(id - IDC_VIEWBAR_WALL_CENTRE + 1);
      if (id == IDC_VIEWBAR_ZOOM && actions_.zoom)
        actions_.zoom(IsDlgButtonChecked(hwnd(), IDC_VIEWBAR_ZOOM) == BST_CHECKED);
      if (id == IDC_VIEWBAR_FIT_SMALL && actions_.fit_small) actions_.fit_small(FitSmall());
      // The keys go on to the picture, not to the button.
      SetFocus(view_.hwnd());
      return 0;
    }
    default: break;
  }
  return Window::HandleMessage(message, wparam, lparam);
}

}  // namespace karvo
