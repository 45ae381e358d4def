// The history file "Rireki.Dat": layout, byte limits, short and long files, and the move from the
// settings file of the older layout.
#include <gtest/gtest.h>

#include "tests/native/settings/settings_fixture.h"

namespace karvo::testing {
namespace {

// Each record is kRecordSize bytes, so record n starts at n * kRecordSize; the text is cut at its
// first zero byte.
std::string Record(std::string_view bytes, size_t index) {
  std::string_view record = bytes.substr(index * HistoryLists::kRecordSize, HistoryLists::kRecordSize);
  return std::string(record.substr(0, record.find('\0')));
}

// The file order is 11 filters, 10 copy destinations, 10 paths and 20 commands, 51 records of 255
// bytes (51 * 255 = 13005), so record 11 is the first copy destination, 30 the last path and 50
// the last command.
TEST(HistoryFile, HasFiftyOneZeroPaddedRecordsInFileOrder) {
  HistoryLists lists;
  lists.filters[0] = "*.txt";
  lists.filters[1] = "";
  lists.copy_destinations[0] = "D:\\コピー先";
  lists.paths[9] = "E:\\";
  lists.commands[19] = "dir /w";
  const std::string bytes = SerializeHistory(lists);
  ASSERT_EQ(bytes.size(), 13005u);
  EXPECT_EQ(Record(bytes, 0), "*.txt");
  EXPECT_EQ(Record(bytes, 1), "*.*") << "an empty filter slot holds *.*";
  EXPECT_EQ(Record(bytes, 10), "*.*");
  // The copy destination is stored as Shift-JIS bytes, not as the UTF-8 text held in memory.
  EXPECT_EQ(Record(bytes, 11), "D:\\\x83\x52\x83\x73\x81\x5B\x90\xE6");
  EXPECT_EQ(Record(bytes, 12), "");
  EXPECT_EQ(Record(bytes, 30), "E:\\");
  EXPECT_EQ(Record(bytes, 50), "dir /w");
  // "*.txt" ends at byte 5 and record 1 starts at byte 255, so every byte in between must be zero.
  EXPECT_EQ(bytes.find_first_not_of('\0', 5), 255u) << "bytes after the terminator are zeros";
  HistoryLists expected = lists;
  // Parsing gives back the substituted "*.*", not the empty string that was set.
  expected.filters[1] = "*.*";
  EXPECT_EQ(ParseHistory(bytes), expected);
}

TEST(HistoryFile, LongEntriesAreCutTo254BytesOnACharacterBoundary) {
  const std::string a255(255, 'a');
  std::string kana_255 = "a";  // 1 + 127 double-byte characters = 255 bytes
  for (int i = 0; i < 127; ++i) kana_255 += "あ";
  std::string kana_254;  // exactly 254 bytes: kept whole
  for (int i = 0; i < 127; ++i) kana_254 += "あ";
  struct Case {
    std::string text;
    size_t stored_bytes;
  } cases[] = {{a255, 254}, {std::string(1000, 'b'), 254}, {kana_255, 253}, {kana_254, 254}, {"ｶﾀｶﾅ", 4}};
  for (const Case& c : cases) {
    HistoryLists lists;
    lists.commands[0] = c.text;
    const std::string bytes = SerializeHistory(lists);
    ASSERT_EQ(bytes.size(), 13005u);
    // Record 31 is commands[0], the first command record.
    const std::string stored = Record(bytes, 31);
    EXPECT_EQ(stored.size(), c.stored_bytes) << c.text.substr(0, 10);
    const std::string read = ParseHistory(bytes).commands[0];
    EXPECT_TRUE(c.text.starts_with(read)) << "no half character is left";
    // A replacement character would mean a broken byte pair had been decoded.
    EXPECT_EQ(read.find("\xEF\xBF\xBD"), std::string::npos);
  }
  // A limit that falls inside a two-byte character drops that whole character: a cut at 3 keeps
  // only the first pair, and a cut at 2 drops the trailing lone byte.
  EXPECT_EQ(CutSjis("\x82\xA0\x82\xA0", 3), "\x82\xA0");
  EXPECT_EQ(CutSjis("ab\x82", 2), "ab");
}

TEST(HistoryFile, ShortLongAndBrokenFilesAreRead) {
  HistoryLists expected_short;
  expected_short.filters[0] = "*.c";
  std::string short_file(300, '\0');
  short_file.replace(0, 3, "*.c");
  // 300 bytes hold record 0 whole but only 45 bytes of record 1 with no zero byte, so a record
  // must also be allowed to end at the end of the file.
  short_file.replace(255, 45, std::string(45, 'x'));  // a cut second record without its terminator

  // No record has a terminator, so each is read as its first 254 bytes, and the 5000 bytes past
  // the last record are ignored.
  std::string unterminated(HistoryLists::kFileSize + 5000, 'z');  // every record full, extra bytes after
  struct Case {
    const char* name;
    std::string bytes;
    std::function<void(const HistoryLists&)> check;
  } cases[] = {
      {"empty", "", [](const HistoryLists& h) { EXPECT_EQ(h, HistoryLists{}); }},
      {"short", short_file,
       [](const HistoryLists& h) {
         EXPECT_EQ(h.filters[0], "*.c");
         EXPECT_EQ(h.filters[1], std::string(45, 'x'));
         // Record 2 is absent, so it gets the filter default, while missing command records read
         // as empty.
         EXPECT_EQ(h.filters[2], "*.*");
         EXPECT_EQ(h.commands[19], "");
       }},
      {"unterminated and oversized", unterminated,
       [](const HistoryLists& h) {
         EXPECT_EQ(h.filters[0], std::string(254, 'z'));
         EXPECT_EQ(h.commands[19], std::string(254, 'z'));
       }},
      {"invalid Shift-JIS", std::string("\x82\xFF\x81", 3),
       [](const HistoryLists& h) {
         EXPECT_FALSE(h.filters[0].empty());
         EXPECT_EQ(h.filters[1], "*.*");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HistoryLists lists = ParseHistory(c.bytes);
    // Whatever the input, the lists keep fixed sizes of 11, 10, 10 and 20 to match the 51 records.
    EXPECT_EQ(lists.filters.size(), 11u);
    EXPECT_EQ(lists.copy_destinations.size(), 10u);
    EXPECT_EQ(lists.paths.size(), 10u);
    EXPECT_EQ(lists.commands.size(), 20u);
    c.check(lists);
  }
}

TEST_F(SettingsTest, HistoriesSurviveASaveAndALoad) {
  HistoryLists saved;
  saved.filters[0] = "*.cpp;*.h";
  saved.copy_destinations[3] = "\\\\server\\共有";
  saved.paths[0] = "C:\\表\\";
  saved.commands = std::vector<std::string>(20, "cmd");
  ASSERT_TRUE(SaveSettings(services, saved));
  // The saved file is always the full 13005 bytes, even with most slots empty.
  EXPECT_EQ(files.ReadFile(kHistoryPath)->size(), 13005u);
  HistoryLists loaded;
  LoadSettings(services, loaded);
  EXPECT_EQ(loaded, saved);
}

// Holds all 51 history keys of the older layout, numbered from 1, plus unrelated keys before,
// inside and after the HISTORY section that must survive the move.
std::string OldLayoutIni() {
  std::string ini = "[MASK]\r\nLIST1=*.DOC\r\n";
  for (int i = 1; i <= 11; ++i) ini += "HMask" + std::to_string(i) + "=*.m" + std::to_string(i) + "\r\n";
  ini += "[HISTORY]\r\n";
  for (int i = 1; i <= 10; ++i) ini += "COPY" + std::to_string(i) + "=C:\\c" + std::to_string(i) + "\r\n";
  for (int i = 1; i <= 10; ++i) ini += "PATH" + std::to_string(i) + "=D:\\p" + std::to_string(i) + "\r\n";
  for (int i = 1; i <= 20; ++i) ini += "COMMAND" + std::to_string(i) + "=run " + std::to_string(i) + "\r\n";
  ini += "OTHER=kept\r\n[SET]\r\nShowHide=0\r\n";
  return ini;
}

// Loading reads the old keys into 0-based slots, writes the history file and then removes exactly
// those keys; a second load reads the history file and must give the same lists.
TEST_F(SettingsTest, OldHistoriesMoveIntoTheHistoryFileAndLeaveTheSettingsFile) {
  files.Put(kIniPath, OldLayoutIni());
  HistoryLists lists;
  LoadSettings(services, lists);
  EXPECT_EQ(lists.filters[0], "*.m1");
  EXPECT_EQ(lists.filters[10], "*.m11");
  EXPECT_EQ(lists.copy_destinations[9], "C:\\c10");
  EXPECT_EQ(lists.paths[0], "D:\\p1");
  EXPECT_EQ(lists.commands[19], "run 20");

  ASSERT_TRUE(files.FileExists(kHistoryPath));
  HistoryLists reread;
  LoadSettings(services, reread);
  EXPECT_EQ(reread, lists);
  EXPECT_EQ(IniText(), "[MASK]\r\nLIST1=*.DOC\r\n[HISTORY]\r\nOTHER=kept\r\n[SET]\r\nShowHide=0\r\n")
      << "all 51 old keys are gone, nothing else";
}

// Only HMask2 exists, so it fills filters[1] and every other slot keeps its default; the key is
// still removed, leaving the bare section header.
TEST_F(SettingsTest, MissingOldHistoriesGiveEmptyListsAndStarDotStar) {
  files.Put(kIniPath, "[MASK]\r\nHMask2=*.c\r\n");
  HistoryLists lists;
  LoadSettings(services, lists);
  HistoryLists expected;
  expected.filters[1] = "*.c";
  EXPECT_EQ(lists, expected);
  EXPECT_EQ(IniText(), "[MASK]\r\n");
}

// While the history file cannot be written, the old keys are not removed, so they can be read
// again on the next start.
TEST_F(SettingsTest, OldHistoriesStayWhereTheyAreUntilTheHistoryFileIsWritten) {
  const std::string ini = OldLayoutIni();
  files.Put(kIniPath, ini);
  files.SetReadOnly(kHistoryPath);  // the history file cannot be created
  HistoryLists lists;
  LoadSettings(services, lists);
  EXPECT_EQ(lists.commands[0], "run 1");
  EXPECT_FALSE(files.FileExists(kHistoryPath));
  EXPECT_EQ(IniText(), ini) << "nothing is lost";
}

// A settings file that cannot be written still gives its histories to the new file, but the old
// keys stay in it unchanged.
TEST_F(SettingsTest, AReadOnlySettingsFileStillGetsItsHistoriesMoved) {
  const std::string ini = OldLayoutIni();
  files.Put(kIniPath, ini);
  files.SetReadOnly(kIniPath);
  HistoryLists lists;
  LoadSettings(services, lists);
  EXPECT_EQ(lists.paths[4], "D:\\p5");
  EXPECT_TRUE(files.FileExists(kHistoryPath));
  EXPECT_EQ(IniText(), ini);
}

// The five-byte history file holds only a short first record; the old keys are neither read nor
// removed.
TEST_F(SettingsTest, AnExistingHistoryFileIsNeverReplacedByOldKeys) {
  files.Put(kIniPath, OldLayoutIni());
  files.Put(kHistoryPath, "*.new");
  HistoryLists lists;
  LoadSettings(services, lists);
  EXPECT_EQ(lists.filters[0], "*.new");
  EXPECT_EQ(lists.commands[0], "");
  EXPECT_EQ(IniText(), OldLayoutIni());
}

}  // namespace
}  // namespace karvo::testing
