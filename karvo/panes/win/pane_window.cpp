// The pane window: creation, layout, scroll bars and the column header (see pane_window.h).
#include "karvo/panes/win/pane_window.h"

#include <algorithm>

#include "platform/dpi_scale.h"
#include "platform/win/locale_formats.h"
#include "platform/win/wide.h"
#include "platform/win/window_geometry.h"

namespace karvo {
namespace {

// Child control IDs, passed as the HMENU argument when the header and bars are created.
constexpr int kHeaderId = 1;
constexpr int kVerticalBarId = 2;
constexpr int kHorizontalBarId = 3;
constexpr int kLineStep = 32;  // horizontal bar, 96-DPI pixels
// Horizontal page step, also in 96-DPI pixels and scaled before use.
constexpr int kPageStep = 64;
// Header titles in column order, indexed by column number.
constexpr std::array<const wchar_t*, kColumnCount> kSectionTitles = {L"名前", L"拡張子", L"ｻｲｽﾞ",
                                                                     L"日付", L"時間",   L"属性"};
// Face asked for by the header font, with the Shift-JIS charset, at kHeaderFontPoints points.
constexpr const wchar_t* kHeaderFontFace = L"ＭＳ Ｐゴシック";
constexpr int kHeaderFontPoints = 9;

}  // namespace

// lines_ is the child that shows the rows; it is handed this window.
PaneWindow::PaneWindow(TKVFLIST& pane) : pane_(pane), mouse_(pane), lines_(*this) {}

// The pane is detached first so it no longer calls into a window that is being destroyed.
PaneWindow::~PaneWindow() {
  pane_.SetView(nullptr);
  Destroy();
}

// The order matters: the window must exist before its DPI is read, the DPI before the header font,
// glyphs and scaled widths, and the children before the layout. The pane receives this view only
// after that. Returns false if the window or any child fails.
bool PaneWindow::Create(HWND parent) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  CreateParams params;
  params.class_name = kClassName;
  params.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP;
  params.ex_style = WS_EX_CLIENTEDGE;
  params.parent = parent;
  // Created with zero size; each WM_SIZE runs Layout to place it and its children.
  params.x = params.y = params.width = params.height = 0;
  if (!Window::Create(params)) return false;
  dpi_ = WindowDpi(hwnd());
  number_style_ = win::SystemNumberStyle();
  if (!CreateParts()) return false;
  LoadGlyphs();
  SetColumnWidths(widths96_);
  pane_.SetView(this);
  Layout();
  return true;
}

// Converts a 96-DPI size into pixels at the window's current DPI.
int PaneWindow::Scaled(int size96) const { return ScaleToDpi(size96, dpi_); }

// Creates the header, both bars and the lines child at zero size for Layout to place. The bars
// lack WS_VISIBLE; Layout shows them only when bar_disp is set.
bool PaneWindow::CreateParts() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  header_ = CreateWindowExW(0, WC_HEADERW, L"", WS_CHILD | WS_VISIBLE | HDS_HORZ | HDS_BUTTONS, 0, 0, 0, 0, hwnd(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kHeaderId)), instance, nullptr);
  vbar_ = CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | SBS_VERT, 0, 0, 0, 0, hwnd(),
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(kVerticalBarId)), instance, nullptr);
  hbar_ = CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | SBS_HORZ, 0, 0, 0, 0, hwnd(),
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(kHorizontalBarId)), instance, nullptr);
  if (!header_ || !vbar_ || !hbar_ || !lines_.Create(hwnd())) return false;
  CreateHeaderFont();
  CreateHeaderItems();
  return true;
}

