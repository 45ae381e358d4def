// Benchmark of the copy engine against the system's copy on the same data, on the same drive, in one
// run: one 1 GB file (the engine's job as the program runs it, against CopyFileW), and 20,000 files of
// 1-16 KB in 200 folders (against a plain loop of CreateDirectoryW and CopyFileW over the same tree).
// The engine runs in the real main window with its log, copy bar and panes. Each figure is the best of
// four runs, the two sides taking turns at going first.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/win/bench_program.h"
#include "karvo/fileops/copy_rules.h"
#include "karvo/fileops/win/file_operation.h"
#include "platform/text/paths.h"
#include "platform/win/process_setup.h"
#include "platform/win/wide.h"

namespace {

using namespace karvo;
using bench::RemoveTree;
using bench::Seconds;
using bench::W;
using bench::WriteFileOfSize;
using Clock = std::chrono::steady_clock;

constexpr uint64_t kBigSize = 1ull << 30;
constexpr int kFolders = 200;
constexpr int kFilesPerFolder = 100;
constexpr int kRuns = 4;  // two with each side first

std::string FolderName(int folder) {
  char name[16];
  snprintf(name, sizeof(name), "d%03d", folder);
  return name;
}
std::string SmallName(int file) {
  char name[16];
  snprintf(name, sizeof(name), "f%02d.dat", file);
  return name;
}

void MakeData(const std::string& data) {
  CreateDirectoryW(W(data).c_str(), nullptr);
  if (GetFileAttributesW(W(JoinPath(data, "big\\big.bin")).c_str()) == INVALID_FILE_ATTRIBUTES) {
    fprintf(stderr, "copy benchmark: writing the 1 GB file\n");
    CreateDirectoryW(W(JoinPath(data, "big")).c_str(), nullptr);
    WriteFileOfSize(JoinPath(data, "big\\big.bin"), kBigSize, 12345);
  }
  const std::string small = JoinPath(data, "small");
  if (GetFileAttributesW(W(JoinPath(small, "d199\\f99.dat")).c_str()) == INVALID_FILE_ATTRIBUTES) {
    fprintf(stderr, "copy benchmark: writing 20,000 small files\n");
    CreateDirectoryW(W(small).c_str(), nullptr);
    for (int folder = 0; folder < kFolders; ++folder) {
      const std::string path = JoinPath(small, FolderName(folder));
      CreateDirectoryW(W(path).c_str(), nullptr);
      for (int file = 0; file < kFilesPerFolder; ++file) {
        const uint32_t n = static_cast<uint32_t>(folder * kFilesPerFolder + file);
        WriteFileOfSize(JoinPath(path, SmallName(file)), 1024 + (n * 2654435761u) % (15 * 1024), n);
      }
    }
  }
}

// Reads a file to its end and drops the bytes: it is in the system's cache afterwards.
void ReadWhole(const std::string& path) {
  HANDLE file = CreateFileW(W(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  std::vector<char> buffer(4 << 20);
  DWORD read = 0;
  while (ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr) && read > 0) {
  }
  CloseHandle(file);
}

// A plain loop over the tree: each folder made, each file copied by the system.
void SystemCopyTree(const std::string& from, const std::string& to) {
  CreateDirectoryW(W(to).c_str(), nullptr);
  WIN32_FIND_DATAW data{};
  HANDLE find = FindFirstFileW(W(JoinPath(from, "*")).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::string child = win::Utf8(name);
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      SystemCopyTree(JoinPath(from, child), JoinPath(to, child));
    } else {
      CopyFileW(W(JoinPath(from, child)).c_str(), W(JoinPath(to, child)).c_str(), FALSE);
    }
  } while (FindNextFileW(find, &data));
  FindClose(find);
}

// Queues one job and runs the program's messages until it is done.
void Copy(bench::BenchProgram& program, const std::string& source, const std::string& destination,
          const std::string& entry, bool folder) {
  copying::CopyJob job;
  job.source = source + "\\";
  job.destination = destination + "\\";
  job.entries = {{entry, folder}};
  program.operations().Engine().Queue(job);
  program.RunWhileBusy();
}

}  // namespace

int main() {
  const std::string root = bench::StartBenchmark("copy");
  const std::string data = JoinPath(root, "data");
  const std::string out = JoinPath(root, "out");
  MakeData(data);
  RemoveTree(out);
  CreateDirectoryW(W(out).c_str(), nullptr);
  bench::BenchProgram program(root, "KARVOFM-copybench", {root, root});

  // Each side is timed both first and second in a run: the file system's work left over from the side
  // before (the previous copy's written pages, its deleted blocks) slows whichever comes next.
  const std::string big_source = JoinPath(data, "big\\big.bin");
  ReadWhole(big_source);  // both sides start from a cached source
  double engine_big = 1e9, system_big = 1e9, engine_small = 1e9, system_small = 1e9;
  for (int run = 0; run < kRuns; ++run) {
    fprintf(stderr, "copy benchmark: run %d\n", run + 1);
    const std::string target = JoinPath(out, "run");
    RemoveTree(target);
    CreateDirectoryW(W(target).c_str(), nullptr);
    const auto system_big_copy = [&] {
      system_big =
          std::min(system_big,
                   Seconds([&] { CopyFileW(W(big_source).c_str(), W(JoinPath(target, "big.bin")).c_str(), FALSE); }));
      DeleteFileW(W(JoinPath(target, "big.bin")).c_str());
    };
    const auto engine_big_copy = [&] {
      engine_big =
          std::min(engine_big, Seconds([&] { Copy(program, JoinPath(data, "big"), target, "big.bin", false); }));
      DeleteFileW(W(JoinPath(target, "big.bin")).c_str());
    };
    const auto system_small_copy = [&] {
      system_small =
          std::min(system_small, Seconds([&] { SystemCopyTree(JoinPath(data, "small"), JoinPath(target, "small")); }));
      RemoveTree(JoinPath(target, "small"));
    };
    const auto engine_small_copy = [&] {
      engine_small = std::min(engine_small, Seconds([&] { Copy(program, data, target, "small", true); }));
      RemoveTree(JoinPath(target, "small"));
    };
    if (run % 2 == 0) {
      system_big_copy();
      engine_big_copy();
      system_small_copy();
      engine_small_copy();
    } else {
      engine_big_copy();
      system_big_copy();
      engine_small_copy();
      system_small_copy();
    }
    RemoveTree(target);
    fprintf(stderr, "copy benchmark: best so far: big %.2f s (CopyFileW %.2f s), small %.2f s (loop %.2f s)\n",
            engine_big, system_big, engine_small, system_small);
  }
  const double files = kFolders * kFilesPerFolder;
  printf("copy_big_ratio %.3f\n", system_big / engine_big);
  printf("copy_small_ratio %.3f\n", system_small / engine_small);
  printf("copy_big_mb_per_s %.1f\n", kBigSize / 1048576.0 / engine_big);
  printf("copy_small_files_per_s %.0f\n", files / engine_small);
  printf("copyfilew_big_mb_per_s %.1f\n", kBigSize / 1048576.0 / system_big);
  printf("copyfilew_small_files_per_s %.0f\n", files / system_small);
  RemoveTree(out);
  return 0;
}
