// A tool bar of glyph buttons: a common-controls tool bar inside a host window that fills its parent,
// glyphs from a bitmap strip of the program's resources at 16 or 32 pixels by the window's DPI, each
// button's hint as its tool tip, push and check buttons and separators, and each click handed to the
// owner by the button's index. Both programs build their tool bars on it.
#pragma once

#include <windows.h>
// commctrl.h builds on the types of windows.h.
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win/window.h"

namespace karvo::win {

// How the buttons look: the glyph strips (bitmap resource names, magenta where transparent), how many
// glyphs they hold, and the button and separator sizes at 96 DPI.
struct ToolBarLook {
  const wchar_t* glyphs16 = nullptr;
  const wchar_t* glyphs32 = nullptr;
  int glyph_count = 0;
  int button_width = 24;
  int button_height = 24;
  int separator_width = 8;
};

enum class ToolItemKind { kSeparator, kPush, kCheck };

struct ToolItem {
  ToolItemKind kind = ToolItemKind::kPush;
  int glyph = -1;  // -1: none
  std::string hint;
  bool grouped = false;  // one of a group of check buttons, one of which is down
  bool down = false;     // a check button that starts down
};

class ToolBar : public Window {
 public:
  ToolBar() = default;
  ~ToolBar() override;

  // A child of `parent` that fills it; false when Windows refused.
  bool Create(HWND parent, const ToolBarLook& look);
  // Removes every button and makes those of `items`, in order.
  void Build(const std::vector<ToolItem>& items);
  void Clear();

  // A click on a button (by the mouse or through Click), with its index.
  void SetOnPress(std::function<void(size_t index)> on_press) { on_press_ = std::move(on_press); }

  HWND Bar() const { return bar_; }
  size_t Count() const { return items_.size(); }
  const ToolItem& Item(size_t index) const { return items_[index]; }
  void SetEnabled(size_t index, bool enabled);
  void SetDown(size_t index, bool down);
  bool Down(size_t index) const;
  bool Enabled(size_t index) const;
  // The button's place in the bar's client coordinates.
  RECT ButtonRect(size_t index) const;
  // The height the bar wants at the window's DPI.
  int Height() const;
  // A click on the button as the bar reports it (a check button changes its state first).
  void Click(size_t index);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void FollowDpi();
  int Scaled(int size96) const;

  ToolBarLook look_;
  HWND bar_ = nullptr;
  HIMAGELIST images_ = nullptr;
  int dpi_ = 96;
  int glyph_size_ = 16;
  std::vector<ToolItem> items_;
  std::wstring tip_;  // the text of the tool tip being shown
  std::function<void(size_t)> on_press_;
};

}  // namespace karvo::win
