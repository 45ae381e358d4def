// One instance of Karvo at a time (see single_instance.h).
#include "karvo/main/win/single_instance.h"

namespace karvo {

bool SingleInstanceLock::Acquire(const wchar_t* name) {
  // Creating and checking in one call: two starts at the same moment cannot both win.
  mutex_.reset(CreateMutexW(nullptr, FALSE, name));
  if (mutex_ && GetLastError() == ERROR_ALREADY_EXISTS) {
    mutex_.reset();
    return false;
  }
  return true;
}

bool BringRunningInstanceForward(const wchar_t* class_name) {
  const HWND window = FindWindowW(class_name, nullptr);
  if (!window) return false;
  if (IsIconic(window)) ShowWindowAsync(window, SW_RESTORE);
  SetForegroundWindow(window);
  return true;
}

}  // namespace karvo
