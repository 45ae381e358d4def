// A plain panel of the main window: a filled area with an optional coloured title label and a line of
// text, or a content window that fills it. Areas whose owners come later are panels; a press on one can
// be reported to the main window.
#pragma once

#include <functional>
#include <string>

#include "platform/win/window.h"

namespace karvo {

// The creation parameters of a child window of the main window that paints its whole area itself.
win::Window::CreateParams PaintedChildParams(std::wstring class_name, HWND parent);

class PanelWindow final : public win::Window {
 public:
  bool Create(HWND parent, std::string name);

  void SetBackground(COLORREF color);
  void SetLabel(std::string label, COLORREF color);
  void SetLabelColor(COLORREF color);
  // `shorter` (when given) is drawn instead while the whole text does not fit a right-aligned panel.
  void SetText(std::string text, std::string shorter = {});
  void SetFont(HFONT font);  // not owned
  void SetTextRightAligned(bool right);
  // A child window that covers the whole panel and follows its size; presses on it that it passes to
  // its parent reach the panel's press handler.
  void SetContent(HWND content);
  void SetOnPress(std::function<void()> on_press) { on_press_ = std::move(on_press); }

  const std::string& name() const { return name_; }
  const std::string& text() const { return text_; }
  COLORREF label_color() const { return label_color_; }
  HFONT font() const { return font_; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void Paint();
  void FitContent();

  std::string name_;
  std::string label_;
  std::string text_;
  std::string shorter_text_;
  COLORREF background_ = GetSysColor(COLOR_BTNFACE);
  COLORREF label_color_ = RGB(0, 0, 128);
  HFONT font_ = nullptr;
  HWND content_ = nullptr;
  bool right_aligned_ = false;
  std::function<void()> on_press_;
};

}  // namespace karvo
