// Runs a call into outside code (an image plug-in) on a worker thread of its own, so that a crash or a
// hang in it does not take the program down: a fatal exception on that thread ends only the thread, and
// the caller stops waiting after a time-out. While it waits, the calling thread keeps painting.
//
// Everything the call touches must be owned by the call itself (captured by value or through a shared
// pointer): after a time-out the worker may still run and write to it.
#pragma once

#include <windows.h>

#include <functional>

namespace karvo {

enum class GuardOutcome { kReturned, kCrashed, kTimedOut };

struct GuardResult {
  GuardOutcome outcome = GuardOutcome::kReturned;
  int value = 0;             // the call's answer when it returned
  DWORD exception_code = 0;  // the fatal exception when it crashed
};

// `on_wait` runs on the calling thread about every 50 ms while the call runs (progress display).
GuardResult RunGuarded(std::function<int()> call, DWORD timeout_ms, const std::function<void()>& on_wait = {});

}  // namespace karvo
