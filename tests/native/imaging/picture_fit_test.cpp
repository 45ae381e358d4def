// The picture face's placement arithmetic, with exact pixel positions.
#include "karvo/imaging/picture_fit.h"

#include <gtest/gtest.h>

namespace karvo {
namespace {

TEST(DivRoundHalfEven, RoundsHalvesToTheEvenNeighbour) {
  struct Case {
    int64_t num, den, expected;
  };
  for (const Case& c : {Case{5, 2, 2},
                        {7, 2, 4},
                        {401, 2, 200},
                        {403, 2, 202},
                        {-1, 2, 0},
                        {-3, 2, -2},
                        {-5, 2, -2},
                        {10, 3, 3},
                        {11, 3, 4},
                        {-10, 3, -3},
                        {-11, 3, -4},
                        {0, 7, 0}}) {
    EXPECT_EQ(DivRoundHalfEven(c.num, c.den), c.expected) << c.num << " / " << c.den;
  }
}

TEST(FitPicture, PlacesPicturesAsTheRulesSay) {
  struct Case {
    const char* what;
    int w, h, box_w, box_h;
    bool fit_small;
    PicturePlacement expected;
  };
  const Case cases[] = {
      // A small picture stays at natural size, centred.
      {"100x50 natural", 100, 50, 400, 300, false, {150, 125, 100, 50}},
      // The height overflow (-250) beats the width overflow (-300): 300 high, 600 wide, wider than the box.
      {"100x50 fit small", 100, 50, 400, 300, true, {-100, 0, 600, 300}},
      // Too high: the height rule, centred horizontally.
      {"tall", 200, 600, 400, 300, false, {150, 0, 100, 300}},
      // Too wide: the width rule, centred vertically.
      {"wide", 800, 200, 400, 300, false, {0, 100, 400, 100}},
      // Both too large; the width overflows more.
      {"wide and high", 1600, 900, 400, 300, false, {0, 38, 400, 225}},
      // Halves round to the even integer: 401 / 2 = 200.5 gives 200, 301 / 2 gives 150, 75 / 2 = 37.5 gives 38.
      {"odd box", 100, 75, 401, 301, false, {150, 112, 100, 75}},
      {"scaled half", 3, 2, 7, 5, true, {0, 0, 8, 5}},
      // Equal overflows take the height rule: the picture then fits the box.
      {"equal overflow", 500, 400, 400, 300, false, {12, 0, 375, 300}},
      {"equal fit", 400, 300, 400, 300, false, {0, 0, 400, 300}},
      {"equal small", 100, 100, 400, 400, false, {150, 150, 100, 100}},
      // No picture: nothing placed.
      {"empty", 0, 50, 400, 300, true, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitPicture(c.w, c.h, c.box_w, c.box_h, c.fit_small), c.expected) << c.what;
  }
}

TEST(FitPicture, ScaledSidesRoundHalfToEven) {
  // 5 x 2 into 5 high: 12.5 wide rounds to 12, at 200 - 6 = 194.
  EXPECT_EQ(FitPicture(5, 2, 400, 5, true), (PicturePlacement{194, 0, 12, 5}));
  // 7 x 2 into 5 high: 17.5 wide rounds to 18, half of it 9.
  EXPECT_EQ(FitPicture(7, 2, 400, 5, true), (PicturePlacement{191, 0, 18, 5}));
}

}  // namespace
}  // namespace karvo
