// How the two panes share the width (see pane_split.h).
#include "karvo/main/pane_split.h"

#include <algorithm>

namespace karvo {

int StepSplitPercent(int percent, int step, int direction) {
  // 75 + 25 gives 100 and is taken back to 75; 25 − 25 gives 0 and is raised to 25; 150 with
  // direction 0 gives 125, which becomes the default 50.
  int result = percent + direction * step;
  if (result <= 0)
    result += step;
  else if (result >= 100)
    result -= step;
  return result > 0 && result < 100 ? result : kDefaultSplitPercent;
}

int LeftPaneWidth(int both_panes_width, int percent) {
  if (both_panes_width <= 0) return 0;
  // Multiplied in 64 bits to avoid overflow, then clamped, so shares outside 0..100 stay within
  // the width; 797 at 50 % gives 398.
  const long long width = static_cast<long long>(both_panes_width) * percent / 100;
  return static_cast<int>(std::clamp<long long>(width, 0, both_panes_width));
}

// Mirrors the share only when the active side is the narrower: 30 with the left active becomes 70,
// 70 with the right active becomes 30.
int WideActivePercent(int percent, bool right_active) {
  if (!right_active && percent < 50) return 100 - percent;
  if (right_active && percent > 50) return 100 - percent;
  return percent;
}

}  // namespace karvo
