// Benchmark of the folder watchers in the running main window: how long a new file takes to show in the
// pane (from its creation to the pass of the message loop that finds it listed), and how many re-reads a
// burst of 10,000 files made by another process costs.
// Usage: bench_monitor            (the benchmark)
//        bench_monitor make FOLDER COUNT   (the other process: makes COUNT empty files in FOLDER)
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/win/bench_program.h"
#include "platform/text/paths.h"
#include "platform/win/wide.h"

namespace {

using karvo::PaneSide;
using karvo::bench::Pump;

bool Lists(const karvo::TKVFLIST& pane, const std::string& name) {
  for (int i = 0; i < pane.Count(); ++i) {
    if (pane.Item(i).Name() == name) return true;
  }
  return false;
}

// Starts this program as the other process that makes files; answers its process handle.
HANDLE StartMaker(const std::wstring& mode, const std::wstring& path, const std::wstring& argument) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring line = L"\"" + std::wstring(self) + L"\" " + mode + L" \"" + path + L"\" " + argument;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return nullptr;
  CloseHandle(process.hThread);
  return process.hProcess;
}

int MakeFiles(const std::wstring& folder, int count) {
  for (int i = 0; i < count; ++i) {
    const std::wstring path = folder + L"\\made" + std::to_wstring(i);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
  return 0;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc == 4 && std::wstring(argv[1]) == L"make") return MakeFiles(argv[2], _wtoi(argv[3]));

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring root = std::wstring(temp) + L"karvo-bench-monitor-" + std::to_wstring(GetCurrentProcessId()) +
                            L"-" + std::to_wstring(GetTickCount64());
  const std::wstring single = root + L"\\single", flood = root + L"\\flood";
  CreateDirectoryW(root.c_str(), nullptr);
  CreateDirectoryW(single.c_str(), nullptr);
  CreateDirectoryW(flood.c_str(), nullptr);

  auto program = std::make_unique<karvo::bench::BenchProgram>(
      karvo::win::Utf8(root), "KARVOFM-monitorbench",
      std::vector<std::string>{karvo::win::Utf8(single), karvo::win::Utf8(flood)});
  if (!program->created()) return 1;
  karvo::TKVFORM* form = &program->form();
  Pump(1000);

  // One file, several times: the median of the delays.
  std::vector<double> delays;
  for (int round = 0; round < 5; ++round) {
    const std::wstring name = L"one" + std::to_wstring(round) + L".txt";
    // Made here: the notice comes from the system the same way whichever process makes the file.
    const ULONGLONG signalled = GetTickCount64();
    HANDLE file = CreateFileW((single + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    const ULONGLONG give_up = signalled + 10000;
    while (!Lists(form->Pane(PaneSide::kLeft), karvo::win::Utf8(name)) && GetTickCount64() < give_up) Pump(2);
    delays.push_back(static_cast<double>(GetTickCount64() - signalled));
    Pump(800);
  }
  std::sort(delays.begin(), delays.end());

  std::printf("notice_to_redraw_ms %.0f\n", delays[delays.size() / 2]);
  std::printf("notice_to_redraw_max_ms %.0f\n", delays.back());
  std::fflush(stdout);
  // The burst.
  const int before = program->subsystems().Resident().Rereads(PaneSide::kRight);
  const ULONGLONG burst_started = GetTickCount64();
  HANDLE maker = StartMaker(L"make", flood, L"10000");
  while (maker && WaitForSingleObject(maker, 0) == WAIT_TIMEOUT) Pump(10);
  const ULONGLONG burst_ms = GetTickCount64() - burst_started;
  if (maker) CloseHandle(maker);
  Pump(1500);
  const int rereads = program->subsystems().Resident().Rereads(PaneSide::kRight) - before;
  const int listed = form->Pane(PaneSide::kRight).Count();

  std::printf("flood_rereads %d\n", rereads);
  std::printf("flood_seconds %.1f\n", static_cast<double>(burst_ms) / 1000.0);
  std::printf("flood_listed %d\n", listed);

  program.reset();  // its watchers end before their folders go
  SHFILEOPSTRUCTW remove{};
  std::wstring from = root + L'\0';
  remove.wFunc = FO_DELETE;
  remove.pFrom = from.c_str();
  remove.fFlags = FOF_NO_UI;
  SHFileOperationW(&remove);
  return 0;
}
