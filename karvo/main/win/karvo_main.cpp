// Entry point of karvo.exe: one instance, the splash window while the main window is created, then the
// message loop with the main window's key preview.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include "karvo/main/win/main_form.h"
#include "karvo/main/win/message_loop.h"
#include "karvo/main/win/point_dialog.h"
#include "karvo/main/win/single_instance.h"
#include "karvo/main/win/splash_form.h"
#include "karvo/main/win/wired_program.h"
#include "platform/app_locations.h"
#include "platform/settings/registry_store.h"
#include "platform/win/message_box_prompter.h"
#include "platform/win/process_setup.h"
#include "platform/win/wide.h"

namespace {

// A folder argument relative to the folder the program was started in, made absolute now: the program
// changes its current folder to its own before the panes read their start folders.
std::string AbsoluteArgument(const std::wstring& argument) {
  if (argument.empty() || argument.front() == L'$') return karvo::win::Utf8(argument);
  const DWORD size = GetFullPathNameW(argument.c_str(), 0, nullptr, nullptr);
  if (size == 0) return karvo::win::Utf8(argument);
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(argument.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return karvo::win::Utf8(argument);
  full.resize(length);
  return karvo::win::Utf8(full);
}

std::vector<std::string> StartArguments() {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; words && i < count; ++i) arguments.push_back(AbsoluteArgument(words[i]));
  if (words) LocalFree(words);
  return arguments;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show_command) {
  karvo::win::InitialiseProcess();
  karvo::SingleInstanceLock instance;
  if (!instance.Acquire()) {
    karvo::BringRunningInstanceForward(karvo::TKVFORM::kClassName);
    return 0;
  }
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);

  karvo::win::MessageBoxPrompter prompter;
  const std::unique_ptr<karvo::ValueStore> registry = karvo::OpenUserRegistryStore(karvo::Locations().registry_root);
  karvo::TSpl splash;
  karvo::MainFormOptions options;
  options.arguments = StartArguments();
  options.on_start_step = [&splash](int step) { splash.SetStep(step); };
  options.show_tips = [](HWND owner, int page, bool show_next_time) {
    karvo::TPointDlg tips;
    return tips.RunModal(owner, page, show_next_time);
  };
  karvo::WiredProgram program(prompter, *registry, std::move(options));
  karvo::TKVFORM& form = program.form();
  splash.Create(&form.StartStep);
  if (!form.Create()) return 1;
  prompter.SetOwner(form.hwnd());
  SetCurrentDirectoryW(karvo::win::WidePath(karvo::Locations().program_folder).c_str());
  splash.Destroy();
  form.Show(show_command);

  return karvo::RunMainMessageLoop(form);
}
