// A splitter between two areas of the main window: dragging it reports how far it moved from where the
// press began; the main window turns that into a pane share or an area size.
#pragma once

#include <functional>

#include "platform/win/window.h"

namespace karvo {

class SplitterWindow final : public win::Window {
 public:
  enum class Direction { Vertical, Horizontal };  // a vertical bar moves left and right

  bool Create(HWND parent, Direction direction);
  void SetOnBegin(std::function<void()> on_begin) { on_begin_ = std::move(on_begin); }
  void SetOnDrag(std::function<void(int offset)> on_drag) { on_drag_ = std::move(on_drag); }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  int CursorOffset() const;

  Direction direction_ = Direction::Vertical;
  POINT press_{};
  bool dragging_ = false;
  std::function<void()> on_begin_;
  std::function<void(int)> on_drag_;
};

}  // namespace karvo
