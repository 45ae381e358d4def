// The system clock in local time.
#include <windows.h>

#include "platform/clock.h"
#include "platform/dos_time.h"

namespace karvo {
namespace {

class Win32Clock final : public Clock {
 public:
  int32_t NowDosTime() override {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return PackDosTime({now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond});
  }
};

}  // namespace

Clock& SystemClock() {
  static Win32Clock clock;
  return clock;
}

}  // namespace karvo
