// The screen-edge call-up: the pointer found at an enabled edge or corner on two consecutive polls
// brings the window back.
#pragma once

#include <array>

namespace karvo {

// In the settings' order: upper-left, upper, upper-right, left, right, lower-left, lower, lower-right.
using EdgeTriggers = std::array<bool, 8>;

// Whether (x, y) on a screen of width × height pixels is at one of the enabled triggers.
bool PointerAtTrigger(const EdgeTriggers& triggers, int x, int y, int width, int height);

class EdgePoll {
 public:
  // One poll; true when the window is to be called up (at a trigger now and on the previous poll).
  bool Tick(bool at_trigger);

 private:
  bool armed_ = false;
};

}  // namespace karvo
