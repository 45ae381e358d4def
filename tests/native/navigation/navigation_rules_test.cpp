// The text rules of folder navigation: typed paths, the path history and the jump list.
#include "karvo/navigation/navigation_rules.h"

#include <gtest/gtest.h>

#include <set>

namespace karvo::navigation {
namespace {

// Only the exact lower-case text "ftp" means the FTP dialog, and it leaves folder empty. A lone
// letter becomes that drive, keeping its case ("d" gives "d:"). Nothing is trimmed, so "ftp " is
// an ordinary folder.
TEST(ParsePathInput, OnlyLowerCaseFtpOpensFtpAndOneLetterIsADrive) {
  struct Case {
    std::string text;
    bool ftp;
    std::string folder;
  } cases[] = {
      {"ftp", true, ""},
      {"FTP", false, "FTP"},
      {"Ftp", false, "Ftp"},
      {"d", false, "d:"},
      {"D:", false, "D:"},
      {"..\\x", false, "..\\x"},
      {"\\\\srv\\share", false, "\\\\srv\\share"},
      {"ftp ", false, "ftp "},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    const PathInput input = ParsePathInput(c.text);
    EXPECT_EQ(input.ftp, c.ftp) << c.text;
    EXPECT_EQ(input.folder, c.folder) << c.text;
  }
}

TEST(RememberPath, MovesEqualEntriesIgnoringCaseToTheFrontAndKeepsTheLength) {
  // A fixed ten slots, empties included.
  std::vector<std::string> history{"C:\\a", "c:\\B", "C:\\c", "", "", "", "", "", "", ""};
  // "c:\B" equals the new path when case is ignored, so it is removed. The new spelling goes to
  // the front, and a and c keep their order behind it.
  RememberPath(history, "C:\\b");
  EXPECT_EQ(history, (std::vector<std::string>{"C:\\b", "C:\\a", "C:\\c", "", "", "", "", "", "", ""}));
  // Each new path goes in front and the last slot drops off, the empty ones first. After twelve
  // paths only D:\2 to D:\11 are left.
  for (int i = 0; i < 12; ++i) RememberPath(history, "D:\\" + std::to_string(i));
  EXPECT_EQ(history.size(), 10u);
  EXPECT_EQ(history.front(), "D:\\11");
  EXPECT_EQ(history.back(), "D:\\2");
}

// The name is the text after the last backslash, but a drive root keeps its whole text. The path
// loses one trailing backslash, so "C:\" becomes "C:".
TEST(JumpEntries, NameIsTheLastComponentOrTheWholeRootAndPathHasNoTrailingYen) {
  EXPECT_EQ(JumpNameOf("C:\\Work\\Docs"), "Docs");
  EXPECT_EQ(JumpNameOf("C:\\"), "C:\\");
  EXPECT_EQ(JumpNameOf("\\\\srv\\share"), "share");
  EXPECT_EQ(JumpNameOf("C:\\作業\\資料"), "資料");
  EXPECT_EQ(JumpPathOf("C:\\Work\\"), "C:\\Work");
  EXPECT_EQ(JumpPathOf("C:\\"), "C:");
}

// A new jump is allowed only while the list holds fewer than 50 entries.
TEST(JumpEntries, FiftyIsTheLimit) {
  JumpList list;
  list.entries.resize(49);
  EXPECT_TRUE(CanAddJump(list));
  list.entries.resize(50);
  EXPECT_FALSE(CanAddJump(list));
}

std::vector<JumpEntry> Named(std::initializer_list<const char*> names) {
  std::vector<JumpEntry> entries;
  for (const char* name : names) entries.push_back({name, std::string("C:\\") + name});
  return entries;
}
std::vector<std::string> Names(const std::vector<JumpEntry>& entries) {
  std::vector<std::string> names;
  for (const JumpEntry& entry : entries) names.push_back(entry.name);
  return names;
}

// MoveJumpToTop moves an entry to index 0, and the ones before it shift down by one. SwapJump
// returns the entry's new index, or the same index at either end of the list.
TEST(JumpEntries, MoveToTopAndSwapsStopAtTheEnds) {
  std::vector<JumpEntry> entries = Named({"a", "b", "c", "d"});
  MoveJumpToTop(entries, 2);
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"c", "a", "b", "d"}));
  EXPECT_EQ(SwapJump(entries, 0, true), 0u);
  EXPECT_EQ(SwapJump(entries, 3, false), 3u);
  EXPECT_EQ(SwapJump(entries, 1, false), 2u);
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"c", "b", "a", "d"}));
  EXPECT_EQ(SwapJump(entries, 2, true), 1u);
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"c", "a", "b", "d"}));
  MoveJumpToTop(entries, 9);  // out of range: unchanged
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"c", "a", "b", "d"}));
}

// The search starts after the selected index and wraps around, comparing initials without case.
// jump is true only when a single entry has that initial, as "Work" has for W. An initial that no
// entry has, or an empty list, gives nothing.
TEST(PickByInitial, StepsThroughEqualInitialsAndJumpsAtOnceOnAUniqueOne) {
  const std::vector<JumpEntry> entries = Named({"Docs", "Data", "Work", "data2", "ソース"});
  auto pick = PickByInitial(entries, 0u, 'D');
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->index, 1u);  // the next after the selection
  EXPECT_FALSE(pick->jump);
  pick = PickByInitial(entries, 1u, 'D');
  EXPECT_EQ(pick->index, 3u);  // lower-case initials are upper-cased
  pick = PickByInitial(entries, 3u, 'D');
  EXPECT_EQ(pick->index, 0u);  // wraps to the top
  pick = PickByInitial(entries, 0u, 'W');
  EXPECT_EQ(pick->index, 2u);
  EXPECT_TRUE(pick->jump);
  EXPECT_FALSE(PickByInitial(entries, 0u, 'X'));
  EXPECT_FALSE(PickByInitial({}, std::nullopt, 'D'));
  // With no selection the search starts from index 0.
  pick = PickByInitial(entries, std::nullopt, 'D');
  EXPECT_EQ(pick->index, 0u);
}

// The folder itself is tried first, then its drive root, then the pane's own folder. A network
// path whose share is gone ends at the pane's folder.
TEST(JumpTarget, FallsBackToTheDriveRootThenToThePanesFolder) {
  std::set<std::string> enterable{"C:\\Work", "D:\\"};
  auto can = [&](std::string_view f) { return enterable.contains(std::string(f)); };
  EXPECT_EQ(JumpTarget("C:\\Work", "E:\\own", can), "C:\\Work");
  EXPECT_EQ(JumpTarget("D:\\Gone\\Deep", "E:\\own", can), "D:\\");
  EXPECT_EQ(JumpTarget("F:\\Gone", "E:\\own", can), "E:\\own");
  EXPECT_EQ(JumpTarget("\\\\srv\\gone", "E:\\own", can), "E:\\own");
}

}  // namespace
}  // namespace karvo::navigation
