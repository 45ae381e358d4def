// Compare marks, the filter history, the sort dialog's choices, the junk masks and name patterns.
#include "karvo/navigation/selection_rules.h"

#include <gtest/gtest.h>

#include "platform/directory.h"

namespace karvo::selection {
namespace {

// Every test file is 1 byte long, so only the name, time and attributes matter to the comparison.
FileInfo File(std::string_view name, int32_t time, uint32_t attr = kAttrArchive) {
  return FileInfo(name, 1, attr, time);
}

// An entry is marked when the other pane lacks its exact name, or has that name with an older
// time. ".." is never marked. a.txt is marked because A.TXT differs in case. Folders are compared
// too (sub 100 > 50). twice.txt (150) stays unmarked although the first of its two namesakes (100)
// is older.
TEST(CompareMarks, MarksWhatTheOtherPaneLacksOrHasOlderWithExactNames) {
  const std::vector<FileInfo> active = {
      File("..", 0, kAttrFolder), File("only.txt", 100), File("newer.txt", 200),        File("older.txt", 100),
      File("same.txt", 100),      File("a.txt", 100),    File("sub", 100, kAttrFolder), File("twice.txt", 150),
  };
  const std::vector<FileInfo> other = {
      File("..", 0, kAttrFolder), File("newer.txt", 100),       File("older.txt", 200), File("same.txt", 100),
      File("A.TXT", 50),          File("sub", 50, kAttrFolder), File("twice.txt", 100), File("twice.txt", 160),
  };
  const std::vector<bool> marks = CompareMarks(active, other);
  EXPECT_EQ(marks, (std::vector<bool>{false, true, true, false, false, true, true, false}));
}

// Both "*.*" and "*.*;" count as showing everything, so neither is stored.
TEST(RememberFilter, NeverStoresShowAllAndMovesAnExistingMaskToTheTop) {
  std::vector<std::string> history(11, "*.*");
  RememberFilter(history, "*.*");
  RememberFilter(history, "*.*;");
  EXPECT_EQ(history, std::vector<std::string>(11, "*.*"));
  // Storing "*.c*;" again moves it from second place back to the top instead of adding a copy.
  RememberFilter(history, "*.c*;");
  RememberFilter(history, "*.h*;");
  RememberFilter(history, "*.c*;");
  EXPECT_EQ(history[0], "*.c*;");
  EXPECT_EQ(history[1], "*.h*;");
  EXPECT_EQ(history[2], "*.*");
  EXPECT_EQ(history.size(), 11u);
  // The length stays at eleven. After twelve new masks, "0*.*;" has dropped off the end and
  // "1*.*;" is last.
  for (int i = 0; i < 12; ++i) RememberFilter(history, std::to_string(i) + "*.*;");
  EXPECT_EQ(history.size(), 11u);
  EXPECT_EQ(history.front(), "11*.*;");
  EXPECT_EQ(history.back(), "1*.*;");
}

// The dialog's order is none, name, extension, size, date, numbered 0 to 4.
TEST(SortChoices, RoundTripInTheDialogsOrder) {
  for (FSortFlag key : {stNone, stName, stExt, stSize, stDate}) EXPECT_EQ(SortKeyOfChoice(SortChoiceOf(key)), key);
  EXPECT_EQ(SortChoiceOf(stNone), 0);
  EXPECT_EQ(SortChoiceOf(stDate), 4);
}

TEST(JunkMasks, ParseJoinAndTheCheckBoxes) {
  // The default string holds 20 masks, and joining them gives the same string back.
  std::vector<std::string> masks = ParseJunkMasks(kDefaultJunkMasks);
  EXPECT_EQ(masks.size(), 20u);
  EXPECT_EQ(JoinJunkMasks(masks), kDefaultJunkMasks);
  // Unchecking removes the mask; "*.GID" was first, so "*.OLD" moves to the front. Checking it
  // again appends it at the end.
  SetJunkMask(masks, "*.GID", false);
  EXPECT_EQ(masks.front(), "*.OLD");
  SetJunkMask(masks, "*.GID", true);
  EXPECT_EQ(masks.back(), "*.GID");
  EXPECT_TRUE(ParseJunkMasks("").empty());
}

// A mask extension with a wildcard matches any extension that begins with its fixed part, so "~"
// and "~tmp" both match "*.~*". Any other mask extension must equal the file's, ignoring case:
// bak1 fails, and a name with no extension fails.
TEST(JunkMasks, WildcardExtensionsTakeAnyMatchOthersTheExactExtension) {
  struct Case {
    const char* name;
    const char* mask;
    bool junk;
  } cases[] = {
      {"a.~tmp", "*.~*", true}, {"b.~", "*.~*", true},      {"c.tmp", "*.~*", false}, {"x.bak", "*.BAK", true},
      {"y.BAK", "*.BAK", true}, {"z.bak1", "*.BAK", false}, {"bak", "*.BAK", false},  {"$x.$$$", "*.$*", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsJunk(c.name, c.mask), c.junk) << c.name << " " << c.mask;
}

// Case is ignored. "*.*" and "readme.*" match a name with no dot. "?" stands for one character,
// including one Japanese character. An empty pattern matches nothing.
TEST(NamePattern, MatchesAsTheSystemsFolderSearch) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {
      {"Report.TXT", "*.txt", true},
      {"report.txt", "REPORT.TXT", true},
      {"report.txt", "report", false},
      {"readme", "*.*", true},
      {"readme", "readme.*", true},
      {"a.b.c", "*.c", true},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"日本語.txt", "日?語.*", true},
      {"日本語.txt", "*本*", true},
      {"日本語.txt", "??.txt", false},
      {"x", "*", true},
      {"ab", "a*b*", true},
      {"a", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

}  // namespace
}  // namespace karvo::selection