void PaneWindow::CreateHeaderFont() {
  // A negative height asks for a character height in pixels: 9 points at 144 DPI give -MulDiv(9,
  // 144, 72) = -18.
  header_font_.reset(CreateFontW(-MulDiv(kHeaderFontPoints, dpi_, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                 SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH | FF_DONTCARE, kHeaderFontFace));
  // TRUE makes the header redraw at once with the new font.
  SendMessageW(header_, WM_SETFONT, reinterpret_cast<WPARAM>(header_font_.get()), TRUE);
}

// Rebuilds everything sized in pixels after a DPI change: header font, glyphs and icon strips,
// column widths from the stored 96-DPI values, then the layout. An unchanged DPI returns at once.
void PaneWindow::FollowDpi() {
  const int dpi = WindowDpi(hwnd());
  if (dpi == dpi_) return;
  dpi_ = dpi;
  CreateHeaderFont();
  LoadGlyphs();
  SetColumnWidths(widths96_);
  Layout();
}

// One header item per column at its scaled default width; the size and attribute titles are
// right-aligned like their column texts.
void PaneWindow::CreateHeaderItems() {
  for (int c = 0; c < kColumnCount; ++c) {
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    item.pszText = const_cast<wchar_t*>(kSectionTitles[static_cast<size_t>(c)]);
    item.cxy = Scaled(kDefaultColumnWidths[static_cast<size_t>(c)]);
    item.fmt = HDF_STRING | (c == kSizeColumn || c == kAttrColumn ? HDF_RIGHT : HDF_LEFT);
    SendMessageW(header_, HDM_INSERTITEMW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&item));
  }
}

void PaneWindow::LoadGlyphs() {
  // The 32-pixel set from 150 % scaling on; each set is a strip of kGlyphCount cells.
  const int wanted = Scaled(kGlyphSize);
  // A scaled size of 20 uses the 16-pixel set, 24 and above the 32-pixel set; Draw stretches
  // either to the scaled size.
  glyph_size_ = wanted >= 24 ? 32 : 16;
  const wchar_t* name = glyph_size_ == 32 ? L"PANE_GLYPHS32" : L"PANE_GLYPHS16";
  // Magenta pixels of the bitmap become transparent.
  glyphs_.LoadKeyed(GetModuleHandleW(nullptr), name, glyph_size_, RGB(255, 0, 255));
  // Glyphs and icons are drawn at the scaled size: lines fit that.
  const int icon = Scaled(kGlyphSize);
  // Cached icons were made at the old size, so queued jobs, the cache and both strips all start
  // over at the new size.
  icon_jobs_.Drop();
  icon_cache_.Clear();
  extension_icons_.Reset(icon);
  file_icons_.Reset(icon);
  pane_.SetGlyphHeight(icon);
}

void PaneWindow::SetFont(HFONT font, int height_px) {
  // The main window hands over new fonts when the window moves to a monitor of another scale.
  FollowDpi();
  font_ = font;
  // The caller's height stands unless a DC can be had and the selected font's metrics are read, in
  // which case tmHeight wins.
  int height = height_px;
  if (HDC dc = GetDC(hwnd())) {
    const HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc, &metrics)) height = metrics.tmHeight;
    SelectObject(dc, old);
    ReleaseDC(hwnd(), dc);
  }
  // The pane takes its line height from this and repaints; the vertical bar then follows the new
  // lines per page.
  pane_.SetFontHeight(height);
  pane_.Redraw();
  UpdateVerticalBar();
}

void PaneWindow::ApplySettings(const KarvoSettings& settings, const ColumnWidths& widths) {
  ApplyDisplay(PaneDisplayFromSettings(settings));
  SetColumnWidths(ColumnWidthsFromSettings(widths));
}

// Only a change in scroll-bar visibility changes the line area and needs a new layout; every
// change repaints.
void PaneWindow::ApplyDisplay(const PaneDisplay& display) {
  const bool bars_changed = display.bar_disp != display_.bar_disp;
  display_ = display;
  if (bars_changed) Layout();
  Paint();
}

// The test is copied for painting before it is moved into the mouse handler, so these two lines
// must stay in this order.
void PaneWindow::SetArchiveTest(ArchiveTest test) {
  archive_test_ = test;
  mouse_.SetArchiveTest(std::move(test));
}

