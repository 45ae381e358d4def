// Entry point of karvopad.exe: the editor window, then the command line once the window shows.
#include <windows.h>
// shellapi.h builds on the types of windows.h.
#include <shellapi.h>

#include <string>
#include <vector>

#include "karvopad/win/pad_window.h"
#include "platform/app_locations.h"
#include "platform/file_system.h"
#include "platform/win/message_box_prompter.h"
#include "platform/win/process_setup.h"
#include "platform/win/wide.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show_command) {
  karvo::win::InitialiseProcess();
  std::vector<std::string> arguments;
  int count = 0;
  // Index 0 is the program itself and is skipped. The list from CommandLineToArgvW is freed with
  // LocalFree, and the arguments reach Start as UTF-8.
  if (wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 1; i < count; ++i) arguments.push_back(karvo::win::Utf8(list[i]));
    LocalFree(list);
  }
  // The message boxes have no owner until the window exists; SetOwner then attaches them to it.
  karvo::win::MessageBoxPrompter prompter(nullptr, "KarvoPad");
  karvo::PadWindow window(prompter, karvo::SystemFileSystem());
  window.QuitWhenClosed();
  if (!window.Create()) return 1;
  prompter.SetOwner(window.hwnd());
  ShowWindow(window.hwnd(), show_command);
  UpdateWindow(window.hwnd());
  // Start runs once the window is visible, so a read error box or a grep result appears over it.
  window.Start(arguments);
  MSG msg;
  // GetMessageW returns 0 on WM_QUIT and -1 on failure, and either ends the loop. WM_QUIT comes
  // from OnDestroyed once QuitWhenClosed is set.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}
