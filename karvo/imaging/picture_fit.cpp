// The placement arithmetic of the picture face (see picture_fit.h).
#include "karvo/imaging/picture_fit.h"

namespace karvo {

// C++ division rounds toward zero, so a negative remainder is moved up to make this a floor
// division. For example, -3/2 gives 1 remainder -1, which becomes -2 remainder 1. Twice the
// remainder equals 2 and -2 is even, so the answer is -2. 5/2 gives 2, and 7/2 gives 4.
int64_t DivRoundHalfEven(int64_t num, int64_t den) {
  int64_t quotient = num / den;
  int64_t remainder = num % den;
  if (remainder < 0) {  // floor division
    remainder += den;
    --quotient;
  }
  const int64_t twice = remainder * 2;
  if (twice > den || (twice == den && (quotient & 1) != 0)) ++quotient;
  return quotient;
}

namespace {

int Half(int64_t value) { return static_cast<int>(DivRoundHalfEven(value, 2)); }

}  // namespace

// 400×300 in a 200×200 box overflows 200 in width against 100 in height, so the width rule
// applies. The new height is 300·200/400 = 150, and the top is Half(200) − Half(150) = 25, giving
// {0, 25, 200, 150}.
PicturePlacement FitPicture(int width, int height, int box_width, int box_height, bool fit_small) {
  if (width <= 0 || height <= 0) return {};
  const int64_t height_overflow = int64_t{height} - box_height;
  const int64_t width_overflow = int64_t{width} - box_width;
  if (height_overflow >= width_overflow && (height > box_height || fit_small)) {
    const int new_width = static_cast<int>(DivRoundHalfEven(int64_t{width} * box_height, height));
    return {Half(box_width) - Half(new_width), 0, new_width, box_height};
  }
  if (width_overflow > height_overflow && (width > box_width || fit_small)) {
    const int new_height = static_cast<int>(DivRoundHalfEven(int64_t{height} * box_width, width));
    return {0, Half(box_height) - Half(new_height), box_width, new_height};
  }
  // Reached when the box holds the picture and fit_small is off: the picture is centred at its own
  // size.
  return {Half(box_width) - Half(width), Half(box_height) - Half(height), width, height};
}

}  // namespace karvo
