// A plain panel of the main window (see panel_window.h).
#include "karvo/main/win/panel_window.h"

#include "platform/win/wide.h"

namespace karvo {

// A null background means no class brush, so nothing is erased behind the window; position and
// size start at zero for the layout to set.
win::Window::CreateParams PaintedChildParams(std::wstring class_name, HWND parent) {
  win::Window::CreateParams params;
  params.class_name = std::move(class_name);
  params.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  params.parent = parent;
  params.x = params.y = params.width = params.height = 0;
  params.background = nullptr;  // painted by the window
  return params;
}

// The name doubles as the window caption; WS_CLIPCHILDREN keeps the panel's own painting off a
// content window.
bool PanelWindow::Create(HWND parent, std::string name) {
  name_ = std::move(name);
  CreateParams params = PaintedChildParams(L"TKVPanel", parent);
  params.caption = name_;
  params.style |= WS_CLIPCHILDREN;
  return Window::Create(params);
}

// Each setter only stores its value and invalidates, so the next WM_PAINT draws the new state.
void PanelWindow::SetBackground(COLORREF color) {
  background_ = color;
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void PanelWindow::SetLabel(std::string label, COLORREF color) {
  label_ = std::move(label);
  SetLabelColor(color);
}

void PanelWindow::SetLabelColor(COLORREF color) {
  label_color_ = color;
  InvalidateRect(hwnd(), nullptr, TRUE);
}

// The window text always holds the whole text, never the shorter form, which only Paint uses; the
// hwnd check allows calling it before Create.
void PanelWindow::SetText(std::string text, std::string shorter) {
  text_ = std::move(text);
  shorter_text_ = std::move(shorter);
  if (hwnd()) SetWindowTextW(hwnd(), win::Wide(text_).c_str());  // the whole text for screen readers
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void PanelWindow::SetFont(HFONT font) {
  font_ = font;
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void PanelWindow::SetTextRightAligned(bool right) {
  right_aligned_ = right;
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void PanelWindow::SetContent(HWND content) {
  content_ = content;
  FitContent();
}

// The content is placed at the panel's client origin with its full client size, both when set and
// on each WM_SIZE.
void PanelWindow::FitContent() {
  if (!content_) return;
  RECT client;
  GetClientRect(hwnd(), &client);
  SetWindowPos(content_, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT PanelWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: FitContent(); return 0;
    // Presses on the panel itself, or passed up by its content window, reach the press handler.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      if (on_press_) on_press_();
      return 0;
    default: return Window::HandleMessage(message, wparam, lparam);
  }
}

void PanelWindow::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd(), &ps);
  RECT client;
  GetClientRect(hwnd(), &client);
  HBRUSH brush = CreateSolidBrush(background_);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  DrawEdge(dc, &client, BDR_RAISEDINNER, BF_RECT);  // the areas stay apart while they are empty
  HGDIOBJ old_font = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  RECT text_rect = client;
  text_rect.left += 4;
  const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
  if (!label_.empty()) {
    const std::wstring label = win::Wide(label_);
    SetTextColor(dc, label_color_);
    RECT measured = text_rect;
    // DT_CALCRECT only measures the label; the text then starts 8 pixels past its end, so a
    // 40-pixel label drawn from x = 4 puts the text at 52.
    DrawTextW(dc, label.c_str(), -1, &measured, format | DT_CALCRECT);
    DrawTextW(dc, label.c_str(), -1, &text_rect, format);
    text_rect.left = measured.right + 8;
  }
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  if (right_aligned_) text_rect.right -= 4;
  // Right-aligned text too long for the panel takes its shorter form, or loses its beginning: its end
  // says the most.
  const UINT placement =
      right_aligned_ ? (DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_RIGHT) : (format | DT_PATH_ELLIPSIS);
  std::wstring shown = win::Wide(text_);
  // Measured against the room left after the label and the right margin: with 200 pixels free, a
  // 260-pixel text is replaced by the shorter form, whose fit is not checked.
  if (right_aligned_ && !shorter_text_.empty()) {
    SIZE size{};
    GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
    if (size.cx > text_rect.right - text_rect.left) shown = win::Wide(shorter_text_);
  }
  // Left-aligned text is shortened in the middle of a path, right-aligned text is never given an
  // ellipsis.
  DrawTextW(dc, shown.c_str(), -1, &text_rect, placement);
  SelectObject(dc, old_font);
  EndPaint(hwnd(), &ps);
}

}  // namespace karvo
