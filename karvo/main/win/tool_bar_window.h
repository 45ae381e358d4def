// The command tool bar: a common-controls tool bar inside the main window's top band, its buttons made
// from the stored list (ToolBarButtons), our glyphs at 16 or 32 pixels by the window's DPI, the captions
// as tool tips, check buttons whose down state the owner sets, and each click handed to the owner.
#pragma once

#include <windows.h>
// commctrl.h builds on the types of windows.h.
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "karvo/main/tool_bar_model.h"
#include "platform/win/window.h"

namespace karvo {

class ToolBarWindow final : public win::Window {
 public:
  ToolBarWindow() = default;
  ~ToolBarWindow() override;

  // A child of `parent` (the band panel) that fills it.
  bool Create(HWND parent);
  // Removes every button and makes those of `entries`.
  void Build(const std::vector<std::string>& entries);
  void Clear();
  // Sets the enabled state of every button and the down state of the check buttons.
  void Refresh(const std::function<bool(const ToolButton&)>& enabled, const std::function<bool(MenuState)>& down);

  void SetOnClick(std::function<void(const ToolButton&)> on_click) { on_click_ = std::move(on_click); }

  const std::vector<ToolButton>& Buttons() const { return buttons_; }
  HWND Bar() const { return bar_; }
  bool Down(size_t index) const;
  bool Enabled(size_t index) const;
  // The button's place in the bar's client coordinates.
  RECT ButtonRect(size_t index) const;
  // A click on the button as the bar reports it (a check button changes its state first).
  void Click(size_t index);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void FollowDpi();
  int Scaled(int size96) const;

  HWND bar_ = nullptr;
  HIMAGELIST images_ = nullptr;
  int dpi_ = 96;
  int glyph_size_ = 16;
  std::vector<ToolButton> buttons_;
  std::vector<std::string> entries_;
  std::wstring tip_;  // the text of the tool tip being shown
  std::function<void(const ToolButton&)> on_click_;
};

}  // namespace karvo
