// The navigation and selection commands on a real main window over real folders: the folder moves,
// "パス変更", the jump list and its dialog, compare marks, the sort, filter and find dialogs. Every dialog
// is answered through the dialog driver as a user would.
#include "karvo/navigation/win/navigation_commands.h"

#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "karvo/common/win/exe_dialog_ids.h"
#include "karvo/main/win/main_form.h"
#include "karvo/navigation/win/navigation_dialogs_ids.h"
#include "karvo/navigation/win/selection_commands.h"
#include "karvo/settings/settings_service.h"
#include "platform/file_system.h"
#include "platform/text/codepage.h"
#include "platform/win/wide.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/win/dialog_driver.h"
#include "tests/support/win/message_pump.h"
#include "tests/support/win/running_program.h"
#include "tests/support/win/system_services.h"
#include "tests/support/win/temp_folder.h"
#include "tests/support/win/test_installation.h"
#include "tests/support/win/test_roles.h"

namespace karvo {
namespace {

void MakeFile(const std::string& path, int day = 1) {
  HANDLE file = CreateFileW(win::Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  // Creates or truncates an empty file and sets only its last-write time, to noon of day `day` of
  // one fixed month and year, so the compare test can make one copy newer than another by day
  // number alone (day 10 is newer than day 5).
  SYSTEMTIME at{2024, 5, 0, static_cast<WORD>(day), 12, 0, 0, 0};
  FILETIME time{};
  SystemTimeToFileTime(&at, &time);
  SetFileTime(file, nullptr, nullptr, &time);
  CloseHandle(file);
}
void MakeFolder(const std::string& path) { CreateDirectoryW(win::Wide(path).c_str(), nullptr); }
// True for files and folders alike, since any existing item has attributes.
bool Exists(const std::string& path) { return GetFileAttributesW(win::Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

// Runs `action` from a timer of `window` once `ready` answers true: from inside whatever message loop
// runs then (the tree selection's own loop).
std::function<bool()> g_ready;
// One pending request at a time: a second WhenReady before the timer has run replaces both
// functions.
std::function<void()> g_action;
// Fires every 100 ms; while `ready` answers false the timer stays alive and tries again on the
// next tick.
void CALLBACK RunWhenReady(HWND window, UINT, UINT_PTR id, DWORD) {
  if (g_ready && !g_ready()) return;
  KillTimer(window, id);
  // Both globals are emptied before the action runs, so a tick that arrives while the action pumps
  // messages finds nothing to run and the action runs once.
  const std::function<void()> action = std::move(g_action);
  g_action = {};
  g_ready = {};
  if (action) action();
}
void WhenReady(HWND window, std::function<bool()> ready, std::function<void()> action) {
  g_ready = std::move(ready);
  g_action = std::move(action);
  // SetTimer with the same window and id replaces an existing timer of that id instead of adding a
  // second one.
  SetTimer(window, 78, 100, RunWhenReady);
}

// Each test gets a shown main form whose left pane lists `left` (four files and `sub`) and whose
// right pane lists `right`, with navigation and selection commands registered and persisted
// settings readable back.
class NavigationCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installation_.Settle();
    MakeFolder(Path("left"));
    MakeFolder(Path("left\\sub"));
    MakeFolder(Path("left\\sub\\deep"));
    MakeFolder(Path("right"));
    MakeFolder(Path("資料"));
    // x.bak and z.bak1 are there for the junk search: only the first has an extension that the
    // junk masks name.
    for (const char* name : {"left\\a.txt", "left\\txt1.doc", "left\\txt2.c", "left\\b.c", "left\\sub\\deep\\found.txt",
                             "left\\sub\\x.bak", "left\\sub\\z.bak1"})
      MakeFile(Path(name));
    MainFormOptions options;
    // The first argument becomes the active pane's folder and the second the opposite one's; the
    // tests expect `left` active and `right` opposite.
    options.arguments = {Path("left"), Path("right")};
    options.quit_on_destroy = false;
    form_ = std::make_unique<TKVFORM>(testing::SystemMainFormServices(prompter_, registry_, roles_.roles),
                                      std::move(options));
    roles_.Bind(*form_);
    // The documents and desktop folders point into the temp folder, so the jump dialog's Shift+M
    // lands in 資料 and never leaves the test's own files.
    navigation_.emplace(
        *form_, roles_.Unbuilt(), prompter_, SystemFolders(),
        NavigationCommands::Hooks{.documents_folder = [this] { return Path("資料"); },
                                  .desktop_folder = [this] { return Path("right"); },
                                  .pane_window = [this](TKVFLIST& pane) { return form_->ListWindow(pane).hwnd(); }});
    // The roles see the navigation object before Create runs, and commands are registered only
    // once Create has succeeded.
    roles_.roles.navigation = &*navigation_;
    ASSERT_TRUE(form_->Create());
    navigation_->RegisterCommands(form_->Commands());
    selection_.emplace(*form_, prompter_, SystemFolders());
    selection_->RegisterCommands(form_->Commands());
    form_->Show(SW_SHOWNORMAL);
    // Lets the shown window process its first messages before a test starts pressing keys.
    testing::PumpMessages(100);
  }
  // The form is destroyed here, while navigation_ and selection_ still exist; left to member
  // order, those two would go first.
  void TearDown() override { form_.reset(); }

  std::string Path(std::string_view name) const { return folder_.File(std::string(name)); }
  TKVFLIST& Active() { return form_->ActiveList(); }
  // The command runs inside the driver, so the script answers the modal dialog with `caption`
  // while the command is still inside it; the command must also report success.
  void Run(std::string_view command, std::string caption, testing::DialogDriver::Script script) {
    testing::DialogDriver driver;
    driver.Expect(std::move(caption), std::move(script));
    driver.Run([&] { EXPECT_TRUE(form_->InvokeCommand(command)); });
  }
  void Invoke(std::string_view command) { EXPECT_TRUE(form_->InvokeCommand(command)); }
  // Names in pane order, ".." included, as a user sees them.
  std::vector<std::string> Names(const TKVFLIST& pane) {
    std::vector<std::string> names;
    for (int i = 0; i < pane.Count(); ++i) names.emplace_back(pane.Item(i).Name());
    return names;
  }
  std::vector<std::string> MarkedNames(const TKVFLIST& pane) {
    std::vector<std::string> names;
    for (int i = 0; i < pane.Count(); ++i)
      if (pane.Marked(i)) names.emplace_back(pane.Item(i).Name());
    return names;
  }
  // Reads back what the form wrote through its settings access, so tests check the stored copy and
  // not only the in-memory one.
  KarvoSettings StoredSettings() {
    KarvoSettings stored;
    LoadSettings(form_->SettingsAccess(), stored);
    return stored;
  }
  HistoryLists StoredHistories() {
    HistoryLists stored;
    LoadSettings(form_->SettingsAccess(), stored);
    return stored;
  }

  testing::TestInstallation installation_{"navigation-test"};
  // Bound to installation_'s registry, which works only because installation_ is declared, and so
  // constructed, first.
  ValueStore& registry_ = installation_.registry();
  testing::TempFolder folder_;
  testing::ScriptedPrompter prompter_;
  testing::TestRoles roles_;
  std::unique_ptr<TKVFORM> form_;
  std::optional<NavigationCommands> navigation_;
  std::optional<SelectionCommands> selection_;
};

TEST_F(NavigationCommandsTest, ParentRootPreviousAndBothPanesTheSame) {
  // Starts two levels down so that the parent move has a folder to put the cursor on.
  Active().SetDirectory(Path("left\\sub\\deep"));
  Active().LoadDirectory();
  Invoke("親フォルダに移動");
  EXPECT_EQ(Active().Directory(), Path("left\\sub"));
  EXPECT_EQ(Active().CursorItem()->Name(), "deep");
  // Two uses of the previous folder return to the start.
  Invoke("直前のフォルダに移動");
  EXPECT_EQ(Active().Directory(), Path("left\\sub\\deep"));
  Invoke("直前のフォルダに移動");
  EXPECT_EQ(Active().Directory(), Path("left\\sub"));
  Invoke("両方のパスを同じに");
  EXPECT_EQ(form_->OppositeList().Directory(), Path("left\\sub"));
  // Making both panes the same records the opposite pane's old folder as its previous one.
  EXPECT_EQ(navigation_->PreviousFolder(PaneSide::kRight), Path("right"));
  Invoke("ルートフォルダに移動");
  // The first three characters of a drive path are its root, as in "C:\".
  EXPECT_EQ(Active().Directory(), Path("left").substr(0, 3));
  // At a drive root the parent command does nothing while "ToTree" is off.
  Invoke("親フォルダに移動");
  EXPECT_EQ(Active().Directory(), Path("left").substr(0, 3));
  Invoke("直前のフォルダに移動");
  // The parent command at the root left the history alone, so the previous folder is still the one
  // before the root move.
  EXPECT_EQ(Active().Directory(), Path("left\\sub"));
}

// Folders deeper than the old 260-character limit are entered, left and returned to like any other.
TEST_F(NavigationCommandsTest, PathsBeyondTheOldLengthLimitAreEnteredAndLeft) {
  std::string deep = Path("left");
  // Five parts of 60 letters plus a digit, each with its backslash, add 310 characters, past 300
  // whatever the temp path's length.
  const std::string part(60, 'x');
  for (int i = 0; i < 5; ++i) {
    deep += "\\" + part + std::to_string(i);
    // WidePath, not Wide, so that folders past the old limit can be created at all.
    ASSERT_TRUE(CreateDirectoryW(win::WidePath(deep).c_str(), nullptr));
  }
  ASSERT_GT(deep.size(), 300u);
  CloseHandle(
      CreateFileW(win::WidePath(deep + "\\a.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  Run("パス変更", "パス変更", testing::TypeAndEnter(deep));
  EXPECT_EQ(Active().Directory(), deep);
  EXPECT_EQ(Names(Active()), (std::vector<std::string>{"..", "a.txt"}));
  Invoke("親フォルダに移動");
  EXPECT_EQ(Active().Directory(), deep.substr(0, deep.rfind('\\')));
  // The parent lists only ".." and the last part, whose name ends in 4.
  EXPECT_EQ(Names(Active()), (std::vector<std::string>{"..", part + "4"}));
  Invoke("直前のフォルダに移動");
  EXPECT_EQ(Active().Directory(), deep);
  // The streamed text is evaluated only on failure, so front() is read only when some prompt was
  // asked.
  EXPECT_TRUE(prompter_.asked().empty()) << prompter_.asked().front().text;
}

TEST_F(NavigationCommandsTest, ChangePathTakesRelativePathsDriveLettersAndRefusesMissingOnes) {
  // A relative path is taken against the active pane's folder, `left`.
  Run("パス変更", "パス変更", testing::TypeAndEnter("sub\\deep"));
  EXPECT_EQ(Active().Directory(), Path("left\\sub\\deep"));
  EXPECT_EQ(navigation_->PreviousFolder(PaneSide::kLeft), Path("left"));
  // The new folder is the first entry of the stored path history.
  EXPECT_EQ(StoredHistories().paths.front(), Path("left\\sub\\deep"));

  // "FTP" in capitals is a path; there is none, so the pane stays.
  const size_t asked = prompter_.asked().size();
  Run("パス変更", "パス変更", testing::TypeAndEnter("FTP"));
  EXPECT_EQ(Active().Directory(), Path("left\\sub\\deep"));
  // Exactly one message was asked, and the same text went to the log in the form shown.
  ASSERT_EQ(prompter_.asked().size(), asked + 1);
  EXPECT_EQ(prompter_.asked().back().text, "指定したパスが見つかりません。");
  EXPECT_EQ(form_->Log().Line(form_->Log().LineCount() - 1), "//* 指定したパスが見つかりません。 *//");

  // One letter is a drive: Wine's Z: has no current folder of its own, so its root.
  Run("パス変更", "パス変更", testing::TypeAndEnter("z"));
  EXPECT_EQ(Active().Directory(), "Z:\\");

  // The same folder again in another case keeps one history entry.
  std::string upper = Path("left\\sub\\deep");
  // Bytes are cast to unsigned char before toupper, so non-ASCII bytes of the temp path are passed
  // in range.
  for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  Run("パス変更", "パス変更", testing::TypeAndEnter(upper));
  const HistoryLists histories = StoredHistories();
  // Comparing without case counts the original entry and the upper-case one as the same; one match
  // means no second entry was added.
  EXPECT_EQ(std::count_if(histories.paths.begin(), histories.paths.end(),
                          [&](const std::string& p) { return _stricmp(p.c_str(), upper.c_str()) == 0; }),
            1);
}

TEST_F(NavigationCommandsTest, AddJumpOffersTheFolderNameAndStopsAtFifty) {
  Active().SetDirectory(Path("left\\sub"));
  Active().LoadDirectory();
  std::string offered, button;
  Run("ジャンプフォルダに格納", "ジャンプ名入力", [&](testing::OpenDialog& dialog) {
    // Read before typing: the name offered is the pane folder's own name.
    offered = dialog.FocusText();
    button = dialog.Text(IDOK);
    dialog.Type("S sub folder");
    dialog.Press(VK_RETURN);
  });
  EXPECT_EQ(offered, "sub");
  EXPECT_EQ(button, "登録");
  ASSERT_EQ(form_->Settings().jump.entries.size(), 1u);
  EXPECT_EQ(form_->Settings().jump.entries[0].path, Path("left\\sub"));
  // The stored jump list equals the in-memory one, so adding an entry also saves it.
  EXPECT_EQ(StoredSettings().jump, form_->Settings().jump);

  // Fills the list with default entries up to fifty, the count at which adding is refused.
  form_->Settings().jump.entries.resize(50);
  Invoke("ジャンプフォルダに格納");  // no dialog: the driver would fail on one
  ASSERT_FALSE(prompter_.asked().empty());
  // The refusal comes as a message through the prompter instead of the name dialog.
  EXPECT_EQ(prompter_.asked().back().text, "これ以上追加できません。");
  EXPECT_EQ(form_->Settings().jump.entries.size(), 50u);
}

TEST_F(NavigationCommandsTest, JumpDialogSelectsByInitialJumpsOnAUniqueOneAndMovesTheEntryUp) {
  form_->Settings().jump.entries = {{"Docs", Path("資料")}, {"Data", Path("left\\sub")}, {"Work", Path("right")}};
  // D steps to Data; Enter jumps there; with "JUMPSORT" on it moves to the top.
  Run("フォルダジャンプ", "ジャンプ", [](testing::OpenDialog& dialog) {
    dialog.Press('D');
    dialog.Press(VK_RETURN);
  });
  EXPECT_EQ(Active().Directory(), Path("left\\sub"));
  EXPECT_EQ(navigation_->PreviousFolder(PaneSide::kLeft), Path("left"));
  EXPECT_EQ(form_->Settings().jump.entries[0].name, "Data");
  // The reordering is saved as well as shown.
  EXPECT_EQ(StoredSettings().jump.entries[0].name, "Data");
  // W is the only W: the jump happens at once.
  Run("フォルダジャンプ", "ジャンプ", [](testing::OpenDialog& dialog) { dialog.Press('W'); });
  EXPECT_EQ(Active().Directory(), Path("right"));
  // Shift+M: the documents folder.
  Run("フォルダジャンプ", "ジャンプ", [](testing::OpenDialog& dialog) { dialog.Press('M', true); });
  EXPECT_EQ(Active().Directory(), Path("資料"));
}

TEST_F(NavigationCommandsTest, JumpDialogEditsTheListAndAMissingTargetFallsBackToItsDriveRoot) {
  form_->Settings().jump.entries = {{"Docs", Path("資料")}, {"Gone", Path("gone\\away")}, {"Work", Path("right")}};
  // Jump sorting is off, so using an entry does not move it and the list order below comes from
  // the edits alone.
  form_->Settings().info.jump_sort = 0;
  Run("フォルダジャンプ", "ジャンプ", [](testing::OpenDialog& dialog) {
    dialog.Click(IDC_JUMP_DOWN);  // Docs below Gone
    dialog.Press(VK_DOWN);        // Docs is selected after the move; down to Work
    dialog.Click(IDC_JUMP_DELETE);
    dialog.Press(VK_ESCAPE);
  });
  std::vector<std::string> names;
  for (const JumpEntry& entry : StoredSettings().jump.entries) names.push_back(entry.name);
  // Docs moved below Gone, then Work was deleted: Gone, Docs.
  EXPECT_EQ(names, (std::vector<std::string>{"Gone", "Docs"}));

  testing::DialogDriver driver;
  // The change button opens a second dialog, answered by the next script; this one then closes the
  // list.
  driver.Expect("ジャンプ", [](testing::OpenDialog& dialog) {
    dialog.Click(IDC_JUMP_CHANGE);
    dialog.Press(VK_ESCAPE);
  });
  driver.Expect("ジャンプ変更", [this](testing::OpenDialog& dialog) {
    // Setting the text directly replaces the whole name offered instead of adding to it.
    SetWindowTextW(dialog.Item(IDC_JUMP_CNG_NAME), L"Moved");
    dialog.Click(IDOK);
  });
  driver.Run([&] { Invoke("フォルダジャンプ"); });
  // The first entry was Gone, so the renamed entry still points to the missing gone\away.
  EXPECT_EQ(form_->Settings().jump.entries[0].name, "Moved");

  Run("フォルダジャンプ", "ジャンプ", [](testing::OpenDialog& dialog) { dialog.Press(VK_RETURN); });
  // Enter on that first entry, whose folder is missing, lands on the root of the drive the temp
  // folder is on.
  EXPECT_EQ(Active().Directory(), Path("left").substr(0, 3));
}

TEST_F(NavigationCommandsTest, CompareMarkMarksWhatTheOtherPaneLacksOrHasOlder) {
  MakeFile(Path("left\\newer.txt"), 10);
  MakeFile(Path("right\\newer.txt"), 5);
  MakeFile(Path("left\\same.txt"), 5);
  MakeFile(Path("right\\same.txt"), 5);
  MakeFile(Path("left\\older.txt"), 5);
  MakeFile(Path("right\\older.txt"), 10);
  MakeFile(Path("right\\A.TXT"), 1);
  // The panes were loaded before these files existed, so both are read again first.
  Active().LoadDirectory();
  form_->OppositeList().LoadDirectory();
  Invoke("ウィンドウ比較マーク");
  std::vector<std::string> marked = MarkedNames(Active());
  std::sort(marked.begin(), marked.end());
  // a.txt counts as missing: the other pane's A.TXT is another name.
  EXPECT_EQ(marked, (std::vector<std::string>{"a.txt", "b.c", "newer.txt", "sub", "txt1.doc", "txt2.c"}));
  // Six items are marked but one is the folder sub, so the file mark count is 5.
  EXPECT_EQ(Active().MarkFiles, 5);
}

TEST_F(NavigationCommandsTest, SortDialogAppliesTheKeyAndRemembersTheDirection) {
  Run("ファイルソート", "ソート方法", [](testing::OpenDialog& dialog) {
    dialog.Click(IDC_SORT_KEY0 + 2);  // extension
    dialog.Click(IDC_SORT_DIR0 + 1);  // descending
    dialog.Click(IDOK);
  });
  // Key index 2 is the extension and direction index 1 is descending, so the pane sorts by
  // extension with SortAsc cleared.
  EXPECT_EQ(Active().FSort, stExt);
  EXPECT_EQ(Active().SortAsc, 0);
  // Descending is remembered for key 2 alone; other keys keep their own direction.
  EXPECT_EQ(form_->Settings().info.remembered_sort_directions[2], 1);
  bool descending_shown = false;
  Run("ファイルソート", "ソート方法", [&](testing::OpenDialog& dialog) {
    dialog.Click(IDC_SORT_KEY0 + 1);  // name: its remembered direction, ascending
    descending_shown = SendMessageW(dialog.Item(IDC_SORT_DIR0 + 1), BM_GETCHECK, 0, 0) == BST_CHECKED;
    dialog.Press(VK_ESCAPE);
  });
  // Choosing the name key shows its remembered ascending direction, and Escape leaves the
  // extension sort in place.
  EXPECT_FALSE(descending_shown);
  EXPECT_EQ(Active().FSort, stExt);
}

TEST_F(NavigationCommandsTest, FilterDialogSetsTheMaskLogsAndKeepsTheHistory) {
  Run("フィルタ設定", "ファイルフィルタ", testing::TypeAndEnter("txt"));
  // Text without a wildcard gets "*.*;" added, so "txt" matches names that begin with txt.
  EXPECT_EQ(Active().MaskText(), "txt*.*;");
  // Folders are not filtered: sub stays beside the two matching files.
  EXPECT_EQ(Names(Active()), (std::vector<std::string>{"..", "sub", "txt1.doc", "txt2.c"}));
  EXPECT_EQ(form_->Log().Line(form_->Log().LineCount() - 1), "[:フィルタ:] txt*.*;");
  Run("フィルタ設定", "ファイルフィルタ", testing::TypeAndEnter("*.c"));
  Run("フィルタ設定", "ファイルフィルタ", testing::TypeAndEnter("txt"));
  Run("フィルタ設定", "ファイルフィルタ", testing::TypeAndEnter("*.*"));
  // The history keeps the order in which filters were first entered; the repeated "txt" adds no
  // second entry.
  const HistoryLists histories = StoredHistories();
  EXPECT_EQ(histories.filters[0], "txt*.*;");
  EXPECT_EQ(histories.filters[1], "*.c*;");
  EXPECT_EQ(histories.filters[2], "*.*");
  // Six names: "..", sub and all four files.
  EXPECT_EQ(Names(Active()).size(), 6u);  // "*.*" shows every file again

  Invoke("プログラム");
  // This command applies a preset filter that leaves only the two .c files here.
  EXPECT_EQ(Names(Active()), (std::vector<std::string>{"..", "sub", "b.c", "txt2.c"}));
}

TEST_F(NavigationCommandsTest, FindSearchesOnAWorkerAndJumpsToTheResult) {
  Run("ファイル検索", "ファイル検索", [](testing::OpenDialog& dialog) {
    dialog.Type("found.*");
    dialog.Press(VK_RETURN);
    // The search runs on a worker; up to 200 pumps of 20 ms (4 s) wait for the OK button to read
    // "ジャンプ", the sign that results are in.
    for (int i = 0; i < 200 && dialog.Text(IDOK) != "ジャンプ"; ++i) testing::PumpMessages(20);
    EXPECT_EQ(dialog.Text(IDC_FIND_LABEL2), "検索結果");
    dialog.Press(VK_RETURN);
  });
  EXPECT_EQ(Active().Directory(), Path("left\\sub\\deep"));
  // Jumping opens the result's folder and puts the cursor on the found file.
  EXPECT_EQ(Active().CursorItem()->Name(), "found.txt");
}

TEST_F(NavigationCommandsTest, JunkSearchFindsTheMaskedExtensionsAndDeletesThem) {
  // The delete confirmation asked by the junk search is answered Yes.
  prompter_.Then(PromptAnswer::Yes);
  std::vector<std::string> found;
  Run("ファイル検索", "ファイル検索", [&](testing::OpenDialog& dialog) {
    dialog.Click("ゴミファイル検索");
    for (int i = 0; i < 200 && dialog.Text(IDOK) != "ジャンプ"; ++i) testing::PumpMessages(20);
    // Results are read from the list box itself, as full paths.
    const int count = static_cast<int>(SendMessageW(dialog.Item(IDC_FIND_RESULTS), LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      wchar_t line[1024] = {};
      SendMessageW(dialog.Item(IDC_FIND_RESULTS), LB_GETTEXT, i, reinterpret_cast<LPARAM>(line));
      found.push_back(win::Utf8(line));
    }
    dialog.Click("削除");
    dialog.Press(VK_ESCAPE);
  });
  // Only x.bak matches: "*.BAK" in the masks below does not match the extension bak1.
  EXPECT_EQ(found, (std::vector<std::string>{Path("left\\sub\\x.bak")}));
  EXPECT_EQ(prompter_.asked().back().text, "検索ファイルを削除します。よろしいですか？");
  EXPECT_FALSE(Exists(Path("left\\sub\\x.bak")));
  EXPECT_TRUE(Exists(Path("left\\sub\\z.bak1")));
  // The junk search stores its mask list in the settings, which here is the list it searched with.
  EXPECT_EQ(
      LoadSettingValue(form_->SettingsAccess(), "DustType", "Filter", ""),
      "*.GID,*.OLD,*.001,*.002,*.003,*.000,*.SHS,*.TMP,*.TEMP,*.FFA,*.FFL,*.FFO,*.FFX,*.CHK,*.~*,*.$*,*.BAK,*.PRV,"
      "*.WBK,*.XLK,");
}

TEST_F(NavigationCommandsTest, TheTreeCoversThePaneAndEnterMovesItThere) {
  HWND list = form_->ListWindow(Active()).hwnd();
  Invoke("Tree表示切替");
  FolderTree* tree = navigation_->Tree();
  ASSERT_NE(tree, nullptr);
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(GetFocus(), tree->TreeWindow());
  // The selected folder is accepted with or without a trailing backslash.
  EXPECT_TRUE(_stricmp(tree->SelectedFolder().c_str(), (Path("left") + "\\").c_str()) == 0 ||
              _stricmp(tree->SelectedFolder().c_str(), Path("left").c_str()) == 0)
      << tree->SelectedFolder();
  // The tree lists only the selected folder's files; sub is not among them.
  EXPECT_EQ(tree->ListedFiles(), (std::vector<std::string>{"a.txt", "b.c", "txt1.doc", "txt2.c"}));
  // As in the shell, the desktop is the root and holds the computer with the drives.
  auto text_of = [&](HTREEITEM node) {
    wchar_t text[64] = {};
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = node;
    item.pszText = text;
    item.cchTextMax = 64;
    TreeView_GetItem(tree->TreeWindow(), &item);
    return win::Utf8(text);
  };
  const HTREEITEM root = TreeView_GetRoot(tree->TreeWindow());
  EXPECT_EQ(text_of(root), "デスクトップ");
  EXPECT_EQ(TreeView_GetNextSibling(tree->TreeWindow(), root), nullptr);
  const HTREEITEM computer = TreeView_GetChild(tree->TreeWindow(), root);
  EXPECT_EQ(text_of(computer), "コンピューター");
  EXPECT_EQ(text_of(TreeView_GetChild(tree->TreeWindow(), computer)), "C:");
  // Down goes from `left` to its first child, sub, and Enter moves the pane there.
  testing::PressKey(VK_DOWN, false, false, tree->TreeWindow(), {});
  testing::PressKey(VK_RETURN, false, false, tree->TreeWindow(), {});
  EXPECT_EQ(Active().Directory(), Path("left\\sub"));
  // Pumping 400 ms outlasts the 200 ms delay, so the tree has closed and the list is shown again.
  testing::PumpMessages(400);  // the tree closes 200 ms later
  EXPECT_EQ(navigation_->Tree(), nullptr);
  EXPECT_TRUE(IsWindowVisible(list));
  EXPECT_EQ(navigation_->PreviousFolder(PaneSide::kLeft), Path("left"));
}

TEST_F(NavigationCommandsTest, ParentAtADriveRootOpensTheTreeWhenToTreeIsOn) {
  // With to_tree on, the parent command at a drive root opens the tree instead of doing nothing,
  // and the pane stays put.
  form_->Settings().set.to_tree = true;
  Active().SetDirectory(Path("left").substr(0, 3));
  Active().LoadDirectory();
  Invoke("親フォルダに移動");
  ASSERT_NE(navigation_->Tree(), nullptr);
  EXPECT_EQ(Active().Directory(), Path("left").substr(0, 3));
  Invoke("Tree表示切替");
  EXPECT_EQ(navigation_->Tree(), nullptr);
}

TEST_F(NavigationCommandsTest, TreeSelectionCoversTheOppositePaneAndEscLeavesIt) {
  HWND opposite = form_->ListWindow(form_->OppositeList()).hwnd();
  // The selection runs its own loop until the tree closes: Esc is pressed from inside it.
  WhenReady(
      form_->hwnd(), [this] { return navigation_->Tree() != nullptr; },
      [this, opposite] {
        EXPECT_FALSE(IsWindowVisible(opposite));
        testing::PressKey(VK_ESCAPE, false, false, navigation_->Tree()->TreeWindow(), {});
      });
  // Esc ends the selection with false; the opposite pane keeps its folder and is shown again.
  EXPECT_FALSE(navigation_->SelectInTree());
  EXPECT_EQ(form_->OppositeList().Directory(), Path("right"));
  EXPECT_TRUE(IsWindowVisible(opposite));
}

// The program as it runs, with the default keys (or the key file as a test changed it), on a folder with
// one sub-folder.
class TreeInTheProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    installation_.Settle();
    // The default key file is installed so that key presses reach commands the way a user's do.
    ASSERT_TRUE(installation_.InstallDefaultKeys());
    MakeFolder(folder_.File("left"));
    MakeFolder(folder_.File("left\\sub"));
  }
  // Kept out of SetUp so that a test can change the key file before the program reads it; both
  // panes start in `left`.
  void Start() {
    program_ = std::make_unique<testing::RunningProgram>(prompter_, installation_.registry(),
                                                         std::vector<std::string>{Left(), Left()});
    ASSERT_TRUE(program_->created());
    list_ = program_->form().ListWindow(program_->form().ActiveList()).hwnd();
  }
  std::string Left() { return folder_.File("left"); }
  NavigationCommands& Navigation() { return program_->subsystems().Navigation(); }
  // Keys go to the active list window through the program's message preview, then messages are
  // pumped for pump_ms, longer where the tree closes after a delay.
  void Press(UINT key, bool shift = false, int pump_ms = 100) {
    testing::PressKey(key, shift, false, list_, program_->Preview());
    testing::PumpMessages(pump_ms, program_->Preview());
  }

  testing::TestInstallation installation_{"navigation-program-test"};
  testing::TempFolder folder_;
  testing::ScriptedPrompter prompter_;
  std::unique_ptr<testing::RunningProgram> program_;
  HWND list_ = nullptr;
};

// T opens the tree, Enter on a folder moves the pane there.
TEST_F(TreeInTheProgram, KeysOpenTheTreeAndEnterMovesThePane) {
  Start();
  // Under the default keys, T opens the tree.
  Press('T');
  ASSERT_NE(Navigation().Tree(), nullptr);
  EXPECT_FALSE(IsWindowVisible(list_));
  EXPECT_TRUE(IsWindowVisible(Navigation().Tree()->TreeWindow()));
  Press(VK_DOWN);
  // 400 ms lets the delayed close of the tree happen before the checks.
  Press(VK_RETURN, false, 400);
  EXPECT_EQ(Navigation().Tree(), nullptr);
  EXPECT_EQ(program_->form().ActiveList().Directory(), Left() + "\\sub");
}

// The tree answers the keys the key table gives: "Tree表示切替" moved to Shift+Y opens and closes it (the
// tree menu shows that key) and a second Enter key ("ENTERキー" on H) moves the pane as Enter does.
TEST_F(TreeInTheProgram, TheTreeTakesItsKeysFromTheKeyTable) {
  const std::string def = installation_.program().File("karvo.def");
  std::string keys = SystemFileSystem().ReadFile(def).value_or("");
  // The key file is in Shift-JIS, so the searched line and its replacement are converted before
  // use.
  const std::string toggle = Utf8ToSjis("T=Tree表示切替");
  ASSERT_NE(keys.find(toggle), std::string::npos);
  // The tree toggle moves from T to Shift+Y (Y_S) and H becomes a second Enter key.
  keys.replace(keys.find(toggle), toggle.size(), Utf8ToSjis("Y_S=Tree表示切替\r\nH=ENTERキー"));
  // Written before Start, so the program reads the changed table.
  ASSERT_TRUE(SystemFileSystem().WriteFileAtomic(def, keys));
  Start();
  Press('Y', true);
  ASSERT_NE(Navigation().Tree(), nullptr);
  wchar_t item[64] = {};
  // Menu position 1 is the tree menu; its item shows the key now bound to the toggle.
  GetMenuStringW(GetMenu(program_->form().hwnd()), 1, item, 64, MF_BYPOSITION);
  EXPECT_EQ(win::Utf8(item), "TREE切替\tShift+Y");
  Press('T', false, 300);  // no longer the tree's key
  ASSERT_NE(Navigation().Tree(), nullptr);
  Press('Y', true, 300);
  EXPECT_EQ(Navigation().Tree(), nullptr);

  Press('Y', true);
  ASSERT_NE(Navigation().Tree(), nullptr);
  Press(VK_DOWN);
  // H acts as Enter: the pane moves to sub and the tree closes.
  Press('H', false, 400);
  EXPECT_EQ(Navigation().Tree(), nullptr);
  EXPECT_EQ(program_->form().ActiveList().Directory(), Left() + "\\sub");
}

// "TREE選択" in the copy command's destination dialog: the tree covers the opposite pane, the exit
// command and the close box are refused while it chooses, Down and Enter choose its subfolder, and the
// copy goes there.
TEST(NavigationInTheProgram, TheCopyCommandsTreeChoiceCopiesToTheFolderChosen) {
  testing::TestInstallation installation("navigation-copy-test");
  installation.Settle();
  testing::TempFolder folder;
  MakeFolder(folder.File("left"));
  MakeFolder(folder.File("right"));
  MakeFolder(folder.File("right\\dest"));
  MakeFile(folder.File("left\\a.txt"));
  testing::ScriptedPrompter prompter;
  testing::RunningProgram program(prompter, installation.registry(), {folder.File("left"), folder.File("right")});
  ASSERT_TRUE(program.created());
  TKVFLIST& pane = program.form().ActiveList();
  pane.LocateName("a.txt", false);
  // a.txt is the only marked item, so it is the one the copy works on.
  pane.SetMark(pane.Cursor, true);
  NavigationCommands* navigation = &program.subsystems().Navigation();
  // Key presses during the choice must pass through the program's own message preview.
  const testing::MessagePreview preview = program.Preview();
  // Once the tree shows, the user tries to quit, then goes down to "dest" and presses Enter.
  bool survived_exit = false;
  TKVFORM& form = program.form();
  WhenReady(
      program.form().hwnd(), [navigation] { return navigation->Tree() != nullptr; },
      [navigation, preview, &form, &survived_exit] {
        form.InvokeCommand("KARVOの終了");
        SendMessageW(form.hwnd(), WM_CLOSE, 0, 0);
        // Survival needs both: the window still exists and the tree is still choosing.
        survived_exit = IsWindow(form.hwnd()) && navigation->Tree() != nullptr;
        // Without the tree there is nothing left to press keys into.
        if (!survived_exit) return;
        HWND tree = navigation->Tree()->TreeWindow();
        // Down from the opposite pane's folder `right` reaches its only subfolder, dest.
        testing::PressKey(VK_DOWN, false, false, tree, preview);
        testing::PressKey(VK_RETURN, false, false, tree, preview);
      });
  testing::DialogDriver driver;
  driver.Expect("ファイルのコピー", [](testing::OpenDialog& dialog) {
    // The tree choice runs inside this click; once it returns, OK starts the copy to the chosen
    // folder.
    dialog.Click("TREE選択");
    dialog.Click(IDOK);
  });
  driver.Run([&] { EXPECT_TRUE(program.form().InvokeCommand("ファイルのコピー")); });
  // The copy may finish after the command returns, so up to 100 pumps of 50 ms (5 s) wait for the
  // file.
  for (int i = 0; i < 100 && !Exists(folder.File("right\\dest\\a.txt")); ++i) testing::PumpMessages(50, preview);
  EXPECT_TRUE(Exists(folder.File("right\\dest\\a.txt")));
  // Choosing a folder in the tree also moves the opposite pane there.
  EXPECT_EQ(program.form().OppositeList().Directory(), folder.File("right\\dest"));
  EXPECT_EQ(navigation->Tree(), nullptr);
  EXPECT_TRUE(survived_exit) << "the exit command or the close box closed the program during the choice";
}

}  // namespace
}  // namespace karvo
