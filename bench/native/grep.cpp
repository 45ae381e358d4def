// Benchmark of the grep: a 500 MB tree of Japanese text files in Shift-JIS, EUC-JP, JIS and UTF-8 searched
// for a Japanese string (each file read, decoded and searched as the programs do), against GNU `grep -r`
// on the same tree in the same run. The tree is made once and kept for the next run.
//   grep_vs_gnu_ratio         our grep ÷ `grep -r -F` with the string in UTF-8 (what a user types)
//   grep_vs_gnu_forms_ratio   our grep ÷ `grep -r -F` given the string in all four codes' byte forms
#include "editor/grep.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/jconvert.h"
#include "platform/text/codepage.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFolders = 20;
constexpr int kFilesPerFolder = 100;
constexpr std::size_t kFileBytes = 250'000;  // 2,000 files: 500 MB
constexpr int kRuns = 3;                     // best of
constexpr const char* kNeedle = "検索対象語";

std::string Native(std::string_view path) {
  std::string p(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  return p;
}

class TreeFolders final : public karvo::FolderService {
 public:
  class Listing final : public karvo::FolderEnumeration {
   public:
    explicit Listing(const fs::path& folder) : it_(folder, ec_) {}
    bool Next(karvo::FolderItem& item) override {
      if (ec_ || it_ == fs::directory_iterator()) return false;
      item.name = it_->path().filename().string();
      item.attributes = it_->is_directory() ? karvo::kAttrFolder : karvo::kAttrArchive;
      it_.increment(ec_);
      return true;
    }

   private:
    std::error_code ec_;
    fs::directory_iterator it_;
  };
  std::unique_ptr<karvo::FolderEnumeration> Enumerate(std::string_view folder) override {
    return std::make_unique<Listing>(Native(folder));
  }
  bool IsFolder(std::string_view path) override { return fs::is_directory(Native(path)); }
  bool SetCurrentFolder(std::string_view) override { return false; }
};

class TreeFiles final : public karvo::FileSystem {
 public:
  std::optional<std::string> ReadFile(std::string_view path) override {
    std::string bytes;
    if (!ReadFileInto(path, bytes)) return std::nullopt;
    return bytes;
  }
  bool ReadFileInto(std::string_view path, std::string& bytes) override {
    std::FILE* file = std::fopen(Native(path).c_str(), "rb");
    if (!file) return false;
    std::fseek(file, 0, SEEK_END);
    bytes.resize(static_cast<std::size_t>(std::max(std::ftell(file), 0L)));
    std::fseek(file, 0, SEEK_SET);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    return true;
  }
  bool WriteFileAtomic(std::string_view, std::string_view) override { return false; }
  bool FileExists(std::string_view path) override { return fs::is_regular_file(Native(path)); }
  bool FolderExists(std::string_view path) override { return fs::is_directory(Native(path)); }
  bool CreateFolder(std::string_view) override { return false; }
  bool RemoveFile(std::string_view) override { return false; }
};

// One file's text in Shift-JIS: Japanese lines of varying length, the string on every 500th line.
std::string SampleText(unsigned seed) {
  static const char* const kWords[] = {"日本語の", "文章を", "ファイルに", "書き込み、", "漢字と", "かなが",
                                       "混ざった", "行が",   "続きます。", "テスト",     "データ", "ABC 123 "};
  std::string utf8;
  unsigned state = seed * 2654435761u + 1;
  int line = 0;
  while (utf8.size() < kFileBytes) {
    const int words = 4 + static_cast<int>(state % 9);
    for (int w = 0; w < words; ++w) {
      state = state * 1103515245u + 12345u;
      utf8 += kWords[(state >> 16) % std::size(kWords)];
    }
    if (++line % 500 == 0) utf8 += kNeedle;
    utf8 += "\r\n";
  }
  return karvo::Utf8ToSjis(utf8);
}

void MakeTree(const fs::path& root) {
  fs::remove_all(root);
  for (int f = 0; f < kFolders; ++f) {
    const fs::path folder = root / ("dir" + std::to_string(f));
    fs::create_directories(folder);
    for (int i = 0; i < kFilesPerFolder; ++i) {
      const std::string sjis = SampleText(static_cast<unsigned>(f * kFilesPerFolder + i));
      std::string bytes;
      switch (i % 4) {
        case 0: bytes = sjis; break;
        case 1: bytes = karvo::SjisToEuc(sjis); break;
        case 2: bytes = karvo::SjisToJis(sjis); break;
        default: bytes = karvo::SjisToUtf8(sjis); break;
      }
      std::ofstream(folder / ("text" + std::to_string(i) + ".txt"), std::ios::binary) << bytes;
    }
  }
  std::ofstream(root / "complete") << "1";
}

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double TimeCommand(const std::string& command) {
  double best = 1e30;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = Clock::now();
    if (std::system(command.c_str()) < 0) return 0;
    best = std::min(best, Seconds(start));
  }
  return best;
}

}  // namespace

int main() {
  const fs::path root =
      std::getenv("KARVO_BENCH_GREP_TREE") ? std::getenv("KARVO_BENCH_GREP_TREE") : "/tmp/karvo-bench-grep";
  if (!fs::exists(root / "complete")) {
    std::fprintf(stderr, "making a 500 MB tree in %s\n", root.c_str());
    MakeTree(root);
  }
  // The patterns for the baselines: the string as typed, and in each code's bytes.
  const std::string sjis = karvo::Utf8ToSjis(kNeedle);
  const fs::path patterns = root.parent_path() / "karvo-bench-grep-patterns";
  {
    std::ofstream out(patterns, std::ios::binary);
    out << kNeedle << "\n" << sjis << "\n" << karvo::SjisToEuc(sjis) << "\n";
    // In JIS the string is the kanji run between the escapes.
    const std::string jis = karvo::SjisToJis(sjis);
    out << jis.substr(3, jis.size() - 6) << "\n";
  }
  const std::string tree = root.string();
  std::system(("cat -- '" + tree + "'/*/*.txt > /dev/null").c_str());  // the files in the page cache

  karvo::GrepRequest request;
  request.root = tree;
  request.text = kNeedle;
  request.options.sub_folders = true;
  TreeFolders folders;
  TreeFiles files;
  double ours = 1e30;
  uint64_t hits = 0, searched = 0;
  for (int run = 0; run < kRuns; ++run) {
    karvo::GrepProgress progress;
    const auto start = Clock::now();
    karvo::RunGrep(
        folders, files, request, [](std::string) {}, &progress);
    ours = std::min(ours, Seconds(start));
    hits = progress.hits;
    searched = progress.files;
  }
  const double gnu = TimeCommand("LC_ALL=C grep -r -F -e '" + std::string(kNeedle) + "' '" + tree + "' > /dev/null");
  const double forms = TimeCommand("LC_ALL=C grep -r -F -f '" + patterns.string() + "' '" + tree + "' > /dev/null");
  std::printf("grep_files %llu\n", static_cast<unsigned long long>(searched));
  std::printf("grep_hits %llu\n", static_cast<unsigned long long>(hits));
  std::printf("grep_seconds %.3f\n", ours);
  std::printf("gnu_grep_seconds %.3f\n", gnu);
  std::printf("gnu_grep_forms_seconds %.3f\n", forms);
  std::printf("grep_vs_gnu_ratio %.2f\n", ours / gnu);
  std::printf("grep_vs_gnu_forms_ratio %.2f\n", ours / forms);
  return 0;
}
