// The key handling of the main window against a fake window with real panes over a fake folder tree:
// the order of the rules, Enter, Esc, the searches, the numeric drive change, the slots, the pane moves
// and the key release.
#include "karvo/main/key_dispatcher.h"

#include <gtest/gtest.h>

#include "karvo/common/commands.h"
#include "tests/support/fake_folder_tree.h"
#include "tests/support/fake_network.h"
#include "tests/support/fake_services.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/scripted_prompter.h"

namespace karvo {
namespace {

using Calls = std::vector<std::string>;
// Fields run shift, ctrl, alt, as kShift and kAlt show.
const Modifiers kNone{};
const Modifiers kShift{true, false, false};
const Modifiers kCtrl{false, true, false};
const Modifiers kCtrlShift{true, true, false};
const Modifiers kAlt{false, false, true};

// Each action the dispatcher asks for is written to calls as text and each question is answered
// from a public flag, so a test sets flags and compares the call list; ActivePane and ActivatePane
// both follow right_active.
class FakeHost final : public KeyDispatchHost {
 public:
  FakeHost(TKVFLIST& left, TKVFLIST& right) : left_(left), right_(right) {}

  bool PaneListsShown() override { return lists_shown; }
  bool LauncherMode() override { return launcher_mode; }
  bool GrepRunning() override { return grep_running; }
  void StopGrep() override { calls.push_back("StopGrep"); }
  bool EditorPanelShown() override { return editor_shown; }
  bool EditorEditable() override { return editor_editable; }
  void EditorDeleteLine() override { calls.push_back("EditorDeleteLine"); }
  bool FileViewShown() override { return file_view; }
  // Returning false means the viewer left the key unused; the Esc case shows the filer view then
  // comes back.
  bool ViewerKey(unsigned code, const Modifiers&) override {
    calls.push_back("ViewerKey " + std::to_string(code));
    return viewer_takes_keys;
  }
  void ShowFilerView() override { calls.push_back("ShowFilerView"); }
  void ImeOff() override { calls.push_back("ImeOff"); }
  // Only the one configured chord counts as a menu shortcut.
  bool RunMenuShortcut(const KeyChord& chord) override {
    if (!(menu_shortcut && chord == *menu_shortcut)) return false;
    calls.push_back("MenuShortcut");
    return true;
  }
  TKVFLIST& ActivePane() override { return right_active ? right_ : left_; }
  bool RightActive() override { return right_active; }
  void ActivatePane(PaneSide side) override {
    right_active = side == PaneSide::kRight;
    calls.push_back(right_active ? "ActivatePane right" : "ActivatePane left");
  }
  void RefreshActiveStatus() override { ++refreshes; }
  // Succeeds once and clears in_archive, so only the first Esc leaves the archive.
  bool LeaveArchive() override {
    if (!in_archive) return false;
    in_archive = false;
    calls.push_back("LeaveArchive");
    return true;
  }
  void LeaveFtpMode() override { calls.push_back("LeaveFtpMode"); }
  void RecordPreviousFolder(const std::string& folder) override { calls.push_back("Previous " + folder); }
  void RecordDriveLastFolder(const std::string& folder) override { calls.push_back("DriveLast " + folder); }
  bool EnterMovesDown() override { return enter_moves_down; }
  bool EdgeGoesUp() override { return edge_goes_up; }
  std::vector<DriveButtonInfo> DriveButtons() override { return drives; }
  int PressedDriveButton() override { return pressed; }
  void PressDriveButton(int index) override { pressed = index; }
  // Only "C:\\gone" cannot be entered, which the vanished-last-folder case uses.
  bool CanEnterFolder(const std::string& folder) override { return folder != "C:\\gone"; }
  void ShowProperties() override { calls.push_back("ShowProperties"); }
  void ShowContextMenu(int x, int y) override {
    calls.push_back("ContextMenu " + std::to_string(x) + "," + std::to_string(y));
  }
  bool CopyRunning() override { return copy_running; }
  void RequestCopyCancel() override { calls.push_back("CancelCopy"); }
  void ShellOpen(const std::string& name, const std::string& folder) override {
    calls.push_back("ShellOpen " + name + " in " + folder);
  }
  // Reports whether the text was taken; nothing is recorded while recording is off.
  bool RecordAliasCommand(std::string_view text) override {
    if (recording) calls.push_back("Record " + std::string(text));
    return recording;
  }
  void AppendLog(std::string_view line) override { calls.push_back("Log " + std::string(line)); }
  // The tests treat 0 as an ordinary open and 1 as a result after which Enter does nothing more.
  int OpenCursorItem() override {
    calls.push_back("OpenCursorItem");
    return open_result;
  }
  bool EnterInSpecialPane() override { return false; }
  bool LauncherHasItems() override { return launcher_items; }
  void StartLauncherMode() override { calls.push_back("StartLauncherMode"); }
  bool IsAliasName(std::string_view name) override { return name == "myalias" || name == "ヘルプ2"; }
  void RunAlias(std::string_view name) override { calls.push_back("RunAlias " + std::string(name)); }
  // Commands the router knows run there; any other name shows up as "Invoke name" and counts as
  // not run.
  bool InvokeCommand(std::string_view name) override {
    if (router && router->Has(name)) return router->Invoke(name);
    calls.push_back("Invoke " + std::string(name));
    return false;
  }

