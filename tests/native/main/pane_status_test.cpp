// The texts of a pane's status areas: the title, the cursor-entry and totals boxes and the status line
// in both number formats, with no disk, on "<NET>" and on ordinary folders; and the file-operation rule.
#include "karvo/main/pane_status.h"

#include <gtest/gtest.h>

#include "tests/support/fake_folder_tree.h"
#include "tests/support/fake_network.h"
#include "tests/support/fake_services.h"
#include "tests/support/pane_names.h"
#include "tests/support/scripted_prompter.h"

namespace karvo {
namespace {

// Pads to two digits, so 5 becomes "05" and 12 stays "12"; the date and time lambdas below rely on
// it.
std::string Two(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// Builds the formats the texts are made with: comma turns on digit grouping, and the date and time
// use fixed year/MM/DD and HH:MM:SS lambdas, so every expected string below can be written out
// exactly.
StatusFormats Formats(bool comma) {
  StatusFormats formats;
  formats.comma = comma;
  // The year is not padded, only month and day: {2024, 5, 6} gives "2024/05/06".
  formats.date = [](const DateTimeParts& p) { return std::to_string(p.year) + "/" + Two(p.month) + "/" + Two(p.day); };
  formats.time = [](const DateTimeParts& p) { return Two(p.hour) + ":" + Two(p.minute) + ":" + Two(p.second); };
  return formats;
}

// One pane over fake services. C:\WORK holds a folder, a large read-only archive file and a hidden
// system file with a zero time stamp. C:\X is an empty folder.
class PaneStatusTest : public ::testing::Test {
 protected:
  PaneStatusTest() {
    // Cleared so that setting changes reload the pane as they do after start-up. The kvflist test
    // ChangingFoldersFirstReloadsOnceStartUpIsOver shows SetDirUP does not reload while this is
    // true.
    pane.Initialising = false;
    // The seconds are even because a packed DOS time keeps seconds in two-second steps. The zero
    // stamp on old.sys is what the cursor box shows as 1990/01/01 12:00:00.
    tree.AddFolder("C:\\WORK\\sub", kAttrFolder, PackDosTime({2024, 5, 6, 7, 8, 10}))
        .AddFile("C:\\WORK\\big.bin", 1234567, kAttrArchive | kAttrReadOnly, PackDosTime({2025, 12, 31, 23, 59, 58}))
        .AddFile("C:\\WORK\\old.sys", 5, kAttrSystem | kAttrHidden, 0)
        .AddFolder("C:\\X");
    // Gives "<NET>" at least one server, so the network-root test below has entries to list.
    network.AddServer("WORKGROUP", "\\\\ALPHA");
  }

  // A failed ASSERT_EQ returns only from this helper, not from the test that called it.
  void CursorTo(std::string_view name) {
    pane.LocateName(name, false);
    ASSERT_EQ(pane.CursorItem()->Name(), name);
  }

  testing::FakeFolderTree tree;
  testing::FakeDrives drives{"C", "A"};  // A: an empty floppy drive
  testing::FakeNetwork network;
  testing::ScriptedPrompter prompter;
  testing::FixedClock clock{0};
  NetworkStatus network_status;
  // The pane holds the services listed above. Members are built in declaration order, so they must
  // stay declared before pane.
  TKVFLIST pane{{tree, drives, network, prompter, clock, network_status}};
};

TEST_F(PaneStatusTest, TitleNamesTheFolderAndMaskAndInArchivesTheArchive) {
  struct Case {
    const char* folder;
    const char* mask;
    const char* title;
  };
  for (const Case& c :
       {Case{"C:\\", "*.*", "DIR=C:\\*.*"}, Case{"C:\\WORK", "*.*", "DIR=C:\\WORK\\*.*"},
        Case{"C:\\X", "*.*", "DIR=C:\\X\\*.*"}, Case{"C:\\WORK", "*.txt;*.doc", "DIR=C:\\WORK\\*.txt;*.doc"}}) {
    testing::Load(pane, c.folder);
    // The mask is set after the load, and the title reflects the mask set last.
    pane.SetMask(c.mask);
    EXPECT_EQ(PaneTitle(pane), c.title) << c.folder;
  }
  // In archive mode the title names the archive alone, with no mask after it.
  pane.ArcMode = true;
  pane.ArcName = "C:\\WORK\\a.lzh";
  EXPECT_EQ(PaneTitle(pane), "DIR=C:\\WORK\\a.lzh");
}

TEST_F(PaneStatusTest, StatusLineInBothFormatsTruncatesAndPadsThePercentage) {
  // Free KB is 3,543,348,019 / 1024 = 3,460,300 after truncation. Used KB is (10,737,418,240 −
  // 3,543,348,019) / 1024 = 7,025,459, taken from the bytes and not from KB minus KB, which would
  // give 7,025,460. The ratio 0.32999 shows as 32, not 33.
  const DiskSpaceFigures disk{10'737'418'240ull, 3'543'348'019ull};  // 10 GB, 32.99 % free
  struct Case {
    bool comma;
    DiskSpaceFigures disk;
    const char* line;
  };
  // The third case has 6,143 free bytes, which shows as 5 KB with a ratio under 1 %, padded to "(
  // 0%)". The fourth case has a total under 1 MB, which shows 0MB, yet free equals total, so it
  // shows 100%. A zero total gives " 0%" rather than a division.
  for (const Case& c : {
           Case{true, disk, "全体：10,240MB 使用：7,025,459KB  空き：3,460,300KB(32%)"},
           Case{false, disk, "全体：10240MB 使用：7025459KB  空き：3460300KB(32%)"},
           Case{true, {1048576ull * 100, 1024 * 5 + 1023}, "全体：100MB 使用：102,394KB  空き：5KB( 0%)"},
           Case{false, {2048, 2048}, "全体：0MB 使用：0KB  空き：2KB(100%)"},
           Case{false, {}, "全体：0MB 使用：0KB  空き：0KB( 0%)"},  // a failed query
       }) {
    EXPECT_EQ(StatusLine(false, c.disk, Formats(c.comma)), c.line);
  }
}

// The same texts come out whichever number format is used.
TEST_F(PaneStatusTest, EmptyFloppyShowsZerosUnknownEntryAndOnePercentSign) {
  for (bool comma : {true, false}) {
    testing::Load(pane, "A:\\");
    ASSERT_TRUE(pane.NoDisk);
    const PaneStatusTexts texts = PaneStatusTextsOf(pane, {}, Formats(comma));
    // Unlike StatusLine's zero case, this line has no whole-size field and the percentage is not
    // padded ("0%", not "( 0%)").
    EXPECT_EQ(texts.status_line, "使用：0KB  空き：0KB(0%)");
    EXPECT_EQ(texts.cursor, (CursorEntryTexts{"---", "----",
                                              "????"
                                              "/??"
                                              "/??",
                                              "??:??:??"}));
    // Unlike the "4 Files" of a listed folder, these counts carry no word after the number.
    EXPECT_EQ(texts.totals, (TotalsTexts{"0/", "0", "0/", "0"}));
    EXPECT_EQ(texts.title, "DIR=A:\\*.*");
  }
}

// "<NET>" is not a missing disk, so the full status line with its whole-size field is built.
TEST_F(PaneStatusTest, NetworkRootWithoutSeparatorsShowsZerosAndZeroPercent) {
  testing::Load(pane, "<NET>");
  ASSERT_FALSE(pane.NoDisk);
  ASSERT_GT(pane.Count(), 0);
  // The figures are whatever the fake drives report for "<NET>", or zeros if they report nothing.
  const PaneStatusTexts texts =
      PaneStatusTextsOf(pane, drives.DiskSpace("<NET>").value_or(DiskSpaceFigures{}), Formats(false));
  EXPECT_EQ(texts.status_line, "全体：0MB 使用：0KB  空き：0KB( 0%)");
}

TEST_F(PaneStatusTest, CursorEntryAndTotalsInBothFormats) {
  testing::Load(pane, "C:\\WORK");
  CursorTo("big.bin");
  // The totals at the end expect big.bin and sub marked. The cursor then moves on, so the cursor
  // box is checked apart from the marks.
  pane.ToggleMark(false);
  CursorTo("sub");
  pane.ToggleMark(false);
  // A folder shows "<DIR>" for its size and D in the last of the five attribute places.
  EXPECT_EQ(CursorEntryTextsOf(pane, Formats(true)), (CursorEntryTexts{"<DIR>", "----D", "2024/05/06", "07:08:10"}));
  CursorTo("big.bin");
  EXPECT_EQ(CursorEntryTextsOf(pane, Formats(true)),
            (CursorEntryTexts{"1,234,567", "--RA-", "2025/12/31", "23:59:58"}));
  EXPECT_EQ(CursorEntryTextsOf(pane, Formats(false)).size, "1234567");
  // A stored time of 0 is shown as 1990/01/01 12:00:00.
  CursorTo("old.sys");  // a time stamp of 0
  EXPECT_EQ(CursorEntryTextsOf(pane, Formats(true)), (CursorEntryTexts{"5", "SH---", "1990/01/01", "12:00:00"}));

  // "..", sub, big.bin, old.sys; big.bin and sub marked
  EXPECT_EQ(TotalsTextsOf(pane, Formats(true)), (TotalsTexts{"1,234,572/", "4 Files", "1,234,567/", "2 Files"}));
  // sub adds nothing to the marked size, so it equals big.bin alone. The total 1,234,572 is
  // big.bin plus the 5 bytes of old.sys.
  EXPECT_EQ(TotalsTextsOf(pane, Formats(false)), (TotalsTexts{"1234572/", "4 Files", "1234567/", "2 Files"}));
}

TEST_F(PaneStatusTest, FileOperationsNeedAnEntryBesidesParentOrAMark) {
  testing::Load(pane, "C:\\WORK");
  pane.CursorTop();
  ASSERT_TRUE(pane.CursorItem()->IsParent());
  // With only ".." under the cursor and nothing marked, file operations are off.
  EXPECT_FALSE(FileOperationsEnabled(pane));
  // MarkAll(false) marks files only, which is enough to turn the operations on even with the
  // cursor still on "..".
  pane.MarkAll(false);
  EXPECT_TRUE(FileOperationsEnabled(pane));
  pane.ClearMarks();
  pane.CursorDown(false);
  EXPECT_TRUE(FileOperationsEnabled(pane));
  // The empty floppy has no entries at all, so the operations are off again.
  testing::Load(pane, "A:\\");
  EXPECT_FALSE(FileOperationsEnabled(pane));
}

// Removes the first field up to its blank and turns the double blank between used and free into
// one. A line with no first field only loses the double blank.
TEST(ShortStatusLine, DropsTheWholeSizeAndTheDoubleBlank) {
  EXPECT_EQ(ShortStatusLine("全体：258,019MB 使用：187,238,700KB  空き：76,973,384KB(29%)"),
            "使用：187,238,700KB 空き：76,973,384KB(29%)");
  EXPECT_EQ(ShortStatusLine("使用：0KB  空き：0KB(0%)"), "使用：0KB 空き：0KB(0%)");
}

}  // namespace
}  // namespace karvo
