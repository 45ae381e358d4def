// One instance of Karvo at a time: the named mutex "KVPrevInst" admits the first; a later start brings
// the first one's main window forward and ends.
#pragma once

#include "platform/win/handles.h"

namespace karvo {

inline constexpr wchar_t kInstanceMutexName[] = L"KVPrevInst";

class SingleInstanceLock {
 public:
  // Creates the mutex (not owned); false when it existed already, that is, another instance runs.
  bool Acquire(const wchar_t* name = kInstanceMutexName);

 private:
  win::UniqueObject mutex_;
};

// Finds the running instance's main window by its class, restores it when minimised and brings it to
// the foreground. False when there is no such window.
bool BringRunningInstanceForward(const wchar_t* class_name);

}  // namespace karvo
