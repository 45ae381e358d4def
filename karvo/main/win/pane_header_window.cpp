// The header strip of a pane (see pane_header_window.h).
#include "karvo/main/win/pane_header_window.h"

#include <algorithm>

#include "karvo/main/main_layout.h"
#include "karvo/main/main_texts.h"
#include "karvo/main/status_texts.h"
#include "platform/win/wide.h"
#include "platform/win/window_geometry.h"

namespace karvo {
namespace {

constexpr UINT kCellFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

void Cell(HDC dc, const std::string& text, int left, int top, int right, int bottom, UINT align) {
  RECT rect{left, top, right, bottom};
  DrawTextW(dc, win::Wide(text).c_str(), -1, &rect, kCellFormat | align);
}

int TextWidth(HDC dc, const std::string& text) {
  const std::wstring wide = win::Wide(text);
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  return size.cx;
}

int TextHeight(HDC dc) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  return metrics.tmHeight;
}

}  // namespace

bool PaneHeaderWindow::Create(PanelWindow& panel) {
  panel_ = &panel;
  title_ = std::string(main_texts::kPlaceLabel);
  if (!Window::Create(PaintedChildParams(L"TKVPaneHeader", panel.hwnd()))) return false;
  panel.SetContent(hwnd());
  return true;
}

void PaneHeaderWindow::SetTexts(const std::string& title, const CursorEntryTexts& cursor, const TotalsTexts& totals) {
  if (title == title_ && cursor == cursor_ && totals == totals_) return;
  title_ = title;
  cursor_ = cursor;
  totals_ = totals;
  InvalidateRect(hwnd(), nullptr, FALSE);
}

LRESULT PaneHeaderWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      SendMessageW(GetParent(hwnd()), message, wparam, lparam);  // the panel activates the pane
      return 0;
    default: return Window::HandleMessage(message, wparam, lparam);
  }
}

int PaneHeaderWindow::Scale(int size96) const { return ScaleToDpi(size96, WindowDpi(hwnd())); }

void PaneHeaderWindow::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd(), &ps);
  RECT client;
  GetClientRect(hwnd(), &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  SetBkMode(dc, TRANSPARENT);

  HGDIOBJ old_font = SelectObject(dc, panel_ && panel_->font() ? panel_->font() : GetStockObject(DEFAULT_GUI_FONT));
  const int title_height = TextHeight(dc) + 2;
  SetTextColor(dc, panel_ ? panel_->label_color() : RGB(0, 0, 128));
  RECT title{client.left + Scale(4), client.top + 1, client.right - Scale(4), client.top + 1 + title_height};
  DrawTextW(dc, win::Wide(title_).c_str(), -1, &title, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_PATH_ELLIPSIS);

  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  const int boxes_top = title.bottom + 1;
  // Each box as wide as its texts need; what is left over is shared, and when the pane is too narrow for
  // both the totals give way first (their sizes end in "...").
  const int width = client.right - client.left - 4;
  const int cursor_need = CursorBoxWidth(dc);
  const int totals_need = TotalsBoxWidth(dc);
  const int slack = width - cursor_need - totals_need;
  const int cursor_width =
      slack >= 0 ? cursor_need + slack / 2 : std::min(cursor_need, width - std::min(totals_need, width / 2));
  const int middle = client.left + 2 + std::max(cursor_width, 0);
  PaintCursorBox(dc, RECT{client.left + 2, boxes_top, middle - 1, client.bottom - 1});
  PaintTotalsBox(dc, RECT{middle + 1, boxes_top, client.right - 2, client.bottom - 1});
  SelectObject(dc, old_font);
  EndPaint(hwnd(), &ps);
}

// Inside a box: the sunken edge, the margins and the gap between its columns.
int PaneHeaderWindow::BoxFrame() const { return 2 + 2 * Scale(4); }

int PaneHeaderWindow::CursorBoxWidth(HDC dc) const {
  const int left = std::max(TextWidth(dc, cursor_.size), TextWidth(dc, cursor_.date));
  const int right = std::max(TextWidth(dc, cursor_.attributes), TextWidth(dc, cursor_.time));
  return BoxFrame() + left + Scale(6) + right;
}

int PaneHeaderWindow::TotalsBoxWidth(HDC dc) const {
  const int caption = std::max(TextWidth(dc, std::string(status_texts::kFileCaption)),
                               TextWidth(dc, std::string(status_texts::kMarkCaption)));
  const int sizes = std::max(TextWidth(dc, totals_.total_size), TextWidth(dc, totals_.marked_size));
  const int counts = std::max(TextWidth(dc, totals_.count), TextWidth(dc, totals_.marked_count));
  return BoxFrame() + caption + Scale(6) + sizes + Scale(6) + counts;
}

// Size and attributes on the first row, date and time on the second; the right column as wide as its
// texts, the left one takes the rest.
void PaneHeaderWindow::PaintCursorBox(HDC dc, RECT box) {
  DrawEdge(dc, &box, BDR_SUNKENOUTER, BF_RECT);
  InflateRect(&box, -Scale(4), -1);
  const int row = (box.bottom - box.top) / 2;
  const int right = std::max(TextWidth(dc, cursor_.attributes), TextWidth(dc, cursor_.time));
  const int split = std::max(static_cast<int>(box.left), static_cast<int>(box.right) - right);
  const int gap = Scale(6);
  Cell(dc, cursor_.size, box.left, box.top, split - gap, box.top + row, DT_RIGHT);
  Cell(dc, cursor_.attributes, split, box.top, box.right, box.top + row, DT_LEFT);
  Cell(dc, cursor_.date, box.left, box.top + row, split - gap, box.bottom, DT_RIGHT);
  Cell(dc, cursor_.time, split, box.top + row, box.right, box.bottom, DT_LEFT);
}

// "FILE" total size and count on the first row, "MARK" marked size and count on the second.
void PaneHeaderWindow::PaintTotalsBox(HDC dc, RECT box) {
  DrawEdge(dc, &box, BDR_SUNKENOUTER, BF_RECT);
  InflateRect(&box, -Scale(4), -1);
  const int row = (box.bottom - box.top) / 2;
  const int caption = box.left +
                      std::max(TextWidth(dc, std::string(status_texts::kFileCaption)),
                               TextWidth(dc, std::string(status_texts::kMarkCaption))) +
                      Scale(6);
  // The counts keep their whole text; the sizes take what is left, but never less than a third.
  const int counts = std::max(TextWidth(dc, totals_.count), TextWidth(dc, totals_.marked_count)) + Scale(6);
  const int split =
      std::max(static_cast<int>(box.right) - counts, caption + (static_cast<int>(box.right) - caption) / 3);
  Cell(dc, std::string(status_texts::kFileCaption), box.left, box.top, caption, box.top + row, DT_LEFT);
  Cell(dc, totals_.total_size, caption, box.top, split, box.top + row, DT_RIGHT);
  Cell(dc, totals_.count, split, box.top, box.right, box.top + row, DT_RIGHT);
  Cell(dc, std::string(status_texts::kMarkCaption), box.left, box.top + row, caption, box.bottom, DT_LEFT);
  Cell(dc, totals_.marked_size, caption, box.top + row, split, box.bottom, DT_RIGHT);
  Cell(dc, totals_.marked_count, split, box.top + row, box.right, box.bottom, DT_RIGHT);
}

}  // namespace karvo
