// The pane model against a fake folder tree, fake drives and a fake network: reading, sorting, entering
// and leaving folders and network pseudo-folders, marks, refreshing and the cursor.
#include "karvo/panes/kvflist.h"

#include <gtest/gtest.h>

#include "platform/dos_time.h"
#include "tests/support/fake_folder_tree.h"
#include "tests/support/fake_network.h"
#include "tests/support/fake_services.h"
#include "tests/support/pane_names.h"
#include "tests/support/scripted_prompter.h"

namespace karvo {
namespace {

using Names = std::vector<std::string>;

// Noon of the given day. kNow is the fake clock's time, which the network pseudo-entries take as
// theirs.
int32_t Day(int year, int month, int day) { return PackDosTime({year, month, day, 12, 0, 0}); }
const int32_t kNow = Day(2026, 12, 13);

// Counts each pane callback, so tests can check how many folder, mark and sort changes a call
// raises.
class RecordingEvents final : public PaneEvents {
 public:
  void OnChangeFolda(TKVFLIST&) override { ++folder_changes; }
  void OnMarkChange(TKVFLIST&) override { ++mark_changes; }
  void OnSortChange(TKVFLIST&) override { ++sort_changes; }
  int folder_changes = 0;
  int mark_changes = 0;
  int sort_changes = 0;
};

class PaneTest : public ::testing::Test {
 protected:
  PaneTest() {
    pane.SetEvents(&events);
    pane.SetFontHeight(12);  // lines of 17 pixels
    pane.SetLineArea(170);   // 10 lines per page
    pane.Initialising = false;
    // Two servers in one work group. ALPHA has two shares, and docs holds a file and a subfolder
    // in the fake tree.
    network.AddServer("WORKGROUP", "\\\\ALPHA").AddServer("WORKGROUP", "\\\\BETA");
    network.AddShare("\\\\ALPHA", "docs").AddShare("\\\\ALPHA", "public");
    tree.AddFile("\\\\ALPHA\\docs\\memo.txt").AddFolder("\\\\ALPHA\\docs\\deep");
  }

  void Load(std::string_view path) { testing::Load(pane, path); }
  Names Listed() const { return testing::ListedNames(pane); }
  Names MarkedNames() const { return testing::MarkedNames(pane); }
  void CursorTo(std::string_view name) {
    pane.LocateName(name, false);
    ASSERT_EQ(pane.CursorItem()->Name(), name);
  }
  std::vector<std::string> Asked() const {
    std::vector<std::string> texts;
    for (const Prompt& prompt : prompter.asked()) texts.push_back(prompt.text);
    return texts;
  }

