// The command tool bar: the shared glyph tool bar (platform/win/tool_bar.h) inside the main window's top
// band, its buttons made from the stored list (ToolBarButtons) with Karvo's tool glyphs, check buttons
// whose down state the owner sets, and each click handed to the owner with the button it was.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "karvo/main/tool_bar_model.h"
#include "platform/win/tool_bar.h"

namespace karvo {

class ToolBarWindow final : public win::ToolBar {
 public:
  ToolBarWindow();

  // A child of `parent` (the band panel) that fills it.
  bool Create(HWND parent);
  // Removes every button and makes those of `entries`.
  void Build(const std::vector<std::string>& entries);
  void Clear();
  // Sets the enabled state of every button and the down state of the check buttons.
  void Refresh(const std::function<bool(const ToolButton&)>& enabled, const std::function<bool(MenuState)>& down);

  void SetOnClick(std::function<void(const ToolButton&)> on_click) { on_click_ = std::move(on_click); }

  const std::vector<ToolButton>& Buttons() const { return buttons_; }

 private:
  std::vector<ToolButton> buttons_;
  std::function<void(const ToolButton&)> on_click_;
};

}  // namespace karvo
