// The program's message loop (see message_loop.h).
#include "karvo/main/win/message_loop.h"

#include "karvo/main/win/main_form.h"

namespace karvo {

int RunMainMessageLoop(TKVFORM& form) {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (form.PreviewMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace karvo
