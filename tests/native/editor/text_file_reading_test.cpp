// Files read and decoded at once: the decoded text is the whole file's, and a read that fails, at its
// start or half-way, gives nothing.
#include "editor/text_file_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "tests/native/editor/hex.h"

namespace karvo {
namespace {

// Files read in blocks of a few bytes; a file can be made to fail after some of its blocks.
class BlockFiles final : public FileSystem {
 public:
  std::map<std::string, std::string, std::less<>> files;
  std::map<std::string, size_t, std::less<>> fail_after;  // blocks read before the read fails
  size_t block = 5;

  std::optional<std::string> ReadFile(std::string_view path) override {
    const auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  bool ReadFileInBlocks(std::string_view path, std::string& bytes,
                        const std::function<void(char*, size_t, size_t)>& arrived) override {
    const auto it = files.find(path);
    if (it == files.end()) return false;
    const std::string& file = it->second;
    const auto fails = fail_after.find(path);
    bytes.clear();
    bytes.reserve(file.size());
    for (size_t k = 0; bytes.size() < file.size(); ++k) {
      if (fails != fail_after.end() && k == fails->second) return false;
      bytes.append(file, bytes.size(), block);
      arrived(bytes.data(), bytes.size(), file.size());
    }
    return true;
  }
  bool WriteFileAtomic(std::string_view, std::string_view) override { return false; }
  bool FileExists(std::string_view path) override { return files.find(path) != files.end(); }
  bool FolderExists(std::string_view) override { return false; }
  bool CreateFolder(std::string_view) override { return false; }
  bool RemoveFile(std::string_view) override { return false; }
};

TEST(TextFileReading, GivesTheWholeFileDecodedOrNothingWhenTheReadFails) {
  std::string euc;
  for (int i = 0; i < 3000; ++i) euc += test::Hex("c6fccbdcb8eca4ce") + (i % 3 ? "\r\n" : "\n");
  BlockFiles files;
  files.files = {{"euc", euc}, {"short", "\x93\xFA"}, {"empty", ""}, {"broken", euc}};
  files.fail_after = {{"broken", 7}};
  for (const char* name : {"euc", "short", "empty"}) {
    TextFileReading reading(files, name);
    const std::optional<LoadedText> read = reading.Take();
    ASSERT_TRUE(read.has_value()) << name;
    const LoadedText whole = DecodeTextFile(files.files[name]);
    EXPECT_TRUE(read->sjis == whole.sjis) << name;
    EXPECT_EQ(read->encoding.code, whole.encoding.code) << name;
    EXPECT_EQ(read->lines.size(), whole.lines.size()) << name;
  }
  for (const char* name : {"missing", "broken"}) {
    TextFileReading reading(files, name);
    EXPECT_FALSE(reading.Take().has_value()) << name;
  }
}

}  // namespace
}  // namespace karvo
