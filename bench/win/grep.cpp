// The grep under Wine: the same search as bench/native/grep.cpp (the tree it made, the same string)
// through the programs' own file and folder services. Prints the best of three turns in seconds (also
// with one file searched at a time), the best of three bare reads of the same files through the same
// service (open, read, close, no search: what the system alone costs under Wine), and of its part
// without the reading (open, size, close); the script beside it times GNU grep on the same tree and
// prints the ratios.
#include "editor/grep.h"

#include <windows.h>
// shellapi.h builds on the types of windows.h.
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win/wide.h"

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 2) {
    std::fprintf(stderr, "usage: bench_grep TREE\n");
    return 2;
  }
  karvo::GrepRequest request;
  request.root = karvo::win::Utf8(argv[1]);
  LocalFree(argv);
  request.text = "検索対象語";
  request.options.sub_folders = true;
  // The best of three turns with `workers` files read and searched at once.
  uint64_t hits = 0;
  auto time_grep = [&](size_t workers) {
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
      karvo::GrepProgress progress;
      LARGE_INTEGER frequency{}, start{}, end{};
      QueryPerformanceFrequency(&frequency);
      QueryPerformanceCounter(&start);
      karvo::RunGrep(
          karvo::SystemFolders(), karvo::SystemFileSystem(), request, [](std::string) {}, &progress, workers);
      QueryPerformanceCounter(&end);
      best =
          std::min(best, static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart));
      hits = progress.hits;
    }
    return best;
  };
  const double best = time_grep(karvo::kGrepWorkers);
  const double best_one = time_grep(1);
  // The bare reads: every file the grep read, in the same order.
  std::vector<std::string> paths;
  karvo::FolderItem item;
  for (const std::string& folder : karvo::GrepFolders(karvo::SystemFolders(), request.root, true)) {
    const auto entries = karvo::SystemFolders().Enumerate(folder);
    while (entries && entries->Next(item))
      if (!(item.attributes & karvo::kAttrFolder)) paths.push_back(folder + "\\" + item.name);
  }
  double best_read = 1e30;
  std::string bytes;
  for (int run = 0; run < 3; ++run) {
    LARGE_INTEGER frequency{}, start{}, end{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    for (const std::string& path : paths) karvo::SystemFileSystem().ReadFileInto(path, bytes);
    QueryPerformanceCounter(&end);
    best_read = std::min(best_read,
                         static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart));
  }
  // The part of the bare reads that is no reading: open, size and close of each file, the three requests
  // to the Wine server that every file costs.
  double best_open = 1e30;
  std::vector<std::wstring> wide_paths;
  for (const std::string& path : paths) wide_paths.push_back(karvo::win::WidePath(path));
  for (int run = 0; run < 3; ++run) {
    LARGE_INTEGER frequency{}, start{}, end{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    for (const std::wstring& path : wide_paths) {
      const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
      if (file == INVALID_HANDLE_VALUE) continue;
      LARGE_INTEGER size{};
      GetFileSizeEx(file, &size);
      CloseHandle(file);
    }
    QueryPerformanceCounter(&end);
    best_open = std::min(best_open,
                         static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart));
  }
  std::printf("grep_wine_hits %llu\n", static_cast<unsigned long long>(hits));
  std::printf("grep_wine_seconds %.3f\n", best);
  std::printf("grep_wine_one_worker_seconds %.3f\n", best_one);
  std::printf("grep_wine_read_seconds %.3f\n", best_read);
  std::printf("grep_wine_open_seconds %.3f\n", best_open);
  return 0;
}