  CommandRouter* router = nullptr;
  Calls calls;
  int refreshes = 0;
  bool lists_shown = true, launcher_mode = false, grep_running = false, editor_shown = false;
  bool editor_editable = false, file_view = true, right_active = false, in_archive = false;
  bool viewer_takes_keys = true;
  bool enter_moves_down = false, edge_goes_up = false, copy_running = false, recording = false;
  bool launcher_items = false;
  int open_result = 0;
  std::optional<KeyChord> menu_shortcut;
  // Button 1 is C with last folder C:\Work, and pressed starts on it, matching the left pane's
  // folder.
  std::vector<DriveButtonInfo> drives = {{"A:", DriveKind::kRemovable, "A:\\"},
                                         {"C:", DriveKind::kFixed, "C:\\Work"},
                                         {"D:", DriveKind::kCdRom, "D:\\x"},
                                         {"NT", DriveKind::kNetworkButton, "NT\\"}};
  int pressed = 1;

 private:
  TKVFLIST& left_;
  TKVFLIST& right_;
};

class KeyDispatchTest : public ::testing::Test {
 protected:
  // Each pane gets a font height and line area before loading and has Initialising cleared; left
  // starts in C:\Work, right in C:\Sub2.
  KeyDispatchTest() {
    tree.AddFolder("C:\\Work\\Apple").AddFolder("C:\\Work\\Sub\\Deep");
    for (const char* name : {"C:\\Work\\alpha.txt", "C:\\Work\\Beta.txt", "C:\\Work\\bravo.doc", "C:\\Work\\banana.txt",
                             "C:\\Work\\charlie.txt", "C:\\Sub2\\x.txt", "D:\\cd.txt"}) {
      tree.AddFile(name);
    }
    for (TKVFLIST* pane : {&left, &right}) {
      pane->SetFontHeight(12);
      pane->SetLineArea(170);
      pane->Initialising = false;
    }
    Load(left, "C:\\Work");
    Load(right, "C:\\Sub2");
    host.router = &router;
    // The dispatcher registers its own commands first; the fixture then adds Copy, Help and the
    // parent-folder command, which always moves the left pane up. SetHasEntries decides, from the
    // active pane's count, whether a command that needs entries may run.
    dispatcher.RegisterCommands(router);
    router.SetHasEntries([this] { return host.ActivePane().Count() > 0; });
    router.Register(command::kCopy, [this] { host.calls.push_back("Copy"); });
    router.Register(command::kHelp, [this] { host.calls.push_back("Help"); });
    router.Register(command::kParentFolder, [this] { left.GoUp(false); });
  }

