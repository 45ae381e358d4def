// The breadth-first file search over a folder tree in memory: order, junk mode and the stop flag.
#include "karvo/navigation/file_search.h"

#include <gtest/gtest.h>

#include "tests/support/fake_folder_tree.h"

namespace karvo {
namespace {

// The tree has three levels below C:\top. It mixes extension case (b.TXT), holds junk-looking
// files in two, and has a folder, txt.dir, whose name matches "txt*".
class FileSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.AddFile("C:\\top\\a.txt")
        .AddFile("C:\\top\\one\\b.TXT")
        .AddFile("C:\\top\\one\\deep\\c.txt")
        .AddFile("C:\\top\\two\\d.txt")
        .AddFile("C:\\top\\two\\x.bak")
        .AddFile("C:\\top\\two\\z.bak1")
        .AddFile("C:\\top\\two\\t.~mp")
        .AddFolder("C:\\top\\txt.dir");
  }
  // Collects every path SearchFiles reports through its callback. SearchFiles's return value,
  // whether the walk ran to its end, is stored only when the caller passes a place for it.
  std::vector<std::string> Search(FileSearchSpec spec, bool* finished = nullptr) {
    std::vector<std::string> found;
    const bool done = SearchFiles(tree_, spec, stop_, [&](std::string path) { found.push_back(std::move(path)); });
    if (finished) *finished = done;
    return found;
  }
  testing::FakeFolderTree tree_;
  // Shared with SearchFiles, which reads it during the walk; a test sets it before searching.
  std::atomic<bool> stop_{false};
};

TEST_F(FileSearchTest, FindsMatchesFolderByFolderBreadthFirst) {
  // The root may end in a backslash or not (compare the next search). All matches in one folder
  // come before those of the next level, so deep\c.txt is last. The match ignores case, as b.TXT
  // shows.
  const std::vector<std::string> found = Search({"C:\\top\\", "*.txt", false, {}});
  EXPECT_EQ(found, (std::vector<std::string>{"C:\\top\\a.txt", "C:\\top\\one\\b.TXT", "C:\\top\\two\\d.txt",
                                             "C:\\top\\one\\deep\\c.txt"}));
  // Folders are reported as well as files.
  EXPECT_EQ(Search({"C:\\top", "txt*", false, {}}), (std::vector<std::string>{"C:\\top\\txt.dir"}));
}

TEST_F(FileSearchTest, JunkModeTakesTheMasks) {
  // In junk mode the empty pattern is ignored and the masks decide. z.bak1 is not junk because its
  // extension is not exactly BAK.
  const std::vector<std::string> found = Search({"C:\\top", "", true, {"*.BAK", "*.~*"}});
  EXPECT_EQ(found, (std::vector<std::string>{"C:\\top\\two\\x.bak", "C:\\top\\two\\t.~mp"}));
}

TEST_F(FileSearchTest, TheStopFlagEndsTheWalk) {
  // Set before the walk starts, so nothing is reported and the search returns false.
  stop_ = true;
  bool finished = true;
  EXPECT_TRUE(Search({"C:\\top", "*", false, {}}, &finished).empty());
  EXPECT_FALSE(finished);
}

TEST_F(FileSearchTest, AFolderThatCannotBeOpenedIsSkipped) {
  // The locked folder and everything below it, including deep\c.txt, are skipped; the rest of the
  // walk goes on.
  tree_.Lock("C:\\top\\one");
  EXPECT_EQ(Search({"C:\\top", "*.txt", false, {}}),
            (std::vector<std::string>{"C:\\top\\a.txt", "C:\\top\\two\\d.txt"}));
}

}  // namespace
}  // namespace karvo
