// The block handed to another program as dropped files, and the chooser's no-drop filter.
#include <gtest/gtest.h>

#include "karvo/resident/drop_targets.h"
#include "platform/drop_files.h"

namespace karvo {
namespace {

TEST(DropFilesBlock, HeaderAndWideNamesInOrder) {
  // "Ω" and the emoji have no Shift-JIS form: they must arrive as they are.
  const std::vector<std::string> paths = {"C:\\a.txt", "C:\\Ω\\\xF0\x9F\x98\x80.txt"};
  const std::vector<uint8_t> block = DropFilesBlock(paths, 120, -30);
  const std::vector<uint8_t> header = {20, 0, 0, 0, 120, 0, 0, 0, 0xE2, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 0, 0, 0};
  ASSERT_GE(block.size(), header.size());
  EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 20), header);
  // "C:\a.txt" NUL, then the second path, NUL, then the final NUL.
  const std::vector<uint8_t> first = {'C', 0, ':', 0, '\\', 0, 'a', 0, '.', 0, 't', 0, 'x', 0, 't', 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(block.begin() + 20, block.begin() + 20 + first.size()), first);
  const size_t second = 20 + first.size();
  EXPECT_EQ(block[second + 6], 0xA9);  // Ω is U+03A9
  EXPECT_EQ(block[second + 7], 0x03);
  // U+1F600 as a surrogate pair: D83D DE00.
  EXPECT_EQ(block[second + 10], 0x3D);
  EXPECT_EQ(block[second + 11], 0xD8);
  EXPECT_EQ(block[second + 12], 0x00);
  EXPECT_EQ(block[second + 13], 0xDE);
  const size_t end = block.size();
  EXPECT_EQ(std::vector<uint8_t>(block.begin() + end - 4, block.end()), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(PathsOfDropFilesBlock(block.data(), block.size()), paths);
}

TEST(DropFilesBlock, ReadsNarrowBlocksAndRejectsBrokenOnes) {
  std::vector<uint8_t> narrow = {20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (char c : std::string("C:\\x\0C:\\y\0\0", 11)) narrow.push_back(static_cast<uint8_t>(c));
  EXPECT_EQ(PathsOfDropFilesBlock(narrow.data(), narrow.size()), (std::vector<std::string>{"C:\\x", "C:\\y"}));
  EXPECT_TRUE(PathsOfDropFilesBlock(narrow.data(), 10).empty());
  narrow[0] = 200;  // the list would start past the end
  EXPECT_TRUE(PathsOfDropFilesBlock(narrow.data(), narrow.size()).empty());
  // A list without its final NUL still gives the names that ended.
  const std::vector<uint8_t> block = DropFilesBlock({"C:\\one"}, 0, 0);
  EXPECT_EQ(PathsOfDropFilesBlock(block.data(), block.size() - 2), (std::vector<std::string>{"C:\\one"}));
}

TEST(NoDrop, TitlesContainingAListedTextAreNotOffered) {
  struct Row {
    const char* setting;
    const char* title;
    bool offered;
  };
  const Row rows[] = {
      {"Note", "Notepad", false},      {"Note", "Write - memo", true},
      {"Mail;Note", "Notepad", false}, {"Mail;Note", "Inbox - Mail", false},
      {";;Note;", "Editor", true},                                 // empty texts hide nothing
      {"", "Anything", true},          {"note", "Notepad", true},  // contained as written
      {"メモ", "メモ帳", false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(OfferedAsDropTarget(row.title, NoDropTexts(row.setting)), row.offered)
        << row.setting << " / " << row.title;
  EXPECT_EQ(NoDropTexts("a;;b;"), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace karvo