  static void Load(TKVFLIST& pane, std::string_view folder) {
    pane.SetDirectory(folder);
    pane.LoadDirectory();
  }
  void Bind(std::string_view key, const Modifiers& modifiers, std::string_view name) {
    bindings.Slots().Set(SlotIndex(*KeyIndexOfName(key), modifiers.shift, modifiers.ctrl), name);
  }
  std::string CursorName() const { return std::string(left.CursorItem()->Name()); }
  // Down then up, so the dispatcher's release handling runs after every press.
  void Press(unsigned code, const Modifiers& modifiers = {}) {
    dispatcher.KeyDown(code, modifiers);
    dispatcher.KeyUp(code, modifiers);
  }

  testing::FakeFolderTree tree;
  testing::FakeDrives drives{"CD", "A"};
  testing::FakeNetwork network;
  testing::ScriptedPrompter prompter;
  testing::FixedClock clock{0};
  NetworkStatus network_status;
  TKVFLIST left{{tree, drives, network, prompter, clock, network_status}, 1};
  TKVFLIST right{{tree, drives, network, prompter, clock, network_status}, 2};
  testing::MemoryFileSystem files;
  KeyBindings bindings{files, {"C:\\K\\KFKey.Dat", "C:\\K\\karvo.def", "C:\\K\\UserKey.def", "C:\\K\\karvo.ini"}};
  FakeHost host{left, right};
  CommandRouter router;
  KeyDispatcher dispatcher{host, bindings};
};

TEST_F(KeyDispatchTest, RepeatingAnInitialLetterCyclesThroughItsEntriesAndWraps) {
  // Folders first: "..", Apple, Sub, then alpha.txt, banana.txt, Beta.txt, bravo.doc, charlie.txt.
  std::vector<std::string> seen;
  // Each Shift+B moves to the next entry after the cursor whose name starts with b in either case,
  // and after the last one wraps back to the first.
  for (int i = 0; i < 4; ++i) {
    Press('B', kShift);
    seen.push_back(CursorName());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"banana.txt", "Beta.txt", "bravo.doc", "banana.txt"}));
  Press('S', kShift);
  EXPECT_EQ(CursorName(), "Sub") << "from the top again up to the cursor";
  Press('Q', kShift);
  EXPECT_EQ(CursorName(), "Sub") << "no entry with that initial: the cursor stays";
  // The search moves the cursor only: no entry got marked.
  EXPECT_TRUE(left.Marks[0] == 0);
}

TEST_F(KeyDispatchTest, FileNameSearchGrowsItsBufferAndTheInitialSearchWinsOnTheSameModifiers) {
  bindings.Options().initial_search = false;
  // With the initial search off, Shift+letters feed the file-name search; its buffer grows while
  // Shift stays down across letter releases, and the cursor goes to the first name starting with
  // the buffer.
  dispatcher.KeyDown('B', kShift);
  dispatcher.KeyUp('B', kShift);
  dispatcher.KeyDown('R', kShift);
  EXPECT_EQ(dispatcher.SearchBuffer(), "BR");
  EXPECT_EQ(CursorName(), "bravo.doc");
  dispatcher.KeyUp('R', kShift);
  dispatcher.KeyDown('X', kShift);
  EXPECT_EQ(CursorName(), "bravo.doc") << "no match: the cursor stays";
  dispatcher.KeyUp(0x10, kNone);  // Shift released: the state no longer matches the search's
  EXPECT_EQ(dispatcher.SearchBuffer(), "");

  bindings.Options().initial_search = true;
  Press('C', kShift);
  EXPECT_EQ(CursorName(), "charlie.txt");
  EXPECT_EQ(dispatcher.SearchBuffer(), "") << "only the initial-letter search ran";

  // A search on its own modifiers: Ctrl+letter searches names, Shift+letter stays the initial search.
  bindings.Options().name_search_ctrl = true;
  bindings.Options().name_search_shift = false;
  // Ctrl+A and Ctrl+P with no release between them build "AP", which finds the folder Apple.
  dispatcher.KeyDown('A', kCtrl);
  dispatcher.KeyDown('P', kCtrl);
  EXPECT_EQ(CursorName(), "Apple");
  EXPECT_EQ(dispatcher.SearchBuffer(), "AP");
}

