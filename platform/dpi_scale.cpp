// DPI scaling (see dpi_scale.h).
#include "platform/dpi_scale.h"

#include <algorithm>

namespace karvo {

int ScaleToDpi(int size96, int dpi) {
  if (dpi <= 0) dpi = 96;
  // Adding ±48, half of 96, before the division rounds half away from zero: 10 at 144 DPI gives
  // (1440 + 48) / 96 = 15.
  const long long scaled = (static_cast<long long>(size96) * dpi + (size96 >= 0 ? 48 : -48)) / 96;
  return static_cast<int>(std::clamp<long long>(scaled, -1'000'000, 1'000'000));
}

int UnscaleFromDpi(int size, int dpi) {
  if (dpi <= 0) dpi = 96;
  // The same rounding with half of `dpi`; the long long product cannot overflow for any int input.
  const long long unscaled = (static_cast<long long>(size) * 96 + (size >= 0 ? dpi / 2 : -dpi / 2)) / dpi;
  return static_cast<int>(std::clamp<long long>(unscaled, -1'000'000, 1'000'000));
}

}  // namespace karvo
