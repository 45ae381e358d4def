// The list area of one pane (see pane_list_window.h).
#include "karvo/main/win/pane_list_window.h"

#include "platform/win/wide.h"

namespace karvo {

// The list starts at zero size under its parent, which sizes it later, and becomes the pane's view
// only after its window exists, so the pane's repaint requests always find a window; the
// destructor clears that view again.
bool PaneListWindow::Create(HWND parent) {
  CreateParams params;
  params.class_name = L"TKVPaneList";
  params.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  params.ex_style = WS_EX_CLIENTEDGE;
  params.parent = parent;
  params.x = params.y = params.width = params.height = 0;
  params.background = nullptr;
  if (!Window::Create(params)) return false;
  pane_.SetView(this);
  return true;
}

// The pane gets the font height too, so its own line measures follow the font before the list
// repaints.
void PaneListWindow::SetFont(HFONT font, int height_px) {
  font_ = font;
  font_height_ = height_px;
  pane_.SetFontHeight(height_px);
  Paint();
}

void PaneListWindow::SetColors(COLORREF background, COLORREF text, COLORREF folder, COLORREF cursor) {
  background_ = background;
  text_ = text;
  folder_ = folder;
  cursor_ = cursor;
  Paint();
}

// Every PaneView request ends here and only invalidates; the drawing happens on WM_PAINT, and the
// hwnd check lets setters run before Create.
void PaneListWindow::Paint() {
  if (hwnd()) InvalidateRect(hwnd(), nullptr, FALSE);
}

// Both ignore which line is meant and repaint the whole list.
void PaneListWindow::DrawLine(int, bool, bool) { Paint(); }

void PaneListWindow::DrawCursor(int, bool) { Paint(); }

// Tells the pane how many pixels of height its lines have, from which it can work out how many
// fit.
void PaneListWindow::Resized() {
  RECT client;
  GetClientRect(hwnd(), &client);
  pane_.SetLineArea(client.bottom - client.top);
}

LRESULT PaneListWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      RECT client;
      GetClientRect(hwnd(), &client);
      PaintLines(dc, client);
      EndPaint(hwnd(), &ps);
      return 0;
    }
    // PaintLines covers every pixel from its memory bitmap, so erasing first would only add a
    // flash.
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      Resized();
      return 0;
    // A press only reports the activation; it neither moves the cursor nor marks an entry.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      if (on_press_) on_press_();
      return 0;
    default:
      return Window::HandleMessage(message, wparam, lparam);
  }
}

void PaneListWindow::PaintLines(HDC dc, const RECT& client) {
  // Drawn into a memory bitmap first so that a repaint does not flicker.
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  HDC memory = CreateCompatibleDC(dc);
  // Before layout the client can be 0 by 0, and a bitmap needs at least 1 by 1.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width > 0 ? width : 1, height > 0 ? height : 1);
  HGDIOBJ old_bitmap = SelectObject(memory, bitmap);
  HBRUSH background = CreateSolidBrush(background_);
  FillRect(memory, &client, background);
  DeleteObject(background);
  HGDIOBJ old_font = SelectObject(memory, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(memory, TRANSPARENT);

  // A pane whose line height is not yet known falls back to 17 pixels.
  const int line_height = pane_.LineHeight > 0 ? pane_.LineHeight : 17;
  // Centres the text in its line: a 17-pixel line and a 12-pixel font give (17 - 12) / 2 = 2.
  const int text_offset = (line_height - font_height_) / 2;
  // Stops at the last entry or once a line would start below the client; the lowest line may be
  // cut off.
  for (int index = pane_.TopLine, y = 0; index < pane_.Count() && y < height; ++index, y += line_height) {
    const FileInfo& item = pane_.Item(index);
    RECT line{2, y, width - 2, y + line_height};
    // Only the active pane shows its cursor line, always in white text on the cursor colour.
    const bool cursor = index == pane_.Cursor && pane_.Active;
    if (cursor) {
      HBRUSH brush = CreateSolidBrush(cursor_);
      FillRect(memory, &line, brush);
      DeleteObject(brush);
    }
    COLORREF color = item.IsFolder() ? folder_ : text_;
    if (cursor) color = RGB(255, 255, 255);
    SetTextColor(memory, color);
    RECT text = line;
    text.top += text_offset;
    std::wstring name = win::Wide(item.Name());
    if (pane_.Marked(index)) name = L"* " + name;
    DrawTextW(memory, name.c_str(), -1, &text, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    // Drawn over the same rectangle as the name, at its right end.
    if (item.IsFolder()) DrawTextW(memory, L"<DIR>", -1, &text, DT_SINGLELINE | DT_NOPREFIX | DT_RIGHT);
  }
  // The font and bitmap are selected out again before the bitmap and memory DC are deleted.
  BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old_font);
  SelectObject(memory, old_bitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

}  // namespace karvo
