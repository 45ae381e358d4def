// Benchmark of loading a large Japanese text: detecting its code and decoding it into Shift-JIS lines,
// for a generated 200 MB text in Shift-JIS, EUC-JP and JIS, against `nkf -s` on the same files.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "editor/jconvert_text.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kTextBytes = 200'000'000;
constexpr int kRuns = 3;     // best of, for our decoder
constexpr int kNkfRuns = 2;  // nkf is much slower: fewer runs keep the benchmark short

class FileSource final : public karvo::ByteSource {
 public:
  explicit FileSource(const fs::path& path) : file_(std::fopen(path.c_str(), "rb")) {}
  ~FileSource() override {
    if (file_) std::fclose(file_);
  }
  bool IsOpen() const { return file_ != nullptr; }
  std::optional<std::size_t> Read(std::span<char> buffer) override {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file_);
    if (got == 0 && std::ferror(file_)) return std::nullopt;
    return got;
  }

 private:
  std::FILE* file_;
};

// Writes the decoded lines joined with CR LF, as a saved Shift-JIS copy of the file would be.
class LineWriter {
 public:
  explicit LineWriter(std::FILE* out) : out_(out) {}
  ~LineWriter() { Flush(); }
  void Line(std::string_view line) {
    if (!first_) buffer_ += "\r\n";
    first_ = false;
    buffer_.append(line);
    if (buffer_.size() >= (1u << 20)) Flush();
  }

 private:
  void Flush() {
    std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
    buffer_.clear();
  }
  std::FILE* out_;
  std::string buffer_;
  bool first_ = true;
};

// A Japanese text in Shift-JIS: hiragana, katakana and kanji of the first level with punctuation,
// ASCII words and numbers, lines of 20 to 120 bytes ending in CR LF.
std::string GenerateSjisText(std::size_t size) {
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&state](std::uint32_t bound) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<std::uint32_t>((state >> 16) % bound);
  };
  auto put_jis = [](std::string& text, int row, int cell) {
    unsigned char lead, trail;
    karvo::JisPairToSjis(static_cast<unsigned char>(0x20 + row), static_cast<unsigned char>(0x20 + cell), lead, trail);
    text += static_cast<char>(lead);
    text += static_cast<char>(trail);
  };
  std::string text;
  text.reserve(size + 256);
  while (text.size() < size) {
    const std::size_t line_end = text.size() + 20 + next(100);
    while (text.size() < line_end) {
      const std::uint32_t kind = next(100);
      if (kind < 40)
        put_jis(text, 4, 1 + next(83));  // hiragana
      else if (kind < 50)
        put_jis(text, 5, 1 + next(86));  // katakana
      else if (kind < 85)
        put_jis(text, 16 + next(32), 1 + next(94));  // kanji
      else if (kind < 90)
        put_jis(text, 1, 2 + next(2));  // 、。
      else
        text += "Karvo 2026 "[next(11)];
    }
    text += "\r\n";
  }
  return text;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Detects and decodes `path` into Shift-JIS, writing the result to `out`; the time taken, or a
// negative value when the file could not be read.
double DecodeFile(const fs::path& path, std::FILE* out) {
  const auto start = Clock::now();
  FileSource source(path);
  if (!source.IsOpen()) return -1;
  std::optional<karvo::CodeKind> code;
  {
    LineWriter writer(out);
    code = karvo::DecodeText(source, [&writer](std::string_view line) { writer.Line(line); });
  }
  std::fflush(out);
  return code ? Seconds(Clock::now() - start) : -1;
}

double RunNkf(const fs::path& path) {
  const std::string command = "nkf -s '" + path.string() + "' > /dev/null";
  const auto start = Clock::now();
  if (std::system(command.c_str()) != 0) return -1;
  return Seconds(Clock::now() - start);
}

bool Run(const std::string& command) {
  std::fprintf(stderr, "jconvert: %s\n", command.c_str());
  return std::system(command.c_str()) == 0;
}

}  // namespace

int main() {
  std::string pattern = (fs::temp_directory_path() / "jconvert-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("jconvert: mkdtemp");
    return 1;
  }
  const fs::path dir = pattern;
  const fs::path sjis = dir / "sjis.txt", euc = dir / "euc.txt", jis = dir / "jis.txt";
  std::string expected = GenerateSjisText(kTextBytes);
  std::ofstream(sjis, std::ios::binary).write(expected.data(), static_cast<std::streamsize>(expected.size()));
  // nkf writes the other two forms, so that the decoder reads input it did not write itself.
  if (!Run("nkf -S -e '" + sjis.string() + "' > '" + euc.string() + "'") ||
      !Run("nkf -S -j '" + sjis.string() + "' > '" + jis.string() + "'")) {
    fs::remove_all(dir);
    return 1;
  }

  int status = 0;
  std::FILE* null_out = std::fopen("/dev/null", "wb");
  const std::pair<const char*, fs::path> files[] = {{"sjis", sjis}, {"euc", euc}, {"jis", jis}};
  for (const auto& [name, path] : files) {
    // Check the result once, untimed: it must give back the Shift-JIS text.
    const fs::path check = dir / "check.txt";
    std::FILE* check_out = std::fopen(check.c_str(), "wb");
    DecodeFile(path, check_out);
    std::fclose(check_out);
    if (ReadAll(check) != expected) {
      std::fprintf(stderr, "jconvert: decoding %s did not give back the text\n", name);
      status = 1;
    }
    fs::remove(check);

    double ours = 1e30, nkf = 1e30;
    for (int run = 0; run < kRuns; ++run) ours = std::min(ours, DecodeFile(path, null_out));
    for (int run = 0; run < kNkfRuns; ++run) nkf = std::min(nkf, RunNkf(path));
    if (ours <= 0 || nkf <= 0) {
      std::fprintf(stderr, "jconvert: %s could not be decoded or nkf failed\n", name);
      status = 1;
      continue;
    }
    const double megabytes = static_cast<double>(fs::file_size(path)) / 1e6;
    std::printf("%s_decode_mb_per_s %.1f\n", name, megabytes / ours);
    std::printf("%s_vs_nkf_ratio %.3f\n", name, ours / nkf);
    std::fflush(stdout);
  }
  std::fclose(null_out);
  fs::remove_all(dir);
  return status;
}
