// Entry point of karvo.exe.
#include <windows.h>

#include "karvo/main/win/main_form.h"
#include "platform/win/process_setup.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show_command) {
  karvo::win::InitialiseProcess();
  karvo::MainForm form;
  if (!form.Create(show_command)) return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}