TEST_F(KeyDispatchTest, SlotsRunAliasesFirstThenCommandsAndKeepUnknownNamesInert) {
  Bind("C", kNone, "ファイルのコピー");
  Bind("H", kCtrl, "ヘルプ");
  Bind("M", kNone, "myalias");
  Bind("U", kNone, "存在しないコマンド");
  Bind("N", kNone, "なし");
  Bind("F5", kCtrlShift, "ファイルのコピー");
  // C, Ctrl+H and Ctrl+Shift+F5 (code 0x74) reach registered commands through the router, M runs
  // the alias, and the unknown name and "なし" produce no call at all, not even an Invoke.
  Press('C');
  Press('H', kCtrl);
  Press('M');
  Press('U');
  Press('N');
  Press(0x74, kCtrlShift);
  EXPECT_EQ(host.calls, (Calls{"Copy", "Help", "RunAlias myalias", "Copy"}));

  // An "entries" command does nothing on an empty pane; one without the flag still runs.
  left.SetEntries({});
  host.calls.clear();
  Press('C');
  Press('H', kCtrl);
  EXPECT_EQ(host.calls, Calls{"Help"});
}

TEST_F(KeyDispatchTest, CursorCommandsActOnTheActivePane) {
  Bind("↓", kNone, "カーソル↓移動");
  Bind("↓", kCtrl, "カーソル最下部移動");
  Bind("↑", kShift, "カーソル高速↑移動");
  Bind("SPACE", kNone, "マーク");
  // Mark is registered here on the left pane; the cursor checks show it also moves the cursor down
  // one.
  router.Register(command::kMark, [this] { left.ToggleMark(true); });
  Press(vk::kDown);
  Press(vk::kDown);
  EXPECT_EQ(left.Cursor, 2);
  Press(vk::kSpace);
  EXPECT_TRUE(left.Marked(2));
  EXPECT_EQ(left.Cursor, 3);
  Press(vk::kDown, kCtrl);
  EXPECT_EQ(left.Cursor, left.Count() - 1);
  Press(vk::kUp, kShift);
  EXPECT_EQ(left.Cursor, 0) << "ten lines up, stopping at the top";
  EXPECT_EQ(right.Cursor, 0) << "the other pane is untouched";
}

TEST_F(KeyDispatchTest, ArrowCommandsSwitchPanesAndGoUpOrIntoTheLauncherAtTheEdge) {
  Bind("→", kNone, "カーソル→移動");
  Bind("←", kNone, "カーソル←移動");
  Bind("→", kShift, "カーソル→移動");
  Press(vk::kRight, kShift);
  EXPECT_FALSE(host.right_active) << "a modifier keeps the pane";
  Press(vk::kRight);
  EXPECT_TRUE(host.right_active);
  Press(vk::kRight);  // right edge, "OUTFOLDAUP" off: nothing
  Press(vk::kLeft);
  EXPECT_FALSE(host.right_active);
  EXPECT_EQ(host.calls, (Calls{"ActivatePane right", "ActivatePane left"}));

  host.calls.clear();
  // At the left edge launcher mode starts only once the launcher has items; with edge_goes_up set
  // the same arrow takes the left pane up to C:\.
  Press(vk::kLeft);  // left edge without launcher items: nothing
  host.launcher_items = true;
  Press(vk::kLeft);
  EXPECT_EQ(host.calls, Calls{"StartLauncherMode"});

  host.edge_goes_up = true;
  Press(vk::kLeft);
  EXPECT_EQ(left.Directory(), "C:\\") << "the parent-folder command";
}

