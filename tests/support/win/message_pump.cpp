// Message pumping and keys for the Windows tests (see message_pump.h).
#include "tests/support/win/message_pump.h"

namespace karvo::testing {

// Drains the queue, then sleeps 5 ms, until the deadline; even 0 ms drains it once, and a message
// the preview takes is neither translated nor dispatched.
void PumpMessages(int milliseconds, const MessagePreview& preview) {
  const DWORD until = GetTickCount() + static_cast<DWORD>(milliseconds);
  MSG message;
  do {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (preview && preview(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(5);
  } while (GetTickCount() < until);
}

// Shift and Ctrl are set in the thread's key state while the posted keys are pumped, so handlers
// reading it see them; afterwards every key is cleared.
void PressKey(UINT code, bool shift, bool ctrl, HWND fallback, const MessagePreview& preview, int milliseconds) {
  BYTE state[256] = {};
  state[VK_SHIFT] = shift ? 0x80 : 0;
  state[VK_CONTROL] = ctrl ? 0x80 : 0;
  SetKeyboardState(state);
  HWND target = GetFocus() ? GetFocus() : fallback;
  // lParam 1 is a repeat count of one; 0xC0000001 adds the previous-state and transition bits of a
  // release.
  PostMessageW(target, WM_KEYDOWN, code, 1);
  PostMessageW(target, WM_KEYUP, code, static_cast<LPARAM>(0xC0000001u));
  PumpMessages(milliseconds, preview);
  BYTE none[256] = {};
  SetKeyboardState(none);
}

}  // namespace karvo::testing
