// The list area of one pane until the detailed pane drawing takes it over: the pane's entries, one name
// per line with folders marked, the cursor line and marks shown. A press activates the pane.
#pragma once

#include <functional>

#include "karvo/panes/kvflist.h"
#include "platform/win/window.h"

namespace karvo {

class PaneListWindow final : public win::Window, public PaneView {
 public:
  explicit PaneListWindow(TKVFLIST& pane) : pane_(pane) {}
  ~PaneListWindow() override { pane_.SetView(nullptr); }

  bool Create(HWND parent);
  void SetFont(HFONT font, int height_px);  // font not owned
  void SetColors(COLORREF background, COLORREF text, COLORREF folder, COLORREF cursor);
  void SetOnPress(std::function<void()> on_press) { on_press_ = std::move(on_press); }

  // PaneView
  void Paint() override;
  void DrawLine(int index, bool icons, bool highlight) override;
  void DrawCursor(int index, bool on) override;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void PaintLines(HDC dc, const RECT& client);
  void Resized();

  TKVFLIST& pane_;
  HFONT font_ = nullptr;
  int font_height_ = 12;
  COLORREF background_ = RGB(255, 255, 255);
  COLORREF text_ = RGB(0, 0, 0);
  COLORREF folder_ = RGB(0, 0, 128);
  COLORREF cursor_ = RGB(0, 0, 255);
  std::function<void()> on_press_;
};

}  // namespace karvo
