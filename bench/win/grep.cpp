// The grep under Wine: the same search as bench/native/grep.cpp (the tree it made, the same string)
// through the programs' own file and folder services. Prints the best of three turns in seconds; the
// script beside it times GNU grep on the same tree and prints the ratio.
#include "editor/grep.h"

#include <windows.h>
// shellapi.h builds on the types of windows.h.
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string>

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
  double best = 1e30;
  uint64_t hits = 0;
  for (int run = 0; run < 3; ++run) {
    karvo::GrepProgress progress;
    LARGE_INTEGER frequency{}, start{}, end{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    karvo::RunGrep(
        karvo::SystemFolders(), karvo::SystemFileSystem(), request, [](std::string) {}, &progress);
    QueryPerformanceCounter(&end);
    best = std::min(best, static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart));
    hits = progress.hits;
  }
  std::printf("grep_wine_hits %llu\n", static_cast<unsigned long long>(hits));
  std::printf("grep_wine_seconds %.3f\n", best);
  return 0;
}
