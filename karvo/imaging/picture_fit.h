// Where the picture face puts a picture: fitted to the view box or at its natural size, centred, with
// every half and every scaled side rounded to the nearest integer (halves to the even one).
#pragma once

#include <cstdint>

namespace karvo {

struct PicturePlacement {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PicturePlacement&) const = default;
};

// num / den rounded to the nearest integer, a half to the even one; den must be positive.
int64_t DivRoundHalfEven(int64_t num, int64_t den);

// The fitted placement of a `width` × `height` picture in a `box_width` × `box_height` box. The side that
// overflows more decides: when it is larger than the box (or `fit_small`), the picture takes the box's
// size on that side and keeps its proportions, centred on the other. Otherwise the picture keeps its size,
// centred both ways. Equal overflows take the height rule, which then gives the same proportions.
// A picture without size answers an empty placement at the top left.
PicturePlacement FitPicture(int width, int height, int box_width, int box_height, bool fit_small);

// The natural size at the top left (fitting off: the box scrolls).
inline PicturePlacement NaturalPlacement(int width, int height) { return {0, 0, width, height}; }

}  // namespace karvo
