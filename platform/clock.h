// The local wall-clock time, as an interface so that tests can fix it.
#pragma once

#include <cstdint>

namespace karvo {

class Clock {
 public:
  virtual ~Clock() = default;
  // Now, local time, as a packed DOS date-time (see platform/dos_time.h).
  virtual int32_t NowDosTime() = 0;
};

// The system's clock (Win32 in the programs).
Clock& SystemClock();

}  // namespace karvo
