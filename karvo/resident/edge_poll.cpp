/*
 * Maps the pointer to the eight edge and corner triggers and debounces hits over consecutive
 * polls.
 */
#include "karvo/resident/edge_poll.h"

namespace karvo {

bool PointerAtTrigger(const EdgeTriggers& triggers, int x, int y, int width, int height) {
  const bool left = x == 0, right = x == width - 1, top = y == 0, bottom = y == height - 1;
  // A corner pixel also counts for its two edges: (0, 0) fires upper-left, upper or left.
  const bool at[8] = {left && top, top, right && top, left, right, left && bottom, bottom, right && bottom};
  for (int i = 0; i < 8; ++i) {
    if (triggers[static_cast<std::size_t>(i)] && at[i]) return true;
  }
  return false;
}

// A hit is consumed when it fires, so a pointer that rests at a trigger calls up on every second
// poll.
bool EdgePoll::Tick(bool at_trigger) {
  if (armed_) {
    armed_ = false;
    return at_trigger;
  }
  armed_ = at_trigger;
  return false;
}

}  // namespace karvo