TEST_F(KeyDispatchTest, EnterEntersFoldersRecordsTheFoldersAndGoesBackUpThroughDotDot) {
  left.LocateName("Sub", false);
  // Entering a folder calls, in order: open the cursor item, record the folder left as the
  // previous one, record the new folder as the drive's last folder.
  Press(vk::kReturn);
  EXPECT_EQ(left.Directory(), "C:\\Work\\Sub");
  EXPECT_EQ(host.calls, (Calls{"OpenCursorItem", "Previous C:\\Work", "DriveLast C:\\Work\\Sub"}));
  ASSERT_EQ(left.Item(0).Name(), "..");
  left.CursorTop();
  Press(vk::kReturn);
  EXPECT_EQ(left.Directory(), "C:\\Work");
  EXPECT_EQ(CursorName(), "Sub") << "coming out lands on the folder left";

  host.calls.clear();
  host.open_result = 1;  // an archive now listed: done
  Press(vk::kReturn);
  EXPECT_EQ(left.Directory(), "C:\\Work");
  EXPECT_EQ(host.calls, Calls{"OpenCursorItem"});

  // "RETCDOWN": the cursor moves down after Enter on a file.
  host.open_result = 0;
  host.enter_moves_down = true;
  left.LocateName("alpha.txt", false);
  Press(vk::kReturn);
  EXPECT_EQ(CursorName(), "banana.txt");

  // Enter on an empty pane does nothing.
  left.SetEntries({});
  host.calls.clear();
  // Enter still reports the key handled on an empty pane but asks the host for nothing.
  EXPECT_TRUE(dispatcher.KeyDown(vk::kReturn, kNone));
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(KeyDispatchTest, EnterSubstituteAndShiftEnterStartTheMarkedEntries) {
  // J_C binds Ctrl+J, yet the substitute is known by key alone: EnterSubstituteCode gives 'J'.
  files.Put("C:\\K\\karvo.def", "[KEY_SET]\r\nJ_C=ENTER\x83\x4c\x81\x5b\r\n");  // "ENTERキー" in Shift-JIS
  bindings.LoadKeys(true, false);
  ASSERT_EQ(bindings.EnterSubstituteCode(), 'J');
  left.LocateName("Apple", false);
  Press('J', kShift);  // the modifiers of the substitute do not matter: Shift+J is Shift+Enter
  EXPECT_EQ(host.calls, Calls{"ShellOpen Apple in C:\\Work"});

  host.calls.clear();
  host.recording = true;
  left.SetMark(3, true);
  left.SetMark(5, true);
  // With marks, Shift+Enter opens each marked entry in list order instead of the cursor entry;
  // entries 3 and 5 are alpha.txt and Beta.txt in the folders-first listing, and while recording
  // each open is also recorded and logged.
  dispatcher.KeyDown(vk::kReturn, kShift);
  EXPECT_EQ(host.calls, (Calls{"ShellOpen alpha.txt in C:\\Work", "Record alpha.txt", "Log [:ALIAS:] ... \"alpha.txt\"",
                               "ShellOpen Beta.txt in C:\\Work", "Record Beta.txt", "Log [:ALIAS:] ... \"Beta.txt\""}));
  // ShiftHeld stays true after Shift+Enter until Shift itself is released.
  EXPECT_TRUE(dispatcher.ShiftHeld());
  dispatcher.KeyUp(0x10, kNone);
  EXPECT_FALSE(dispatcher.ShiftHeld());

  host.calls.clear();
  Press('J');
  EXPECT_EQ(host.calls.front(), "OpenCursorItem") << "the substitute without Shift is Enter";
}

TEST_F(KeyDispatchTest, AltEscapeAndTheEditorTakeTheirKeysBeforeTheSlots) {
  Bind("ESC", kNone, "ヘルプ");
  Bind("Y", kCtrl, "ヘルプ");
  Bind("F", kNone, "ヘルプ");
  // Alt keys are left unhandled, except Alt+Enter, which is handled even on ".." but shows
  // properties only for a real entry.
  EXPECT_FALSE(dispatcher.KeyDown('F', kAlt)) << "Alt keys go on to the menu";
  ASSERT_EQ(CursorName(), "..");
  EXPECT_TRUE(dispatcher.KeyDown(vk::kReturn, kAlt));
  EXPECT_TRUE(host.calls.empty()) << "never for \"..\"";
  left.LocateName("Apple", false);
  dispatcher.KeyDown(vk::kReturn, kAlt);
  EXPECT_EQ(host.calls, Calls{"ShowProperties"});

  host.calls.clear();
  host.in_archive = true;
  host.copy_running = true;
  // The recorded calls show one action per press: the archive is left first, the next press
  // cancels the copy, and once the file view is hidden the viewer gets Esc.
  Press(vk::kEscape);
  Press(vk::kEscape, kShift);
  host.file_view = false;
  Press(vk::kEscape);
  // A face (text or picture) takes Esc first; one that leaves it gets the filer back.
  host.viewer_takes_keys = false;
  Press(vk::kEscape);
  host.viewer_takes_keys = true;
  EXPECT_EQ(host.calls, (Calls{"LeaveArchive", "CancelCopy", "ViewerKey 27", "ViewerKey 27", "ShowFilerView"}))
      << "Esc never reaches its slot";

  host.calls.clear();
  host.editor_shown = true;
  host.editor_editable = true;
  // In an editable editor a plain key goes back unhandled and Ctrl+Y deletes the line instead of
  // running its Help slot; in a read-only editor keys go to the viewer.
  EXPECT_FALSE(dispatcher.KeyDown('F', kNone));
  EXPECT_TRUE(dispatcher.KeyDown('Y', kCtrl));
  host.editor_editable = false;
  dispatcher.KeyDown(0x72, kShift);  // the viewer's keys go to the viewer
  EXPECT_EQ(host.calls, (Calls{"EditorDeleteLine", "ViewerKey 114"}));
  EXPECT_FALSE(dispatcher.Character());
  host.editor_shown = false;
  EXPECT_TRUE(dispatcher.Character()) << "characters are discarded in the file view";
}

TEST_F(KeyDispatchTest, DigitsChangeToTheDriveLastFolderAndFallThroughWithoutADrive) {
  Load(left, "D:\\");
  host.pressed = 2;
  left.SetMark(0, true);
  Press('3');
  EXPECT_EQ(left.Directory(), "C:\\Work") << "drive C's last folder";
  EXPECT_EQ(host.pressed, 1);
  EXPECT_EQ(left.MarkCount(), 0);
  EXPECT_EQ(host.calls, (Calls{"LeaveFtpMode", "Previous D:\\", "DriveLast C:\\Work"}));

  host.calls.clear();
  Press(0x63);  // keypad 3 on the current drive: reloaded in place
  EXPECT_EQ(left.Directory(), "C:\\Work");

  Load(left, "C:\\Work");
  Bind("9", kNone, "ヘルプ");
  host.calls.clear();
  left.SetMark(3, true);
  Press('9');
  EXPECT_EQ(host.calls, Calls{"Help"}) << "no drive I: on to the slots, the pane untouched";
  EXPECT_TRUE(left.Marked(3));

  // With C's last folder unenterable the change lands on C's root; with the numeric change turned
  // off the digit reaches its slot instead.
  host.drives[1].last_folder = "C:\\gone";
  host.pressed = 0;
  Press('3');
  EXPECT_EQ(left.Directory(), "C:\\") << "a vanished last folder gives the root";
  bindings.Options().numeric_drive_change = false;
  Bind("3", kNone, "ヘルプ");
  host.calls.clear();
  Press('3');
  EXPECT_EQ(host.calls, Calls{"Help"});
}

TEST_F(KeyDispatchTest, DriveMovesStepThroughTheButtons) {
  // F2 steps to the next drive button and Shift+F2 to the previous; from C the walk is D, then the
  // network button, then nothing further, and two steps back reach C again at its last folder
  // C:\Work.
  bindings.Slots().Set(SlotIndex(*KeyIndexOfName("F2"), false, false), "ドライブ移動（C->D）");
  bindings.Slots().Set(SlotIndex(*KeyIndexOfName("F2"), true, false), "ドライブ移動（C->B）");
  Press(0x71);
  EXPECT_EQ(left.Directory(), "D:\\") << "CD-ROM drives go to their root";
  Press(0x71);
  EXPECT_EQ(left.Directory(), "<NET>");
  Press(0x71);
  EXPECT_EQ(left.Directory(), "<NET>") << "no further button";
  Press(0x71, kShift);
  Press(0x71, kShift);
  EXPECT_EQ(left.Directory(), "C:\\Work");
  EXPECT_EQ(host.pressed, 1);
}

TEST_F(KeyDispatchTest, TabMenuShortcutsLauncherModeAndTheFlagsOfTheKeyRelease) {
  Bind("TAB", kNone, "ヘルプ");
  Bind("F1", kNone, "ヘルプ");
  // ChildKey handles Tab through its slot and declines a letter.
  EXPECT_TRUE(dispatcher.ChildKey(vk::kTab));
  EXPECT_FALSE(dispatcher.ChildKey('A'));
  host.menu_shortcut = KeyChord{0x70, false, false};
  // With a menu shortcut on code 0x70 the menu runs and the Help slot bound to F1 does not.
  Press(0x70);
  EXPECT_EQ(host.calls, (Calls{"Help", "MenuShortcut"})) << "a menu shortcut never reaches the slots";

  host.calls.clear();
  host.launcher_mode = true;
  Bind("L", kCtrl, "エイリアスランチャーから抜ける");
  Bind("K", kNone, "エイリアスランチャーから抜ける");
  // In launcher mode only slots with Ctrl count: plain K, plain L and ↓ return false, while Ctrl+L
  // reaches its command, recorded as Invoke because the router has no handler for it.
  EXPECT_FALSE(dispatcher.KeyDown('K', kNone)) << "plain slots do not count in the launcher";
  EXPECT_FALSE(dispatcher.KeyDown('L', kNone));
  EXPECT_FALSE(dispatcher.KeyDown(vk::kDown, kNone));
  EXPECT_TRUE(dispatcher.KeyDown('L', kCtrl));
  EXPECT_EQ(host.calls, Calls{"Invoke エイリアスランチャーから抜ける"});
  EXPECT_FALSE(dispatcher.Character()) << "characters reach the launcher";

  host.launcher_mode = false;
  host.menu_shortcut.reset();
  host.lists_shown = false;  // tree view: nothing happens
  host.calls.clear();
  EXPECT_FALSE(dispatcher.KeyDown(0x70, kNone));
  EXPECT_TRUE(host.calls.empty());

  host.lists_shown = true;
  // Pressing ↓ turns the IME off and marks a navigation key as held until its release; the refresh
  // count rises by two over this press and not at all for Ctrl+Q.
  const int before = host.refreshes;
  dispatcher.KeyDown(vk::kDown, kNone);
  EXPECT_TRUE(dispatcher.NavigationKeyHeld());
  EXPECT_EQ(host.calls, Calls{"ImeOff"});
  dispatcher.KeyUp(vk::kDown, kNone);
  EXPECT_FALSE(dispatcher.NavigationKeyHeld());
  dispatcher.KeyDown('Q', kCtrl);
  dispatcher.KeyUp('Q', kCtrl);
  EXPECT_EQ(host.refreshes, before + 2) << "no refresh while Ctrl is held";

  host.grep_running = true;
  host.calls.clear();
  // While a grep runs, Esc only stops it.
  dispatcher.KeyDown(vk::kEscape, kNone);
  dispatcher.KeyUp(vk::kEscape, kNone);
  EXPECT_EQ(host.calls, Calls{"StopGrep"});
}

TEST_F(KeyDispatchTest, ContextMenuKeyOpensAtTheCursorAndThenLooksUpItsSlot) {
  left.LocateName("Sub", false);
  // The menu opens at x 16 and at the cursor row's top plus 16: Sub is row 2, so y is 2 ×
  // LineHeight + 16.
  Press(vk::kApps);
  EXPECT_EQ(host.calls, Calls{"ContextMenu 16," + std::to_string(2 * left.LineHeight + 16)});
}

}  // namespace
}  // namespace karvo
