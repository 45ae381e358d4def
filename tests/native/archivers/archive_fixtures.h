// Helpers of the engine tests: a temporary folder, files written and compared, Debian's archivers run
// through the shell, and our engines run on a command line.
#pragma once

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "archivers/engine.h"

namespace karvo::arc::testing {

// Owns a fresh folder made by mkdtemp and deletes it with everything inside when destroyed;
// copying is deleted so the folder is removed only once.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/karvo-arc-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline int Shell(const std::string& command) {
  // All output is discarded. set -e stops a compound command at its first failing step, so the
  // result is that step's exit status, or -1 when the shell did not exit normally.
  const int status = std::system(("set -e; " + command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Returns everything the command writes to standard output, or an empty string when popen fails.
inline std::string ShellOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Bytes that compress somewhat, but not trivially.
inline std::string MixedBytes(std::size_t size, unsigned seed) {
  std::string out(size, '\0');
  // Every third run of 64 bytes is a repeating alphabet and the rest come from the top byte of a
  // linear congruential step; bytes 0–63 are letters and 64–191 are noisy. The seed changes where
  // that sequence starts.
  unsigned x = seed * 2654435761u + 1;
  for (std::size_t i = 0; i < size; ++i) {
    x = x * 1103515245u + 12345u;
    out[i] = (i / 64) % 3 == 0 ? static_cast<char>('a' + (i % 26)) : static_cast<char>(x >> 24);
  }
  return out;
}

// A small tree: text, binary, an empty file, Japanese names, a nested and an empty folder.
inline void MakeSampleTree(const std::string& root) {
  // "empty" gets no file, so an archiver must keep a folder with nothing in it.
  Shell("mkdir -p '" + root + "/sub/deeper' '" + root + "/empty' '" + root + "/日本語フォルダ'");
  WriteBytes(root + "/readme.txt", "hello archive\r\n");
  WriteBytes(root + "/zero.bin", "");
  WriteBytes(root + "/sub/data.bin", MixedBytes(300000, 1));
  WriteBytes(root + "/sub/deeper/表.txt", "表示テスト\n");
  WriteBytes(root + "/日本語フォルダ/ｶﾀｶﾅ.txt", MixedBytes(1000, 2));
}

inline bool SameTrees(const std::string& a, const std::string& b) {
  return Shell("diff -r '" + a + "' '" + b + "'") == 0;
}

inline int RunEngine(Engine& engine, const std::string& command_line, std::string* output = nullptr) {
  std::string text;
  const int result = RunCommandText(
      engine, SystemFs(), command_line, [](std::string_view s) { return std::string(s); }, nullptr, text);
  if (output) *output = text;
  return result;
}

inline std::vector<Entry> ListArchive(Engine& engine, const std::string& archive, int* error = nullptr) {
  std::vector<Entry> entries;
  std::unique_ptr<ArchiveReader> reader;
  int result = engine.Open(SystemFs(), archive, reader);
  // Listing runs only when Open returned kOk. error receives the first failing result, and the
  // entries stay empty on failure.
  if (result == kOk) result = reader->List(entries);
  if (error) *error = result;
  return entries;
}

}  // namespace karvo::arc::testing
