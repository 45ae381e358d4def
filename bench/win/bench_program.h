// The program as karvo.exe wires it, for the benchmarks: the main window with every subsystem, its files
// and registry values in places of the benchmark's own, questions answered as if Enter were pressed,
// created and shown. Header only, like the tests' running program.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "karvo/main/win/wired_program.h"
#include "platform/app_locations.h"
#include "platform/prompter.h"
#include "platform/settings/registry_store.h"

namespace karvo::bench {

// Answers every question as if Enter were pressed, so nothing waits for a user.
class AnsweringPrompter final : public Prompter {
 public:
  PromptAnswer Ask(const Prompt& prompt) override {
    return prompt.buttons == PromptButtons::YesNo || prompt.buttons == PromptButtons::YesNoCancel ? PromptAnswer::Yes
                                                                                                  : PromptAnswer::Ok;
  }
};

// Runs the messages that are waiting, or those of the next `milliseconds`.
inline void Pump(DWORD milliseconds = 0) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (GetTickCount64() >= end) return;
    Sleep(1);
  }
}

class BenchProgram {
 public:
  // `folder` holds the program's files; `registry_name` names the benchmark's registry key; the panes
  // start in `start_folders`.
  BenchProgram(const std::string& folder, const std::string& registry_name, std::vector<std::string> start_folders)
      : registry_(OpenBenchRegistry(folder, registry_name)), program_(prompter_, *registry_, Options(start_folders)) {
    created_ = form().Create();
    if (!created_) return;
    form().Show(SW_SHOWNORMAL);
    Pump();
  }

  bool created() const { return created_; }
  TKVFORM& form() { return program_.form(); }
  MainRoles& roles() { return program_.roles(); }
  ProgramSubsystems& subsystems() { return program_.subsystems(); }

 private:
  // The program's files and registry values in places of the benchmark's own; no first-run tips and no
  // question on closing.
  static std::unique_ptr<ValueStore> OpenBenchRegistry(const std::string& folder, const std::string& registry_name) {
    AppLocations locations = Locations();
    locations.program_folder = folder;
    locations.program_path = folder + "\\karvo.exe";
    locations.registry_root = "SOFTWARE\\Bremo\\" + registry_name;
    SetLocations(locations);
    std::unique_ptr<ValueStore> registry = OpenUserRegistryStore(locations.registry_root);
    for (auto [key, value] : {std::pair{"StartFlag", "1"}, {"POINT", "0"}, {"ExitChk", "0"}})
      registry->Write("INFO", key, value);
    return registry;
  }
  static MainFormOptions Options(std::vector<std::string> start_folders) {
    MainFormOptions options;
    options.arguments = std::move(start_folders);
    options.quit_on_destroy = false;
    options.show_tips = [](HWND, int, bool) { return false; };
    return options;
  }

  AnsweringPrompter prompter_;
  std::unique_ptr<ValueStore> registry_;
  WiredProgram program_;
  bool created_ = false;
};

}  // namespace karvo::bench