// The 96-DPI widths are kept as the lasting values and the pixel widths are derived from them,
// negative ones counting as zero. The header items and the horizontal bar follow the new layout.
void PaneWindow::SetColumnWidths(const std::array<int, kColumnCount>& widths96) {
  widths96_ = widths96;
  std::array<int, kColumnCount> scaled{};
  for (int c = 0; c < kColumnCount; ++c)
    scaled[static_cast<size_t>(c)] = Scaled(std::max(0, widths96[static_cast<size_t>(c)]));
  columns_ = ColumnLayout(scaled, Scaled(kIconCellWidth));
  mouse_.SetIconCell(columns_.IconCell());
  if (header_) {
    for (int c = 0; c < kColumnCount; ++c) {
      HDITEMW item{};
      item.mask = HDI_WIDTH;
      item.cxy = columns_.Width(c);
      SendMessageW(header_, HDM_SETITEMW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&item));
    }
  }
  UpdateColumnWidth();
}

// Converts the current pixel widths back to 96 DPI for saving. Example: a stored 100 at 144 DPI is
// 150 pixels; while the column is still 150 the stored 100 is returned, not a rounded value.
ColumnWidths PaneWindow::StoredColumnWidths() const {
  std::array<int, kColumnCount> widths{};
  for (int c = 0; c < kColumnCount; ++c) {
    // A width the user did not change keeps its stored value exactly.
    const int stored = widths96_[static_cast<size_t>(c)];
    widths[static_cast<size_t>(c)] =
        Scaled(stored) == columns_.Width(c) ? stored : UnscaleFromDpi(columns_.Width(c), dpi_);
  }
  return ColumnWidthsForSettings(widths);
}

// Only a real change lays the window out again.
void PaneWindow::SetBarDisp(bool shown) {
  if (display_.bar_disp == shown) return;
  display_.bar_disp = shown;
  Layout();
}

// Refreshes the bar range first and then clamps h_ to it, which scrolls back when the columns
// became narrower.
void PaneWindow::UpdateColumnWidth() {
  UpdateHorizontalBar();
  SetScroll(h_);
}

// `pixels` is in 96-DPI units.
void PaneWindow::ScrollColumns(int pixels) { SetScroll(h_ + Scaled(pixels)); }

