// Benchmark of the file search: the breadth-first search of "ファイル検索" for a name pattern over a tree
// against a bare recursive FindFirstFileExW walk of the same tree, best of several runs each, taken in
// turns so that both see the same caches.
// Usage: bench_find.exe TREE   (bench/win/find.sh makes the tree of 200,000 files)
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "karvo/navigation/file_search.h"
#include "platform/text/paths.h"
#include "platform/win/handles.h"
#include "platform/win/wide.h"

namespace {

using namespace karvo;
using Timer = std::chrono::steady_clock;
constexpr int kRuns = 5;

double Ms(Timer::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Files and folders under `root`, read breadth first with the basic information level and large fetches.
size_t BareWalk(const std::wstring& root, size_t& files) {
  std::vector<std::wstring> queue{root};
  size_t folders = 0;
  WIN32_FIND_DATAW data;
  for (size_t next = 0; next < queue.size(); ++next) {
    const std::wstring folder = queue[next];
    win::UniqueFind find(FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                          nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!find) continue;
    ++folders;
    do {
      if (data.cFileName[0] == L'.' && (data.cFileName[1] == 0 || (data.cFileName[1] == L'.' && !data.cFileName[2])))
        continue;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        queue.push_back(folder + L"\\" + data.cFileName);
      } else {
        ++files;
      }
    } while (FindNextFileW(find.get(), &data));
  }
  return folders;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_find TREE\n");
    return 2;
  }
  const std::string root = StripTailYen(argv[1]);
  const std::wstring wide_root = win::WidePath(root);
  double walk_best = 1e30, find_best = 1e30;
  size_t files = 0, found = 0;
  for (int run = 0; run < kRuns; ++run) {
    files = 0;
    auto t0 = Timer::now();
    BareWalk(wide_root, files);
    walk_best = std::min(walk_best, Ms(Timer::now() - t0));

    found = 0;
    std::atomic<bool> stop{false};
    t0 = Timer::now();
    SearchFiles(SystemFolders(), {root, "*7?.txt", false, {}}, stop, [&](std::string) { ++found; });
    find_best = std::min(find_best, Ms(Timer::now() - t0));
  }
  std::printf("files %zu\n", files);
  std::printf("found %zu\n", found);
  std::printf("walk_ms %.1f\n", walk_best);
  std::printf("find_ms %.1f\n", find_best);
  std::printf("find_vs_walk_ratio %.2f\n", find_best / walk_best);
  return 0;
}
