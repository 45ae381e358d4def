// The command history: one entry per command whatever its case, the stored spelling kept, 20 kept.
#include "karvo/common/command_history.h"

#include <gtest/gtest.h>

#include "karvo/settings/history_file.h"

namespace karvo {
namespace {

// RememberCommand puts a new command at index 0. When an entry already matches it with letter case
// ignored, that entry moves to the front instead of a second one being added, and it keeps the
// spelling stored first: after "NOTEPAD" the front reads "notepad". Entries past the used ones are
// empty strings, and the list keeps kCommandCount entries throughout.
TEST(CommandHistory, RepeatedCommandKeepsOneEntryWithItsStoredSpelling) {
  HistoryLists lists;
  RememberCommand(lists.commands, "dir /w");
  RememberCommand(lists.commands, "notepad");
  RememberCommand(lists.commands, "dir /w");
  EXPECT_EQ(lists.commands[0], "dir /w");
  EXPECT_EQ(lists.commands[1], "notepad");
  EXPECT_EQ(lists.commands[2], "");
  RememberCommand(lists.commands, "NOTEPAD");
  EXPECT_EQ(lists.commands[0], "notepad");
  EXPECT_EQ(lists.commands[1], "dir /w");
  RememberCommand(lists.commands, "DIR /W");
  EXPECT_EQ(lists.commands[0], "dir /w");
  EXPECT_EQ(lists.commands.size(), HistoryLists::kCommandCount);
}

// Twenty-one commands go into a list of kCommandHistoryLength entries, leaving cmd21 at the front
// and cmd2 at the back, so cmd1 was dropped. The serialised history parses back to the same
// entries in the same order.
TEST(CommandHistory, TwentyFirstCommandPushesTheOldestOutOfTheStoredFile) {
  HistoryLists lists;
  for (int i = 1; i <= 21; ++i) RememberCommand(lists.commands, "cmd" + std::to_string(i));
  ASSERT_EQ(lists.commands.size(), kCommandHistoryLength);
  EXPECT_EQ(lists.commands.front(), "cmd21");
  EXPECT_EQ(lists.commands.back(), "cmd2");
  const HistoryLists stored = ParseHistory(SerializeHistory(lists));
  EXPECT_EQ(stored.commands, lists.commands);
}

TEST(CommandHistory, ListViewIsOldestFirstWithoutEmptyEntries) {
  const std::vector<std::string> history = {"new", "", "mid", "old", ""};
  const HistoryListView view = ReversedHistory(history);
  EXPECT_EQ(view.lines, (std::vector<std::string>{"old", "mid", "new"}));
  EXPECT_EQ(view.entry_of_line, (std::vector<size_t>{3, 2, 0}));

  std::vector<std::string> moved = history;
  // Moving entry 2 to the front shifts the entries before it down by one and leaves the rest in
  // place, blanks included.
  MoveToFront(moved, view.entry_of_line[1]);
  EXPECT_EQ(moved, (std::vector<std::string>{"mid", "new", "", "old", ""}));
  // An index past the end leaves the front entry as it was.
  MoveToFront(moved, 99);
  EXPECT_EQ(moved.front(), "mid");
}

}  // namespace
}  // namespace karvo