// Clamps the offset to 0..MaxScroll for the line-area width, slides the header left by h_ so its
// sections line up with the scrolled columns, and repaints only when the offset changed.
void PaneWindow::SetScroll(int h) {
  const RECT area = LineAreaRect();
  h = std::clamp(h, 0, columns_.MaxScroll(area.right - area.left));
  const bool moved = h != h_;
  h_ = h;
  mouse_.SetScroll(h_);
  if (header_) {
    SetWindowPos(header_, nullptr, -h_, 0, Scaled(kHeaderWidth), Scaled(kHeaderHeight), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (hbar_) SetScrollPos(hbar_, SB_CTL, h_, TRUE);
  if (moved) Paint();
}

// Called when a header drag ends: the pixel width goes into the layout and, unscaled, into
// widths96_ so later DPI changes and saving keep it; the pane's event sink is then told of the
// change.
void PaneWindow::EndSectionDrag(int section, int width) {
  columns_.SetWidth(section, width);
  widths96_[static_cast<size_t>(section)] = UnscaleFromDpi(std::max(0, width), dpi_);
  UpdateColumnWidth();
  Paint();
  if (pane_.Events()) pane_.Events()->OnSectionChange(pane_);
}

// The rows' rectangle in client coordinates, below the header and clear of the bars when they are
// shown. Example: client 400 x 300, header 20 and bars 17 give {0, 20, 382, 282}; the max calls
// keep right at least 0 and bottom no higher than the header.
RECT PaneWindow::LineAreaRect() const {
  RECT client{};
  if (hwnd()) GetClientRect(hwnd(), &client);
  const int header = Scaled(kHeaderHeight);
  const int vbar = display_.bar_disp ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  const int hbar = display_.bar_disp ? GetSystemMetrics(SM_CYHSCROLL) : 0;
  // A one-pixel gap keeps the line area off the bars and the border.
  RECT area{0, header, std::max(0L, client.right - vbar - 1), std::max<LONG>(header, client.bottom - hbar - 1)};
  return area;
}

// Places the lines child and the bars, gives the pane its new height, refreshes both bars, clamps
// both scroll positions and invalidates the whole window.
void PaneWindow::Layout() {
  if (!hwnd()) return;
  RECT client{};
  GetClientRect(hwnd(), &client);
  const RECT area = LineAreaRect();
  const int header = Scaled(kHeaderHeight);
  const int vbar = GetSystemMetrics(SM_CXVSCROLL);
  const int hbar = GetSystemMetrics(SM_CYHSCROLL);
  SetWindowPos(lines_.hwnd(), nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  if (display_.bar_disp) {
    SetWindowPos(vbar_, nullptr, client.right - vbar, header, vbar, std::max(0L, client.bottom - hbar - header),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SetWindowPos(hbar_, nullptr, 0, client.bottom - hbar, std::max(0L, client.right - vbar), hbar,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  } else {
    ShowWindow(vbar_, SW_HIDE);
    ShowWindow(hbar_, SW_HIDE);
  }
  // Comes before the bar updates so that they use the page size for the new height.
  pane_.SetLineArea(area.bottom - area.top);
  UpdateVerticalBar();
  UpdateHorizontalBar();
  SetScroll(h_);
  pane_.SetTopLine(pane_.TopLine);  // clamps to the new range and repaints
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void PaneWindow::ScrollRangeChanged(int, int) {
  // A folder was read: the icon caches start afresh and fitted columns follow the new entries.
  icon_jobs_.Drop();
  icon_cache_.Clear();
  // Clear only resets the strip counts; the bitmaps stay and new icons overwrite the old cells.
  extension_icons_.Clear();
  file_icons_.Clear();
  // Without entries nothing is measured and the previous widths stay.
  if (display_.fit_columns && pane_.Count() > 0) FitColumnsToEntries();
  UpdateVerticalBar();
}

// Measures the widest name body and extension in the list font and lets ColumnLayout::Fit size the
// name and extension columns from them. Only those two widths are written back, to widths96_ and
// to the header; the other columns keep theirs.
void PaneWindow::FitColumnsToEntries() {
  HDC dc = GetDC(hwnd());
  if (!dc) return;
  const HGDIOBJ old = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  int widest_body = 0;
  int widest_ext = 0;
  for (int i = 0; i < pane_.Count(); ++i) {
    const FileInfo& entry = pane_.Item(i);
    SIZE size{};
    const std::wstring body = win::Wide(entry.Body());
    if (GetTextExtentPoint32W(dc, body.c_str(), static_cast<int>(body.size()), &size))
      widest_body = std::max<int>(widest_body, size.cx);
    const std::wstring ext = win::Wide(ExtText(entry));
    if (!ext.empty() && GetTextExtentPoint32W(dc, ext.c_str(), static_cast<int>(ext.size()), &size))
      widest_ext = std::max<int>(widest_ext, size.cx);
  }
  SelectObject(dc, old);
  ReleaseDC(hwnd(), dc);
  std::array<int, kColumnCount> widths = columns_.Widths();
  // Fit works on a copy, and columns_ is replaced only when the result is complete.
  ColumnLayout fitted(widths, columns_.IconCell());
  fitted.Fit(widest_body, widest_ext, Scaled(26), Scaled(10));
  for (int c : {kNameColumn, kExtColumn}) widths96_[static_cast<size_t>(c)] = UnscaleFromDpi(fitted.Width(c), dpi_);
  columns_ = fitted;
  for (int c : {kNameColumn, kExtColumn}) {
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    item.cxy = columns_.Width(c);
    SendMessageW(header_, HDM_SETITEMW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&item));
  }
  UpdateColumnWidth();
}

// nMax = MaxTopLine + page - 1 with nPage = page lets the thumb reach exactly 0..MaxTopLine:
// MaxTopLine 30 and 20 lines give nMax 49. SIF_DISABLENOSCROLL greys the bar instead of hiding it
// when everything fits.
void PaneWindow::UpdateVerticalBar() {
  if (!vbar_) return;
  const int page = std::max(1, pane_.LinesPerPage());
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL};
  info.nMin = 0;
  info.nMax = pane_.MaxTopLine() + page - 1;
  info.nPage = static_cast<UINT>(page);
  info.nPos = pane_.TopLine;
  SetScrollInfo(vbar_, SB_CTL, &info, TRUE);
}

// The same scheme in pixels: nMax = MaxScroll + width - 1 with nPage = width gives positions
// 0..MaxScroll.
void PaneWindow::UpdateHorizontalBar() {
  if (!hbar_) return;
  const RECT area = LineAreaRect();
  const int width = std::max(1L, area.right - area.left);
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL};
  info.nMin = 0;
  info.nMax = columns_.MaxScroll(width) + width - 1;
  info.nPage = static_cast<UINT>(width);
  info.nPos = h_;
  SetScrollInfo(hbar_, SB_CTL, &info, TRUE);
}

// Single-line steps change TopLine directly and blit the rows with ScrollOneLine; the other codes
// go through SetTopLine, which clamps and repaints.
void PaneWindow::OnVerticalScroll(int code) {
  const int page = std::max(1, pane_.LinesPerPage());
  switch (code) {
    case SB_LINEUP:
      if (pane_.TopLine > 0) {
        --pane_.TopLine;
        ScrollOneLine(-1);
      }
      break;
    case SB_LINEDOWN:
      if (pane_.TopLine < pane_.MaxTopLine()) {
        ++pane_.TopLine;
        ScrollOneLine(+1);
      }
      break;
    case SB_PAGEUP: pane_.SetTopLine(pane_.TopLine - page); break;
    case SB_PAGEDOWN: pane_.SetTopLine(pane_.TopLine + page); break;
    case SB_TOP: pane_.SetTopLine(0); break;
    case SB_BOTTOM: pane_.SetTopLine(pane_.MaxTopLine()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // SB_THUMBTRACK sets thumb_tracking_ so icon lookups wait while the thumb is dragged;
      // SB_THUMBPOSITION clears it.
      thumb_tracking_ = code == SB_THUMBTRACK;
      SCROLLINFO info{sizeof info, SIF_TRACKPOS};
      // The position is read from the bar itself, since only the code is passed in.
      GetScrollInfo(vbar_, SB_CTL, &info);
      pane_.SetTopLine(info.nTrackPos);
      break;
    }
    case SB_ENDSCROLL:
      // The icons wait while the bar is operated.
      thumb_tracking_ = false;
      // Posting with the current generation restarts the lookups held back while the bar was in
      // use.
      if (!icon_jobs_.Empty()) PostMessageW(hwnd(), WM_APP, paint_generation_, 0);
      break;
    default: break;
  }
}

// The track position is read up front but only the thumb codes use it. SB_RIGHT asks for the total
// column width, which SetScroll clamps to MaxScroll.
void PaneWindow::OnHorizontalScroll(int code) {
  SCROLLINFO info{sizeof info, SIF_TRACKPOS | SIF_PAGE};
  GetScrollInfo(hbar_, SB_CTL, &info);
  switch (code) {
    case SB_LINELEFT: SetScroll(h_ - Scaled(kLineStep)); break;
    case SB_LINERIGHT: SetScroll(h_ + Scaled(kLineStep)); break;
    case SB_PAGELEFT: SetScroll(h_ - Scaled(kPageStep)); break;
    case SB_PAGERIGHT: SetScroll(h_ + Scaled(kPageStep)); break;
    case SB_LEFT: SetScroll(0); break;
    case SB_RIGHT: SetScroll(columns_.Total()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetScroll(info.nTrackPos); break;
    default: break;
  }
}

// Column clicks go to the pane. During a width drag an inverted line follows the section's right
// edge over the rows and is inverted again to erase it before each move and at the end. Returning
// FALSE to the track notifications lets the header carry on with the drag.
LRESULT PaneWindow::OnHeaderNotify(const NMHEADERW& notify) {
  const int section = notify.iItem;
  switch (notify.hdr.code) {
    case HDN_ITEMCLICKW:
    case HDN_ITEMCLICKA:
      if (section >= 0 && section < kColumnCount) pane_.ClickColumn(section);
      return 0;
    case HDN_BEGINTRACKW:
    // -1 means no line is drawn yet, so the first HDN_TRACK has nothing to erase.
    case HDN_BEGINTRACKA: track_x_ = -1; return FALSE;  // dragging allowed
    case HDN_TRACKW:
    case HDN_TRACKA:
      if (notify.pitem && (notify.pitem->mask & HDI_WIDTH) && section >= 0 && section < kColumnCount) {
        InvertTrackLine(track_x_);
        // The edge in lines-area coordinates: the section's left plus the new width, moved by the
        // horizontal scroll.
        track_x_ = columns_.Left(section) + std::max(0, notify.pitem->cxy) - 3 - h_;
        InvertTrackLine(track_x_);
      }
      return FALSE;
    case HDN_ENDTRACKW:
    case HDN_ENDTRACKA:
      InvertTrackLine(track_x_);
      track_x_ = -1;
      // Without width data the drag only erases the line and the width stays.
      if (notify.pitem && (notify.pitem->mask & HDI_WIDTH) && section >= 0 && section < kColumnCount)
        EndSectionDrag(section, notify.pitem->cxy);
      return FALSE;
    default: return 0;
  }
}

// DSTINVERT lets the same call draw and erase the line; a negative x means no line.
void PaneWindow::InvertTrackLine(int x) {
  if (x < 0 || !lines_.hwnd()) return;
  RECT area{};
  GetClientRect(lines_.hwnd(), &area);
  HDC dc = GetDC(lines_.hwnd());
  // At least one pixel wide, wider at higher DPI.
  PatBlt(dc, x, 0, std::max(1, Scaled(1)), area.bottom, DSTINVERT);
  ReleaseDC(lines_.hwnd(), dc);
}

// WM_APP carries the paint generation in wparam; a message from an older paint is dropped, so no
// stale icon job runs against a changed page.
LRESULT PaneWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE: Layout(); return 0;
    case WM_VSCROLL: OnVerticalScroll(LOWORD(wparam)); return 0;
    case WM_HSCROLL: OnHorizontalScroll(LOWORD(wparam)); return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (header->hwndFrom == header_) return OnHeaderNotify(*reinterpret_cast<const NMHEADERW*>(lparam));
      break;
    }
    case WM_APP:
      if (static_cast<unsigned>(wparam) == paint_generation_) RunNextIconJob();
      return 0;
    case WM_MOUSEWHEEL:
      if (OnWheel(wparam)) return 0;
      break;
    // Focus messages end here and are not passed on to Window::HandleMessage.
    case WM_SETFOCUS: return 0;
    default: break;
  }
  return Window::HandleMessage(message, wparam, lparam);
}

// No background is given for the lines child: PaintLines fills every pixel of it itself.
bool PaneWindow::Lines::Create(HWND parent) {
  CreateParams params;
  params.class_name = L"TKVFLISTLines";
  params.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  params.parent = parent;
  params.x = params.y = params.width = params.height = 0;
  params.background = nullptr;
  return Window::Create(params);
}

}  // namespace karvo
