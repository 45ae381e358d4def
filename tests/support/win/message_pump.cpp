// Message pumping for the Windows tests (see message_pump.h).
#include "tests/support/win/message_pump.h"

#include <windows.h>

namespace karvo::testing {

void PumpMessages(int milliseconds) {
  const DWORD until = GetTickCount() + static_cast<DWORD>(milliseconds);
  MSG message;
  while (GetTickCount() < until) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(10);
  }
}

}  // namespace karvo::testing
