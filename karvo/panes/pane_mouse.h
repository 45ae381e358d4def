// The mouse gestures of a pane's line area: moving the cursor, Shift and Ctrl presses, clear-on-release,
// drag-marking from the icon column with its auto-scroll, and the double click that enters a folder.
// Positions are line-area pixels; the view turns messages into these calls and redraws.
#pragma once

#include "karvo/panes/kvflist.h"
#include "karvo/panes/row_style.h"

namespace karvo {

enum class MouseButton { Left, Right };

struct MousePress {
  int x = 0;  // line-area pixels, without the horizontal scroll
  int y = 0;
  MouseButton button = MouseButton::Left;
  bool shift = false;
  bool ctrl = false;
};

// Which way an auto-scroll step moved the view.
enum class AutoScrollStep { None, Down, Up };

class PaneMouse {
 public:
  explicit PaneMouse(TKVFLIST& pane) : pane_(pane) {}

  // Geometry the gestures need, in device pixels.
  void SetIconCell(int width) { icon_cell_ = width; }
  void SetScroll(int h) { h_ = h; }
  void SetArchiveTest(ArchiveTest test) { is_archive_ = std::move(test); }

  // A press in the active pane (an inactive pane only forwards its presses). Answers true when
  // drag-marking started, so that the view captures the mouse and starts the auto-scroll timer.
  bool Press(const MousePress& press);
  // A move while drag-marking, at line-area y in an area of `area_height` pixels.
  void Move(int y, int area_height);
  // One auto-scroll tick while drag-marking: marks the row that scrolls in and tells the view which
  // way to scroll the picture by one line (the model's top line has moved already).
  AutoScrollStep Tick(int y, int area_height);
  // The release of the left button: drag-marking ends, a pending clear runs, and after a double click
  // on a folder (or anything but an archive) the pane enters it.
  void Release();
  // A double click: remembers whether the cursor entry is an archive, for the release.
  void DoubleClick();
  // A drag out of the pane started from the press: the release that ends it clears nothing and enters
  // nothing.
  void DragStarted();

  bool DragMarking() const { return drag_marking_; }
  bool ClearPending() const { return clear_on_release_; }

 private:
  int RowAt(int y) const;
  void MarksChanged();

  TKVFLIST& pane_;
  ArchiveTest is_archive_ = LooksLikeArchive;
  int icon_cell_ = 18;
  int h_ = 0;
  bool drag_marking_ = false;
  bool clear_on_release_ = false;
  bool double_clicked_ = false;
  bool double_clicked_archive_ = false;
};

}  // namespace karvo
