// What the file operation benchmarks share: the program as karvo.exe wires it (main window, subsystems,
// its own program folder and registry key, no prompts), file helpers and a timer.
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
#include "karvo/main/win/main_form.h"
#include "karvo/main/win/program_subsystems.h"
#include "platform/app_locations.h"
#include "platform/settings/registry_store.h"
#include "platform/text/paths.h"
#include "platform/win/process_setup.h"
#include "platform/win/wide.h"

namespace karvo::bench {

class NoPrompts final : public Prompter {
 public:
  PromptAnswer Ask(const Prompt&) override { return PromptAnswer::Ok; }
};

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

// The program in `folder` (both panes there), with the registry key `registry_root`.
class Program {
 public:
  Program(const std::string& folder, const std::string& registry_root) {
    AppLocations locations = Locations();
    locations.program_folder = folder;
    locations.program_path = folder + "\\karvo.exe";
    locations.registry_root = registry_root;
    SetLocations(locations);
    registry_ = OpenUserRegistryStore(locations.registry_root);
    for (auto [key, value] : {std::pair{"StartFlag", "1"}, {"POINT", "0"}, {"ExitChk", "0"}})
      registry_->Write("INFO", key, value);
    MainFormOptions options;
    options.arguments = {folder, folder};
    options.quit_on_destroy = false;
    form_ = std::make_unique<TKVFORM>(
        MainFormServices{prompter_, SystemFileSystem(), *registry_, UserSecretProtector(), SystemFolders(),
                         SystemDrives(), SystemNetwork(), SystemClock(), roles_},
        std::move(options));
    subsystems_ = std::make_unique<ProgramSubsystems>(*form_, roles_, SystemFileSystem(), prompter_, SystemDrives(),
                                                      SystemFolders(), SystemFileOps(), SystemClock());
    form_->Create();
    form_->Show(SW_SHOWNORMAL);
    operations_ = dynamic_cast<FileOperationCommands*>(roles_.file_operations);
  }
  ~Program() {
    form_.reset();
    subsystems_.reset();
  }

  TKVFORM& Form() { return *form_; }
  ProgramSubsystems& Subsystems() { return *subsystems_; }
  FileOperationCommands& Operations() { return *operations_; }
  // Runs the program's messages while an operation or queued job is busy.
  void RunWhileBusy() {
    MSG message;
    while (operations_->OperationBusy()) {
      if (!GetMessageW(&message, nullptr, 0, 0)) break;
      if (form_->PreviewMessage(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

 private:
  NoPrompts prompter_;
  MainRoles roles_;
  std::unique_ptr<ValueStore> registry_;
  std::unique_ptr<TKVFORM> form_;
  std::unique_ptr<ProgramSubsystems> subsystems_;
  FileOperationCommands* operations_ = nullptr;
};

}  // namespace karvo::bench
