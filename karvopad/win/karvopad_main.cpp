// Entry point of karvopad.exe.
#include <windows.h>

#include "platform/win/process_setup.h"
#include "platform/win/window.h"

namespace {

// Until the editor window exists, KarvoPad shows an empty frame under its own class.
class PadFrame final : public karvo::win::Window {
 protected:
  void OnDestroyed() override { PostQuitMessage(0); }
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show_command) {
  karvo::win::InitialiseProcess();
  PadFrame frame;
  karvo::win::Window::CreateParams params;
  params.class_name = L"TKVEDForm";
  params.caption = "KarvoPad";
  if (!frame.Create(params)) return 1;
  ShowWindow(frame.hwnd(), show_command);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}
