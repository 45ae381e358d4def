// Benchmark of "ファイル分割" and "ファイル結合" against the system's copy of the same data on the same
// drive: a 3 GB file of a generated pattern is split into 700 MB pieces and the pieces joined back, each
// as the program runs it after its dialogs (the copy bar, the log, the panes); the joined file is checked
// against the original (size and a 64-bit checksum of both). One run; CopyFileW of the same file is the
// baseline.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/win/bench_program.h"
#include "karvo/fileops/split_rules.h"
#include "karvo/fileops/win/split_commands.h"
#include "platform/win/process_setup.h"

namespace {

using namespace karvo;
using namespace karvo::bench;

constexpr uint64_t kSize = 3ull << 30;
constexpr uint32_t kPieceKb = 716800;  // "700MB"

struct Digest {
  uint64_t size = 0;
  uint64_t sum = 0;
  bool operator==(const Digest&) const = default;
};

// A 64-bit checksum over the file's 8-byte words (and its tail), position dependent.
Digest Checksum(const std::string& path) {
  Digest digest;
  HANDLE file = CreateFileW(W(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return digest;
  std::vector<uint64_t> block(1 << 19);
  uint64_t h = 0x9E3779B97F4A7C15ull;
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file, block.data(), static_cast<DWORD>(block.size() * 8), &read, nullptr) || read == 0) break;
    if (read % 8) std::memset(reinterpret_cast<char*>(block.data()) + read, 0, 8 - read % 8);
    for (size_t i = 0; i < (read + 7) / 8; ++i) {
      h ^= block[i] + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
      h *= 0xFF51AFD7ED558CCDull;
    }
    digest.size += read;
  }
  CloseHandle(file);
  digest.sum = h;
  return digest;
}

}  // namespace

int main() {
  const std::string root = StartBenchmark("split");
  const std::string data = JoinPath(root, "data");
  const std::string pieces = JoinPath(root, "pieces");
  const std::string out = JoinPath(root, "out");
  CreateDirectoryW(W(data).c_str(), nullptr);
  const std::string source = JoinPath(data, "big.bin");
  if (GetFileAttributesW(W(source).c_str()) == INVALID_FILE_ATTRIBUTES) {
    fprintf(stderr, "split benchmark: writing the 3 GB file\n");
    WriteFileOfSize(source, kSize, 4242);
  }
  for (const std::string& folder : {pieces, out}) {
    RemoveTree(folder);
    CreateDirectoryW(W(folder).c_str(), nullptr);
  }
  BenchProgram program(root, "KARVOFM-splitbench", {root, root});
  SplitCommands& split = program.subsystems().Split();
  TKVFLIST& pane = program.form().ActiveList();

  const double system = Seconds([&] { CopyFileW(W(source).c_str(), W(JoinPath(out, "copy.bin")).c_str(), FALSE); });
  DeleteFileW(W(JoinPath(out, "copy.bin")).c_str());
  fprintf(stderr, "split benchmark: CopyFileW %.2f s\n", system);

  const double split_time =
      Seconds([&] { split.SplitInto(pane, data, "big.bin", pieces, splitting::PieceBytes(kPieceKb)); });
  std::vector<std::string> names;
  for (uint64_t n = 0; n < splitting::PieceCount(kSize, splitting::PieceBytes(kPieceKb)); ++n)
    names.push_back(splitting::PieceName("big.bin", n));
  fprintf(stderr, "split benchmark: split into %zu pieces in %.2f s\n", names.size(), split_time);
  const double join_time = Seconds([&] { split.JoinInto(pane, pieces, names, out, "big.bin"); });
  fprintf(stderr, "split benchmark: joined in %.2f s; comparing\n", join_time);

  const Digest original = Checksum(source);
  const Digest joined = Checksum(JoinPath(out, "big.bin"));
  fprintf(stderr, "split benchmark: original %llu bytes %016llx, joined %llu bytes %016llx\n",
          static_cast<unsigned long long>(original.size), static_cast<unsigned long long>(original.sum),
          static_cast<unsigned long long>(joined.size), static_cast<unsigned long long>(joined.sum));
  const double megabytes = kSize / 1048576.0;
  printf("split_pieces %zu\n", names.size());
  printf("split_mb_per_s %.1f\n", megabytes / split_time);
  printf("join_mb_per_s %.1f\n", megabytes / join_time);
  printf("copyfilew_mb_per_s %.1f\n", megabytes / system);
  printf("split_ratio %.3f\n", system / split_time);
  printf("join_ratio %.3f\n", system / join_time);
  printf("split_join_identical %d\n", original == joined && original.size == kSize ? 1 : 0);
  RemoveTree(pieces);
  RemoveTree(out);
  return original == joined ? 0 : 1;
}
