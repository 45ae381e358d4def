// How the two panes share the width: the left pane's share in percent, moved by steps, and the
// wide-active rule that gives the active pane the larger share.
#pragma once

namespace karvo {

inline constexpr int kDefaultSplitPercent = 50;
inline constexpr int kDefaultSplitStep = 25;

// A move of the pane boundary by one step: towards the left, none (re-apply the share), towards the right.
enum class SplitMove { kLeft = -1, kNone = 0, kRight = +1 };

// The share after a move by one step (direction -1, 0 or +1). A result of 0 or less gets the step
// added back, one of 100 or more gets it taken away; a share still outside 1..99 (a broken setting)
// becomes the default.
int StepSplitPercent(int percent, int step, int direction);

// The left pane's width: (left + right) x percent / 100, truncated toward zero.
int LeftPaneWidth(int both_panes_width, int percent);

// The wide-active adjustment: the active side gets the larger share.
int WideActivePercent(int percent, bool right_active);

}  // namespace karvo