  testing::FakeFolderTree tree;
  testing::FakeDrives drives{"C", "A"};
  testing::FakeNetwork network;
  testing::ScriptedPrompter prompter;
  testing::FixedClock clock{kNow};
  NetworkStatus network_status;
  RecordingEvents events;
  // Declared last, after every service it holds and after events.
  TKVFLIST pane{{tree, drives, network, prompter, clock, network_status}};
};

// A folder whose items arrive in this order: files and folders mixed, sizes across 4 GB, ASCII case.
void AddSortFixture(testing::FakeFolderTree& tree) {
  // The order of adding is the order the fake tree lists the items, which the stNone cases expect.
  // a.txt and d straddle 2^32 bytes.
  tree.AddFile("C:\\S\\B.txt", 300, kAttrArchive, Day(2020, 1, 3))
      .AddFolder("C:\\S\\zeta", kAttrFolder, Day(2020, 1, 1))
      .AddFile("C:\\S\\a.txt", 5'000'000'000ull, kAttrArchive, Day(2020, 1, 2))
      .AddFile("C:\\S\\c.doc", 10, kAttrArchive, Day(2020, 1, 5))
      .AddFolder("C:\\S\\Alpha", kAttrFolder, Day(2020, 1, 4))
      .AddFile("C:\\S\\d", 4'294'967'295ull, kAttrArchive, Day(2019, 6, 1));
}

TEST_F(PaneTest, SortsByEachKeyInEitherDirectionWithAndWithoutFoldersFirst) {
  AddSortFixture(tree);
  struct Case {
    FSortFlag key;
    bool ascending;
    bool dir_up;
    Names expected;
  } cases[] = {
      {stName, true, true, {"..", "Alpha", "zeta", "a.txt", "B.txt", "c.doc", "d"}},
      {stName, false, true, {"..", "zeta", "Alpha", "d", "c.doc", "B.txt", "a.txt"}},
      {stName, true, false, {"..", "a.txt", "Alpha", "B.txt", "c.doc", "d", "zeta"}},
      {stExt, true, true, {"..", "Alpha", "zeta", "d", "c.doc", "a.txt", "B.txt"}},
      {stSize, true, true, {"..", "Alpha", "zeta", "c.doc", "B.txt", "d", "a.txt"}},
      {stSize, false, true, {"..", "zeta", "Alpha", "a.txt", "d", "B.txt", "c.doc"}},
      {stDate, true, false, {"..", "d", "zeta", "a.txt", "B.txt", "Alpha", "c.doc"}},
      {stDate, false, true, {"..", "Alpha", "zeta", "c.doc", "B.txt", "a.txt", "d"}},
      // The system's order, ".." first, folders not gathered, in either direction.
      {stNone, true, true, {"..", "B.txt", "zeta", "a.txt", "c.doc", "Alpha", "d"}},
      {stNone, false, true, {"..", "B.txt", "zeta", "a.txt", "c.doc", "Alpha", "d"}},
  };
  for (const Case& c : cases) {
    pane.FSort = c.key;
    pane.SortAsc = c.ascending;
    pane.DirUP = c.dir_up;
    Load("C:\\S");
    EXPECT_EQ(Listed(), c.expected) << "key " << c.key << (c.ascending ? " ascending" : " descending")
                                    << (c.dir_up ? " folders first" : "");
    // Three counts ".." as well as Alpha and zeta.
    if (c.dir_up && c.key != stNone) {
      EXPECT_EQ(pane.TopFolders, 3);
    }
  }
}

// Four equal sizes: the sort does not keep input order, and each sort or reload reorders the equal
// entries again.
TEST_F(PaneTest, EqualKeysEndInTheOrderTheQuicksortLeavesThem) {
  for (const char* name : {"a", "b", "c", "d"}) tree.AddFile(std::string("C:\\E\\") + name, 7);
  pane.FSort = stSize;
  Load("C:\\E");
  EXPECT_EQ(Listed(), (Names{"..", "c", "d", "a", "b"}));
  pane.SortEntries();  // sorting again moves equal keys again
  EXPECT_EQ(Listed(), (Names{"..", "a", "b", "c", "d"}));
  pane.SortAsc = 0;
  // Reads the folder again and sorts it descending.
  pane.LoadDirectory();
  EXPECT_EQ(Listed(), (Names{"..", "b", "a", "d", "c"}));
}

TEST_F(PaneTest, SortingAfterAnUnsortedReadGathersFoldersAsAReadWould) {
  AddSortFixture(tree);
  pane.FSort = stNone;
  Load("C:\\S");
  // Index 1 is B.txt in the unsorted order.
  pane.SetMark(1, true);  // B.txt
  pane.FSort = stName;
  pane.SortEntries();
  // Sorting by name after an unsorted read puts the folders first, just as a sorted read does.
  EXPECT_EQ(Listed(), (Names{"..", "Alpha", "zeta", "a.txt", "B.txt", "c.doc", "d"}));
  EXPECT_EQ(MarkedNames(), Names{"B.txt"}) << "marks move with their entries";
}

TEST_F(PaneTest, ColumnClicksChooseTheKeyAndASecondClickReverses) {
  AddSortFixture(tree);
  Load("C:\\S");
  // Column 0 is the current key's column, so the click reverses the direction, and zeta now leads
  // the folders.
  pane.ClickColumn(0);
  EXPECT_EQ(pane.SortAsc, 0);
  EXPECT_EQ(Listed()[1], "zeta");
  // Choosing another key keeps the descending direction.
  pane.ClickColumn(3);
  EXPECT_EQ(pane.FSort, stDate);
  EXPECT_EQ(pane.SortAsc, 0);
  pane.ClickColumn(4);  // the time column never reverses
  EXPECT_EQ(pane.SortAsc, 0);
  pane.ClickColumn(5);
  EXPECT_EQ(pane.FSort, stDate);
  // Each of the four clicks raised OnSortChange, including the time column's.
  EXPECT_EQ(events.sort_changes, 4);
}

// hid is hidden, and hs.txt is both hidden and system, so it needs both switches on. Only files
// are masked.
TEST_F(PaneTest, HiddenAndSystemFiltersAndMasksDecideWhatIsListed) {
  tree.AddFolder("C:\\W\\sub")
      .AddFolder("C:\\W\\hid", kAttrFolder | kAttrHidden)
      .AddFile("C:\\W\\a.txt")
      .AddFile("C:\\W\\h.txt", 0, kAttrHidden)
      .AddFile("C:\\W\\s.sys", 0, kAttrSystem)
      .AddFile("C:\\W\\hs.txt", 0, kAttrHidden | kAttrSystem);
  struct Case {
    bool show_hidden, show_system;
    std::string mask;
    Names expected;
  } cases[] = {
      {true, true, "*.*", {"..", "hid", "sub", "a.txt", "h.txt", "hs.txt", "s.sys"}},
      {false, true, "*.*", {"..", "sub", "a.txt", "s.sys"}},
      {true, false, "*.*", {"..", "hid", "sub", "a.txt", "h.txt"}},
      {false, false, "*.*", {"..", "sub", "a.txt"}},
      // s.sys passes the exclude mask it does not match; folders are never tested.
      {true, true, "*.txt;!h*", {"..", "hid", "sub", "a.txt", "s.sys"}},
  };
  for (const Case& c : cases) {
    pane.SetShowHide(c.show_hidden);
    pane.SetShowSystem(c.show_system);
    pane.SetDirectory("C:\\W");
    pane.SetMask(c.mask);
    EXPECT_EQ(Listed(), c.expected) << c.show_hidden << c.show_system << " " << c.mask;
  }
  EXPECT_EQ(pane.MaskText(), "*.txt;!h*");
  // FolderCount counts ".."; FileCount counts a.txt and s.sys from the last case.
  EXPECT_EQ(pane.FolderCount, 3) << "\"..\", hid and sub";
  EXPECT_EQ(pane.FileCount, 2);
}

// A root has no ".." entry, while an empty subfolder still lists one. An empty root leaves the
// cursor at 0 and is not a missing disk.
TEST_F(PaneTest, AnEmptyRootListsNothingAndAnEmptySubfolderListsItsParent) {
  tree.AddFolder("C:\\").AddFolder("C:\\Empty");
  Load("C:\\");
  EXPECT_EQ(Listed(), Names{"Empty"});
  Load("C:\\Empty");
  EXPECT_EQ(Listed(), Names{".."});
  tree.Remove("C:\\Empty");
  Load("C:\\");
  EXPECT_EQ(Listed(), Names{});
  EXPECT_EQ(pane.Cursor, 0);
  EXPECT_FALSE(pane.NoDisk);
}

// A drive that does not answer, or a drive letter that does not exist, sets NoDisk without showing
// a prompt.
TEST_F(PaneTest, ADriveThatDoesNotAnswerGivesNoDiskUntilTheNextGoodLoad) {
  tree.AddFile("A:\\floppy.txt").AddFile("C:\\W\\a.txt");
  Load("A:\\");
  EXPECT_TRUE(pane.NoDisk);
  EXPECT_EQ(pane.Count(), 0);
  EXPECT_TRUE(prompter.asked().empty());
  Load("Q:\\nowhere");
  EXPECT_TRUE(pane.NoDisk);
  const int enumerations = tree.enumerations();
  Load("C:\\W");
  // The check and the read share one enumeration. The load also makes the fake tree's current
  // folder C:\W.
  EXPECT_EQ(tree.enumerations(), enumerations + 1) << "checking the folder does not open it twice";
  EXPECT_FALSE(pane.NoDisk);
  EXPECT_EQ(Listed(), (Names{"..", "a.txt"}));
  EXPECT_EQ(tree.current_folder(), "C:\\W");
  // A network folder loaded after a missing disk clears NoDisk and lists its items.
  Load("A:\\");
  Load("\\\\ALPHA\\docs");
  EXPECT_FALSE(pane.NoDisk) << "a network folder read after a missing disk lists its items";
  EXPECT_EQ(Listed(), (Names{"..", "deep", "memo.txt"}));
}

// A folder of 30 subfolders, each with ".." and a file, below C:\Big.
void AddBigFolder(testing::FakeFolderTree& tree) {
  // Thirty subfolders, f10 to f39, sit at indexes 1 to 30 after "..", and each holds x.txt.
  for (int i = 0; i < 30; ++i) tree.AddFile("C:\\Big\\f" + std::to_string(10 + i) + "\\x.txt");
}

TEST_F(PaneTest, EnteringAFolderAndComingBackRestoresCursorAndTopLine) {
  AddBigFolder(tree);
  Load("C:\\Big");
  // Index 26 is f35. On a page of 10 the cursor lands on the last line, so the top line is 26 − 9
  // = 17.
  pane.MoveCursor(26);
  ASSERT_EQ(pane.CursorItem()->Name(), "f35");
  ASSERT_EQ(pane.TopLine, 17);
  // This mark is gone after the round trip below.
  pane.SetMark(3, true);
  pane.EnterFolder();
  EXPECT_EQ(pane.Directory(), "C:\\Big\\f35");
  EXPECT_EQ(Listed(), (Names{"..", "x.txt"}));
  EXPECT_EQ(pane.Cursor, 0);
  EXPECT_EQ(pane.TopLine, 0);
  // One saved top line, taken when entering the folder.
  EXPECT_EQ(pane.TopStackDepth(), 1);
  pane.EnterFolder();  // on ".."
  EXPECT_EQ(pane.Directory(), "C:\\Big");
  EXPECT_EQ(pane.CursorItem()->Name(), "f35");
  EXPECT_EQ(pane.TopLine, 17);
  EXPECT_EQ(pane.TopStackDepth(), 0);
  EXPECT_EQ(MarkedNames(), Names{});
  // The first load, entering f35 and coming back make three folder changes.
  EXPECT_EQ(events.folder_changes, 3);

  // Without a saved top line the found entry goes to the top, within the scroll range.
  pane.EnterFolder();
  // With the saved top line discarded, GoUp puts f35 (index 26) at the top, but 31 entries on a
  // page of 10 allow a top of at most 21.
  pane.ClearTopStack();
  pane.GoUp(false);
  EXPECT_EQ(pane.CursorItem()->Name(), "f35");
  EXPECT_EQ(pane.TopLine, 21);
}

// Entering a file leaves the folder as it is, but OnChangeFolda is still raised: one for the load,
// one for the attempt.
TEST_F(PaneTest, EnteringAFileOnlyReportsTheFolderChange) {
  tree.AddFile("C:\\W\\a.txt");
  Load("C:\\W");
  CursorTo("a.txt");
  pane.EnterFolder();
  EXPECT_EQ(pane.Directory(), "C:\\W");
  EXPECT_EQ(events.folder_changes, 2);
}

TEST_F(PaneTest, NestingDeeperThanTwoHundredAndFiftySixLevelsWithLongPathsComesBackRight) {
  constexpr int kLevels = 300;
  std::string path = "C:\\Deep";
  for (int level = 0; level < kLevels; ++level) {
    for (int f = 0; f < 6; ++f)
      tree.AddFile(path + "\\a" + std::to_string(f)).AddFile(path + "\\z" + std::to_string(f));
    path += "\\next";
  }
  tree.AddFolder(path);
  ASSERT_GT(path.size(), 1000u);
  pane.DirUP = false;  // "next" in the middle, in view for every top line used below
  Load("C:\\Deep");
  std::vector<int> tops;
  for (int level = 0; level < kLevels; ++level) {
    CursorTo("next");
    // Each level gets its own top line, so the climb back checks that every level's saved value
    // comes back in order.
    pane.SetTopLine(level % 4);
    tops.push_back(pane.TopLine);
    pane.EnterFolder();
  }
  EXPECT_EQ(pane.Directory(), path);
  EXPECT_EQ(pane.TopStackDepth(), kLevels);
  for (int level = kLevels - 1; level >= 0; --level) {
    pane.GoUp(false);
    ASSERT_EQ(pane.CursorItem()->Name(), "next") << level;
    ASSERT_EQ(pane.TopLine, tops[static_cast<size_t>(level)]) << level;
  }
  EXPECT_EQ(pane.Directory(), "C:\\Deep");
}

// Entering a locked folder fails and changes nothing: the listing, the cursor, the marks and the
// saved top lines all stay.
TEST_F(PaneTest, AFolderThatCannotBeEnteredLeavesThePaneWhereItWas) {
  tree.AddFolder("C:\\W\\gone").AddFolder("C:\\W\\locked").AddFile("C:\\W\\a.txt").AddFile("C:\\W\\b.txt");
  tree.Lock("C:\\W\\locked");
  Load("C:\\W");
  CursorTo("b.txt");
  pane.ToggleMark(false);
  CursorTo("locked");
  pane.EnterFolder();
  EXPECT_EQ(pane.Directory(), "C:\\W");
  EXPECT_EQ(Listed(), (Names{"..", "gone", "locked", "a.txt", "b.txt"}));
  EXPECT_EQ(pane.CursorItem()->Name(), "locked");
  EXPECT_EQ(MarkedNames(), Names{"b.txt"});
  EXPECT_EQ(pane.TopStackDepth(), 0);

  CursorTo("gone");
  tree.Remove("C:\\W\\gone");
  // The folder vanished after the listing. Entering it fails, and the pane reloads C:\W: gone is
  // no longer listed, the marks are kept by name and the cursor stays inside the shorter list.
  pane.EnterFolder();
  EXPECT_EQ(pane.Directory(), "C:\\W");
  EXPECT_EQ(Listed(), (Names{"..", "locked", "a.txt", "b.txt"}));
  EXPECT_LT(pane.Cursor, pane.Count());
  EXPECT_EQ(MarkedNames(), Names{"b.txt"});
  EXPECT_EQ(pane.MarkFiles, 1);
}

TEST_F(PaneTest, GoingToTheRootEmptiesTheSavedTopLines) {
  tree.AddFile("C:\\W\\sub\\a.txt");
  Load("C:\\W");
  CursorTo("sub");
  pane.EnterFolder();
  // GoUp(true) goes straight to the drive root and empties the saved top lines.
  pane.GoUp(true);
  EXPECT_EQ(pane.Directory(), "C:\\");
  EXPECT_EQ(Listed(), Names{"W"});
  EXPECT_EQ(pane.TopStackDepth(), 0);
  Load("\\\\ALPHA\\docs\\deep");
  // From inside a share, GoUp(true) goes to the whole network and lists its servers.
  pane.GoUp(true);
  EXPECT_EQ(pane.Directory(), "<NET>");
  EXPECT_EQ(Listed(), (Names{"\\\\ALPHA", "\\\\BETA"}));
}

TEST_F(PaneTest, TheNetworkIsBrowsedFromServersToSharesAndBack) {
  Load("<NET>");
  EXPECT_EQ(Listed(), (Names{"\\\\ALPHA", "\\\\BETA"}));
  // Server entries carry the clock's time.
  EXPECT_EQ(pane.Item(0).Time, kNow);
  pane.EnterFolder();
  EXPECT_EQ(pane.Directory(), "\\\\ALPHA");
  EXPECT_EQ(Listed(), (Names{"..", "docs", "public"}));
  // Entering a server opens a network enumeration with the server as parent. The fake network
  // records each open's parent, provider and usage.
  EXPECT_EQ(network.opens().back().parent, "\\\\ALPHA");
  EXPECT_EQ(network.opens().back().provider, "Microsoft Windows NetWork");
  EXPECT_EQ(network.opens().back().usage, kNetUsageAll);
  CursorTo("docs");
  pane.EnterFolder();
  EXPECT_EQ(pane.Directory(), "\\\\ALPHA\\docs");
  EXPECT_EQ(Listed(), (Names{"..", "deep", "memo.txt"}));
  EXPECT_EQ(pane.Item(0).Time, kNow) << "the share root's \"..\" is made up";
  CursorTo("deep");
  pane.EnterFolder();
  EXPECT_EQ(pane.Directory(), "\\\\ALPHA\\docs\\deep");
  pane.EnterFolder();
  EXPECT_EQ(pane.Directory(), "\\\\ALPHA\\docs");
  EXPECT_EQ(pane.CursorItem()->Name(), "deep");
  // Going up from a share root lands on the server, with the cursor on the share that was left.
  // Going up again lands on the servers of "<NET>".
  pane.GoUp(false);
  EXPECT_EQ(pane.Directory(), "\\\\ALPHA");
  EXPECT_EQ(pane.CursorItem()->Name(), "docs");
  pane.GoUp(false);
  EXPECT_EQ(pane.Directory(), "<NET>");
  EXPECT_EQ(pane.CursorItem()->Name(), "\\\\ALPHA");
  EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(PaneTest, ARealParentEntryOfAShareRootTakesTheMadeUpOnesPlace) {
  // The fake tree reports the system's own dot entries for the share.
  tree.SetDotEntries("\\\\ALPHA\\docs", true);
  Load("\\\\ALPHA\\docs");
  EXPECT_EQ(Listed(), (Names{"..", "deep", "memo.txt"}));
  EXPECT_EQ(pane.Item(0).Time, 0) << "the system's \"..\"";
  // There is still only one "..", so two is that ".." and deep.
  EXPECT_EQ(pane.TopFolders, 2);
}

TEST_F(PaneTest, AShareRootGoesUpToTheWholeNetworkAfterAFailedNetworkListing) {
  // A nonzero open error left from an earlier network listing sends ".." at a share root to
  // "<NET>" rather than to the server.
  network_status.open_error = 1222;
  Load("\\\\ALPHA\\docs");
  pane.EnterFolder();
  EXPECT_EQ(pane.Directory(), "<NET>");
}

// Each case fails one stage (open, next or close) at one level with a code. A failure at a server
// shows the code in a message and keeps its "..". A failure at the work group level names the
// failing function. A failed close still keeps the listed servers.
TEST_F(PaneTest, NetworkFailuresShowTheSystemCodeAndKeepWhatWasBuilt) {
  struct Case {
    std::string failure;
    std::string path;
    std::vector<std::string> messages;
    Names listed;
  } cases[] = {
      {"open \\\\ALPHA 53", "\\\\ALPHA", {"ネットワークエラー(53)"}, {".."}},
      {"next \\\\ALPHA 59", "\\\\ALPHA", {"ネットワークエラー(59)"}, {".."}},
      {"next WORKGROUP 59", "<NET>", {"WNetEnumResource: 59"}, {}},
      {"close  6", "<NET>", {"WNetCloseEnum: 6"}, {"\\\\ALPHA", "\\\\BETA"}},
      // A level that failed to open drops the server names.
      {"open \\\\BETA 5", "<NET>", {}, {}},
  };
  for (const Case& c : cases) {
    testing::FakeNetwork failing;
    failing.AddServer("WORKGROUP", "\\\\ALPHA").AddServer("WORKGROUP", "\\\\BETA").AddShare("\\\\ALPHA", "docs");
    const auto space = c.failure.find(' ');
    const auto last = c.failure.rfind(' ');
    const std::string kind = c.failure.substr(0, space);
    // The name lies between the first and the last blank, the kind before the first and the code
    // after the last.
    const std::string name = c.failure.substr(space + 1, last - space - 1);
    const uint32_t code = static_cast<uint32_t>(std::stoul(c.failure.substr(last + 1)));
    if (kind == "open") failing.FailOpen(name, code);
    if (kind == "next") failing.FailNext(name, code);
    if (kind == "close") failing.FailClose(name, code);
    testing::ScriptedPrompter asked;
    NetworkStatus status;
    // A fresh pane, prompter and status for each case, so no message or error is carried from one
    // case to the next.
    TKVFLIST network_pane({tree, drives, failing, asked, clock, status});
    testing::Load(network_pane, c.path);
    std::vector<std::string> messages;
    for (const Prompt& prompt : asked.asked()) {
      messages.push_back(prompt.text);
      EXPECT_EQ(prompt.icon, PromptIcon::None) << "a plain box";
    }
    EXPECT_EQ(messages, c.messages) << c.failure;
    EXPECT_EQ(testing::ListedNames(network_pane), c.listed) << c.failure;
    // Only failures to open are recorded in open_error; the others leave it at kNetOk.
    EXPECT_EQ(status.open_error, kind == "open" ? code : kNetOk) << c.failure;
  }
}

TEST_F(PaneTest, EveryShareAndServerIsListedWhateverFitsIntoOneCall) {
  for (int i = 0; i < 50; ++i) network.AddShare("\\\\BETA", "s" + std::to_string(100 + i));
  // Three items per enumeration call, so the 50 shares take many calls and the listing must keep
  // calling until the end.
  network.SetBatchSize(3);
  Load("<NET>");
  EXPECT_EQ(Listed(), (Names{"\\\\ALPHA", "\\\\BETA"}));
  Load("\\\\BETA");
  // The 50 added shares plus "..": BETA has no other shares.
  EXPECT_EQ(pane.Count(), 51);
  EXPECT_EQ(Listed().back(), "s149");
}

TEST_F(PaneTest, MarkAllMarksEverythingButTheParentAndASecondCallClears) {
  tree.AddFolder("C:\\W\\sub").AddFile("C:\\W\\a.txt", 5'000'000'000ull).AddFile("C:\\W\\b.txt", 1);
  Load("C:\\W");
  // With nothing marked, MarkAll(true) marks folders and files but not "..". The marked size is
  // summed without overflow: 5,000,000,000 + 1.
  pane.MarkAll(true);
  EXPECT_EQ(MarkedNames(), (Names{"sub", "a.txt", "b.txt"}));
  EXPECT_EQ(pane.MarkFolders, 1);
  EXPECT_EQ(pane.MarkFiles, 2);
  EXPECT_EQ(pane.MarkSize, 5'000'000'001ull);
  pane.MarkAll(true);
  EXPECT_EQ(MarkedNames(), Names{});
  // MarkAll(false) marks files only.
  pane.MarkAll(false);
  EXPECT_EQ(MarkedNames(), (Names{"a.txt", "b.txt"}));
  pane.MarkAll(false);
  CursorTo("b.txt");
  pane.ToggleMark(false);
  pane.MarkAll(true);  // one mark set: only clears
  EXPECT_EQ(MarkedNames(), Names{});
  EXPECT_EQ(pane.MarkFiles, 0);
  // Six mark changes: five MarkAll calls and one toggle.
  EXPECT_EQ(events.mark_changes, 6);
}

TEST_F(PaneTest, ToggleMarkStepsDownAndNeverMarksTheParent) {
  tree.AddFile("C:\\W\\a.txt").AddFile("C:\\W\\b.txt");
  Load("C:\\W");
  // On ".." ToggleMark marks nothing and raises no event, but it still steps down.
  pane.ToggleMark(true);  // on ".."
  EXPECT_EQ(MarkedNames(), Names{});
  EXPECT_EQ(pane.Cursor, 1);
  EXPECT_EQ(events.mark_changes, 0);
  pane.ToggleMark(true);
  pane.ToggleMark(true);
  EXPECT_EQ(MarkedNames(), (Names{"a.txt", "b.txt"}));
  EXPECT_EQ(pane.Cursor, 2) << "stays on the last entry";
  // Without the step, the cursor stays on b.txt and the toggle unmarks it.
  pane.ToggleMark(false);
  EXPECT_EQ(MarkedNames(), Names{"a.txt"});
  // The range may be given from the high end; b.txt is marked again.
  pane.MarkRange(2, 0);
  EXPECT_EQ(MarkedNames(), (Names{"a.txt", "b.txt"}));
  EXPECT_EQ(events.mark_changes, 3);
}

TEST_F(PaneTest, RefreshKeepsMarksByNameAndPullsTheCursorBackInside) {
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) tree.AddFile(std::string("C:\\W\\") + name);
  Load("C:\\W");
  pane.MarkAll(false);
  pane.CursorBottom();
  tree.Remove("C:\\W\\d.txt");
  tree.Remove("C:\\W\\b.txt");
  tree.Remove("C:\\W\\c.txt");
  // c.txt comes back as C.TXT, and e.txt is new.
  tree.AddFile("C:\\W\\C.TXT").AddFile("C:\\W\\e.txt");
  pane.RefreshKeepMarks();
  EXPECT_EQ(Listed(), (Names{"..", "a.txt", "C.TXT", "e.txt"}));
  EXPECT_EQ(MarkedNames(), (Names{"a.txt", "C.TXT"})) << "names compare ignoring case";
  // The cursor was on the old fifth entry; with four entries now it is pulled back to the last
  // index, 3.
  EXPECT_EQ(pane.Cursor, 3);
  EXPECT_EQ(pane.MarkFiles, 2);
  // A refresh of the same folder raises no folder change beyond the first load's.
  EXPECT_EQ(events.folder_changes, 1);
}

TEST_F(PaneTest, RefreshOfAVanishedFolderGoesToItsRootAndDropsTheMarks) {
  tree.AddFile("C:\\W\\sub\\a.txt").AddFile("C:\\keep.txt");
  Load("C:\\W\\sub");
  pane.MarkAll(true);
  tree.Remove("C:\\W");
  // The folder and its parent are gone, so the refresh goes to the drive root and drops every
  // mark.
  pane.RefreshKeepMarks();
  EXPECT_EQ(pane.Directory(), "C:\\");
  EXPECT_EQ(Listed(), Names{"keep.txt"});
  EXPECT_EQ(MarkedNames(), Names{});
  EXPECT_EQ(pane.MarkFiles, 0);
  EXPECT_EQ(events.folder_changes, 2) << "the pane's folder changed";

  Load("\\\\ALPHA\\docs\\deep");
  tree.Remove("\\\\ALPHA\\docs\\deep");
  // For a network folder the refresh lands on the share, not on the whole network.
  pane.RefreshKeepMarks();
  EXPECT_EQ(pane.Directory(), "\\\\ALPHA\\docs");
}

TEST_F(PaneTest, NamesOutsideShiftJisListSortAndKeepTheirMarks) {
  for (const char* name : {"a\U0001F600.txt", "ab.txt", "a한.txt", "a表.txt", "A\U0001F600.TXT2"}) {
    tree.AddFile(std::string("C:\\U\\") + name);
  }
  Load("C:\\U");
  // ASCII names come first, then Shift-JIS names (a表), then the rest in code point order.
  EXPECT_EQ(Listed(), (Names{"..", "ab.txt", "a表.txt", "a한.txt", "a\U0001F600.txt", "A\U0001F600.TXT2"}));
  CursorTo("a한.txt");
  pane.ToggleMark(false);
  CursorTo("a\U0001F600.txt");
  pane.ToggleMark(false);
  pane.RefreshKeepMarks();
  EXPECT_EQ(MarkedNames(), (Names{"a한.txt", "a\U0001F600.txt"}));
}

TEST_F(PaneTest, LocateNameCentresTheEntryAndAMissingNameKeepsAValidCursor) {
  for (int i = 0; i < 40; ++i) tree.AddFile("C:\\L\\f" + std::to_string(10 + i));
  Load("C:\\L");
  // The name is found without case: f30 is at index 21 after "..". The top line is 21 − 4 = 17.
  pane.LocateName("F30", false);
  EXPECT_EQ(pane.Cursor, 21);
  EXPECT_EQ(pane.TopLine, 17) << "four lines above: half a page less one";
  pane.SetMark(3, true);
  // The name is missing, so the cursor stays at 21, but passing true still clears the marks.
  pane.LocateName("missing", true);
  EXPECT_EQ(pane.Cursor, 21);
  EXPECT_EQ(MarkedNames(), Names{});
  pane.LocateName("f11", false);
  EXPECT_EQ(pane.Cursor, 2);
  // Centring f11 (index 2) would need a negative top line, so the top stays at 0.
  EXPECT_EQ(pane.TopLine, 0);
  tree.Remove("C:\\L");
  tree.AddFolder("C:\\L");
  // The folder was emptied behind the pane. After the refresh only ".." remains, and a missing
  // name leaves the cursor at 0.
  pane.LocateName("f49", false);
  pane.RefreshKeepMarks();
  pane.LocateName("f49", false);
  EXPECT_EQ(pane.Count(), 1);
  EXPECT_EQ(pane.Cursor, 0);
}

TEST_F(PaneTest, CursorMovesKeepTheCursorInViewAsTheListAsks) {
  // Forty entries in a root with no "..". The largest top line is 40 − 10 = 30.
  for (int i = 0; i < 40; ++i) tree.AddFile("C:\\" + std::to_string(100 + i));
  Load("C:\\");
  ASSERT_EQ(pane.Count(), 40);
  enum Op { Down, PageDown, Up, PageUp, Move, Top, Bottom, Scroll, ScrollWithCursor };
  struct Case {
    int cursor, top;
    Op op;
    int arg;
    // Down from the page's last line scrolls by one. PageDown moves the cursor and the top line by
    // ten and stops at 39 and 30. Move 15 puts the cursor on the page's last line (top 6) and
    // clamps out-of-range targets. A plain Scroll moves only the top line, even past the cursor.
    // With cursor scrolling on, both move and are clamped at 0, 30 and 39.
    int want_cursor, want_top;
  } cases[] = {
      {0, 0, Down, 0, 1, 0},
      {9, 0, Down, 0, 10, 1},
      {0, 0, PageDown, 0, 10, 10},
      {35, 30, PageDown, 0, 39, 30},
      {39, 30, Down, 0, 39, 30},
      {10, 10, Up, 0, 9, 9},
      {25, 20, PageUp, 0, 15, 10},
      {5, 0, PageUp, 0, 0, 0},
      {0, 0, Up, 0, 0, 0},
      {0, 0, Move, 15, 15, 6},
      {15, 6, Move, -20, 0, 0},
      {0, 0, Move, 100, 39, 30},
      {20, 15, Top, 0, 0, 0},
      {20, 15, Bottom, 0, 39, 30},
      {0, 0, Scroll, 5, 0, 5},
      {0, 0, Scroll, 50, 0, 30},
      {0, 0, ScrollWithCursor, 5, 5, 5},
      {2, 3, ScrollWithCursor, -5, 0, 0},
      {30, 25, ScrollWithCursor, 50, 39, 30},
  };
  for (const Case& c : cases) {
    pane.Cursor = c.cursor;
    pane.TopLine = c.top;
    // Set for every case, so one case's mode never carries into the next.
    pane.SetCsrScroll(c.op == ScrollWithCursor);
    switch (c.op) {
      case Down: pane.CursorDown(false); break;
      case PageDown: pane.CursorDown(true); break;
      case Up: pane.CursorUp(false); break;
      case PageUp: pane.CursorUp(true); break;
      case Move: pane.MoveCursor(c.arg); break;
      case Top: pane.CursorTop(); break;
      case Bottom: pane.CursorBottom(); break;
      case Scroll:
      case ScrollWithCursor: pane.ScrollLines(c.arg); break;
    }
    EXPECT_EQ(pane.Cursor, c.want_cursor) << "case from " << c.cursor << "," << c.top << " op " << c.op;
    EXPECT_EQ(pane.TopLine, c.want_top) << "case from " << c.cursor << "," << c.top << " op " << c.op;
  }
  // The last case leaves the cursor 9 lines below the top line (39 − 30), at 17 pixels a line.
  EXPECT_EQ(pane.CursorPoint().y, 17 * 9);
}

TEST_F(PaneTest, LineMetricsFollowTheFontAndTheLineArea) {
  struct Case {
    int font;
    bool compact;
    int area;
    // Font 12 without compact lines gives 17-pixel lines and a text offset of 2; font 16 also
    // gives 17. Compact lines equal the font height. A zero area holds no lines, and 100 / 17
    // truncates to 5.
    int line, per_page, text_offset;
  } cases[] = {
      {12, false, 170, 17, 10, 2},
      {16, false, 100, 17, 5, 0},
      {12, true, 120, 12, 10, 0},
      {20, false, 0, 20, 0, 0},
  };
  for (const Case& c : cases) {
    pane.GyoSpace = c.compact;
    pane.SetFontHeight(c.font);
    pane.SetLineArea(c.area);
    pane.Redraw();
    EXPECT_EQ(pane.LineHeight, c.line) << c.font;
    EXPECT_EQ(pane.LinesPerPage(), c.per_page) << c.font;
    EXPECT_EQ(pane.TextOffset(), c.text_offset) << c.font;
  }
}

TEST_F(PaneTest, EntriesFilledByAnotherModeAreSortedAndCounted) {
  pane.ArcMode = true;
  // The entries come from the caller here, not from the folder tree.
  pane.SetDirectory("C:\\a.lzh");
  std::vector<FileInfo> entries;
  entries.emplace_back("z.txt", 5, kAttrArchive, 0);
  entries.push_back(FileInfo::Synthesized("..", 0));
  entries.emplace_back("dir", 0, kAttrFolder, 0);
  entries.emplace_back("a.txt", 7, kAttrArchive, 0);
  pane.SetEntries(std::move(entries));
  // ReadDirectory sorts and counts the given entries without enumerating the tree. The synthesized
  // ".." comes first. TotalSize counts only the two files: 5 + 7 = 12.
  pane.ReadDirectory();
  EXPECT_EQ(Listed(), (Names{"..", "dir", "a.txt", "z.txt"}));
  EXPECT_EQ(pane.TotalSize, 12u);
  EXPECT_EQ(pane.FileCount, 2);
  EXPECT_EQ(tree.enumerations(), 0);
}

TEST_F(PaneTest, ChangingFoldersFirstReloadsOnceStartUpIsOver) {
  AddSortFixture(tree);
  pane.Initialising = true;
  Load("C:\\S");
  // During start-up the change is only stored, so the folders still lead the list.
  pane.SetDirUP(false);
  EXPECT_EQ(Listed()[1], "Alpha");
  pane.Initialising = false;
  // Once start-up is over, the same call with the same value reloads, and a.txt now comes first.
  pane.SetDirUP(false);
  EXPECT_EQ(Listed()[1], "a.txt");
}

}  // namespace
}  // namespace karvo
