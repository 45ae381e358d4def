// The screen-edge call-up: which positions are triggers, and two consecutive hits.
#include "karvo/resident/edge_poll.h"

#include <gtest/gtest.h>

namespace karvo {
namespace {

TEST(EdgePoll, PositionsThatAreTriggers) {
  constexpr int W = 1280, H = 1024;
  struct Row {
    int trigger, x, y;
    bool hit;
  };
  const Row rows[] = {
      {0, 0, 0, true},         {0, 1, 0, false},         {1, 640, 0, true},     {1, 640, 1, false},
      {2, W - 1, 0, true},     {2, W - 2, 0, false},     {3, 0, 500, true},     {4, W - 1, 500, true},
      {4, W, 500, false},      {5, 0, H - 1, true},      {6, 300, H - 1, true}, {6, 300, H - 2, false},
      {7, W - 1, H - 1, true}, {7, W - 1, H - 2, false},
  };
  for (const Row& row : rows) {
    EdgeTriggers triggers{};
    triggers[static_cast<size_t>(row.trigger)] = true;
    EXPECT_EQ(PointerAtTrigger(triggers, row.x, row.y, W, H), row.hit) << row.trigger << " " << row.x << "," << row.y;
  }
  EXPECT_FALSE(PointerAtTrigger(EdgeTriggers{}, 0, 0, W, H));  // nothing enabled
}

TEST(EdgePoll, TwoConsecutiveHitsCallUpAndASingleTouchDoesNothing) {
  EdgePoll poll;
  EXPECT_FALSE(poll.Tick(true));  // armed
  EXPECT_TRUE(poll.Tick(true));   // second hit: call up, disarmed
  EXPECT_FALSE(poll.Tick(false));
  EXPECT_FALSE(poll.Tick(true));   // armed again
  EXPECT_FALSE(poll.Tick(false));  // moved away: disarmed
  EXPECT_FALSE(poll.Tick(true));
  EXPECT_TRUE(poll.Tick(true));
  EXPECT_FALSE(poll.Tick(true));  // after a call-up it has to arm again
  EXPECT_TRUE(poll.Tick(true));
}

}  // namespace
}  // namespace karvo
