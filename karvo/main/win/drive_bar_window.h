// One drive bar: a row of flat drive buttons (glyph and caption, 9-point) of which at most one is down.
// It covers the panel it lives in; a click on a button is reported with its index, a press beside the
// buttons goes on to the panel (which activates its pane).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "karvo/main/drive_buttons.h"
#include "platform/win/handles.h"
#include "platform/win/window.h"

namespace karvo {

class DriveBarWindow final : public win::Window {
 public:
  bool Create(HWND parent);

  void SetButtons(const std::vector<DriveButtonInfo>& buttons);
  void Clear() { SetButtons({}); }
  // Puts button `index` down and every other one up; -1 leaves none down.
  void Press(int index);
  int Pressed() const { return pressed_; }
  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  const std::string& Caption(int index) const { return buttons_[static_cast<size_t>(index)].caption; }
  void SetOnClick(std::function<void(int index)> on_click) { on_click_ = std::move(on_click); }

  // The button's rectangle in client coordinates (left = index × 38 + 3, top 3, at 96 DPI).
  RECT ButtonRect(int index) const;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  struct Button {
    std::string caption;
    int glyph = 0;
  };
  int Scale(int size96) const;
  int HitTest(int x, int y) const;
  void OnButtonDown(UINT message, WPARAM wparam, LPARAM lparam);
  void OnMouseMove(int x, int y);
  void Paint();
  void PaintButton(HDC dc, int index);
  void MakeFont();

  std::vector<Button> buttons_;
  int pressed_ = -1;
  int hot_ = -1;
  int font_dpi_ = 0;
  win::UniqueGdiObject font_;
  std::function<void(int)> on_click_;
};

}  // namespace karvo
