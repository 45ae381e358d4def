// Which of the two panes: the left one (KVFLIST1) or the right one (KVFLIST2).
#pragma once

namespace karvo {

enum class PaneSide { kLeft, kRight };

inline constexpr PaneSide OtherSide(PaneSide side) {
  return side == PaneSide::kLeft ? PaneSide::kRight : PaneSide::kLeft;
}

// The pane's bit in a mask of both panes: 1 left, 2 right.
inline constexpr int PaneBit(PaneSide side) { return side == PaneSide::kLeft ? 1 : 2; }

}  // namespace karvo
