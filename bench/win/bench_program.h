// What the benchmarks share: the program as karvo.exe wires it (the main window with every subsystem,
// its files and registry values in places of the benchmark's own, questions answered as if Enter were
// pressed), the benchmark's folder, file helpers and a timer. Header only, like the tests' running
// program.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/fileops/win/file_operation.h"
#include "karvo/main/win/wired_program.h"
#include "platform/app_locations.h"
#include "platform/prompter.h"
#include "platform/settings/registry_store.h"
#include "platform/text/paths.h"
#include "platform/win/process_setup.h"
#include "platform/win/wide.h"

namespace karvo::bench {

inline std::wstring W(const std::string& path) { return win::WidePath(path); }

inline void RemoveTree(const std::string& path) {
  WIN32_FIND_DATAW data{};
  HANDLE find = FindFirstFileW(W(JoinPath(path, "*")).c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::string child = JoinPath(path, win::Utf8(name));
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(child);
      } else {
        DeleteFileW(W(child).c_str());
      }
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  RemoveDirectoryW(W(path).c_str());
}

// A file of `size` bytes of a xorshift pattern from `seed`.
inline void WriteFileOfSize(const std::string& path, uint64_t size, uint32_t seed) {
  HANDLE file = CreateFileW(W(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  std::vector<uint32_t> block(1 << 18);
  uint32_t x = seed | 1;
  uint64_t left = size;
  while (left > 0) {
    for (uint32_t& word : block) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      word = x;
    }
    const DWORD step = static_cast<DWORD>(std::min<uint64_t>(left, block.size() * 4));
    DWORD written = 0;
    WriteFile(file, block.data(), step, &written, nullptr);
    left -= step;
  }
  CloseHandle(file);
}

// The process set up as the program's, and the benchmark's folder in the temporary folder
// ("karvo-bench-" + name), made when missing.
inline std::string StartBenchmark(std::string_view name) {
  win::InitialiseProcess();
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  wchar_t temp[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temp);
  const std::string root = JoinPath(win::Utf8(temp), "karvo-bench-" + std::string(name));
  CreateDirectoryW(W(root).c_str(), nullptr);
  return root;
}

inline double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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
  FileOperationCommands& operations() { return *dynamic_cast<FileOperationCommands*>(roles().file_operations); }
  // Runs the program's messages while an operation or a queued job is busy.
  void RunWhileBusy() {
    MSG message;
    while (operations().OperationBusy()) {
      if (!GetMessageW(&message, nullptr, 0, 0)) break;
      if (form().PreviewMessage(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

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
