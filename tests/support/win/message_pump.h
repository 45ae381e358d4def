// Runs the thread's messages for a while, as a message loop would, so that posted messages, timers and
// painting happen inside a test.
#pragma once

#include <windows.h>

#include <functional>

namespace karvo::testing {

// The program's key preview, given every message first (TKVFORM::PreviewMessage); true when it took it.
using MessagePreview = std::function<bool(MSG&)>;

void PumpMessages(int milliseconds, const MessagePreview& preview = {});

// A key press and release as the keyboard sends them to the focused window (or `fallback`), with Shift
// and Ctrl held as given while the messages run through `preview` and the loop for `milliseconds`.
void PressKey(UINT code, bool shift, bool ctrl, HWND fallback, const MessagePreview& preview, int milliseconds = 30);

}  // namespace karvo::testing
