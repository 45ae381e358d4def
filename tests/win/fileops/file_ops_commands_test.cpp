// The single-folder file commands on a real main window: rename (unchanged text, the opposite pane's
// folder, names Shift-JIS cannot express, the recorder), make folder, the extension change, and deleting
// real files and trees through DeleteList. The dialogs are answered through the dialog driver: keys
// typed into the focused control, then Enter, OK or Esc.
#include "karvo/fileops/win/file_ops_commands.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "karvo/common/win/exe_dialog_ids.h"
#include "karvo/fileops/win/attr_dialog_ids.h"
#include "karvo/main/win/main_form.h"
#include "platform/dos_time.h"
#include "platform/text/codepage.h"
#include "platform/text/sjis_escape.h"
#include "platform/win/wide.h"
#include "platform/win/window.h"
#include "tests/support/fake_services.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/win/dialog_driver.h"
#include "tests/support/win/message_pump.h"
#include "tests/support/win/system_services.h"
#include "tests/support/win/temp_folder.h"
#include "tests/support/win/test_installation.h"
#include "tests/support/win/test_roles.h"

namespace karvo {
namespace {

// Any attributes at all count as existing, so this is true for folders as well as files.
bool Exists(const std::string& path) { return GetFileAttributesW(win::Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }
void MakeFile(const std::string& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
  // CREATE_ALWAYS truncates a file that is already there, and the handle is closed at once, so an
  // empty file is left with `attributes` applied at creation (READONLY or HIDDEN in the delete
  // tests).
  CloseHandle(CreateFileW(win::Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr));
}
void MakeFolder(const std::string& path) { CreateDirectoryW(win::Wide(path).c_str(), nullptr); }
// The log pane keeps its lines in Shift-JIS: a character Shift-JIS cannot express shows as an escape.
std::string AsLogShows(std::string_view text) { return SjisToUtf8(Utf8ToSjisEscaped(text)); }

// Each test starts from a fresh temporary folder holding a.txt, b.txt, readme and the folder sub,
// with both panes showing that same folder.
class FileOpsCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installation_.Settle();
    for (const char* name : {"a.txt", "b.txt", "readme"}) MakeFile(folder_.File(name));
    MakeFolder(folder_.File("sub"));
    MainFormOptions options;
    // Both panes open on one folder, so the opposite pane shows the folder a rename would touch
    // only when a test points it elsewhere.
    options.arguments = {folder_.path(), folder_.path()};
    options.quit_on_destroy = false;
    form_ = std::make_unique<TKVFORM>(testing::SystemMainFormServices(prompter_, registry_, subsystems_.roles),
                                      std::move(options));
    // The roles are bound to the form before Create, and the commands are built only after Create
    // succeeds, since they are constructed on the live form and register into its command table.
    subsystems_.Bind(*form_);
    ASSERT_TRUE(form_->Create());
    // clock_ is fixed, so the "today" fill-in of the attribute dialog is predictable.
    commands_.emplace(*form_, subsystems_.Unbuilt(), subsystems_, prompter_, SystemFileOps(), clock_);
    commands_->RegisterCommands(form_->Commands());
    form_->Show(SW_SHOWNORMAL);
    testing::PumpMessages(100);
  }
  void TearDown() override {
    // Torn down in reverse of construction: the commands go first because they hold on to the form
    // they were registered with.
    commands_.reset();
    form_.reset();
  }

  // Runs a command whose input dialogs (captioned `caption`) get `answers` in order: a text to type
  // into the focused field before Enter, or nullopt for Esc. What each showed is kept in `shown_`.
  void Run(std::string_view command, std::string_view caption, std::deque<std::optional<std::string>> answers) {
    // Cleared per run, so prefills and the running flag describe only this command.
    shown_ = {};
    testing::DialogDriver driver;
    for (const std::optional<std::string>& answer : answers) {
      // One expectation per answer, in order; `answer` is captured by value because the callback
      // runs later, inside driver.Run. With an empty deque any dialog that opens is unexpected and
      // fails the driver.
      driver.Expect(std::string(caption), [this, answer](testing::OpenDialog& dialog) {
        shown_.prefills.push_back(dialog.FocusText());
        // Sampled while the dialog is still open, so a true here shows the busy flag was set
        // during the prompt, not after it.
        if (commands_->OperationBusy()) shown_.running = true;
        // Esc answers without typing anything, which the rename tests use to end a multi-entry
        // loop.
        if (!answer) return dialog.Press(VK_ESCAPE);
        dialog.Type(*answer);
        dialog.Press(VK_RETURN);
      });
    }
    driver.Run([&] { EXPECT_TRUE(form_->InvokeCommand(command)); });
  }
  void RunAttr(std::string_view command, std::function<void(HWND)> actions) {
    testing::DialogDriver driver;
    // The attribute dialog is expected exactly once; `actions` works on the raw window, and OK is
    // clicked whatever it did.
    driver.Expect("ファイル情報変更", [&](testing::OpenDialog& dialog) {
      actions(dialog.hwnd());
      dialog.Click(IDOK);
    });
    driver.Run([&] { EXPECT_TRUE(form_->InvokeCommand(command)); });
  }
  TKVFLIST& Pane() { return form_->ActiveList(); }
  // LocateName moves the cursor onto the entry and the cursor entry is then marked, so after
  // several calls the cursor rests on the last one marked.
  void Mark(std::string_view name) {
    Pane().LocateName(name, false);
    Pane().SetMark(Pane().Cursor, true);
  }
  // Paired with LogEnd taken before a command, this yields only the lines that command added.
  std::vector<std::string> LogSince(size_t first) {
    std::vector<std::string> lines;
    for (size_t i = first; i < form_->Log().LineCount(); ++i) lines.push_back(form_->Log().Line(i));
    return lines;
  }
  size_t LogEnd() { return form_->Log().LineCount(); }
  std::string Path(std::string_view name) { return folder_.File(std::string(name)); }

  // Declaration order is construction order: installation_ must exist before registry_ binds to
  // its store.
  testing::TestInstallation installation_{"fileops-test"};
  ValueStore& registry_ = installation_.registry();
  testing::TempFolder folder_;
  testing::ScriptedPrompter prompter_;
  testing::TestRoles subsystems_;
  // The time of day is not midnight, so the attribute test's all-zero time proves the Today button
  // clears the time rather than copying the clock.
  testing::FixedClock clock_{PackDosTime({2024, 5, 17, 15, 42, 36})};
  std::unique_ptr<TKVFORM> form_;
  std::optional<FileOpsCommands> commands_;
  // What the input dialogs showed: the focused field's text when each opened, and whether the
  // operation-running flag was set meanwhile.
  struct {
    std::vector<std::string> prefills;
    bool running = false;
  } shown_;
};

TEST_F(FileOpsCommandsTest, RenameAsksForEachMarkedEntryLogsAndRecords) {
  // Recording is on, so the rename that really happens should reach subsystems_.recorded as a ren
  // line.
  subsystems_.recording = true;
  Mark("a.txt");
  Mark("b.txt");
  const size_t start = LogEnd();
  // Enter keeps a.txt; for b.txt the name without its extension is selected and typed over.
  Run("名前変更", "名前の変更", {"", "日本語 한국어 😀"});
  EXPECT_EQ(shown_.prefills, (std::vector<std::string>{"a.txt", "b.txt"}));
  // The busy flag was up while the dialogs were shown and is down again once the command returns.
  EXPECT_TRUE(shown_.running);
  EXPECT_FALSE(commands_->OperationBusy());
  const std::string renamed = Path("日本語 한국어 😀.txt");
  EXPECT_TRUE(Exists(renamed));
  EXPECT_FALSE(Exists(Path("b.txt")));
  // Only b.txt produced alias, progress and result lines; each "Ready." closes one dialog's round.
  EXPECT_EQ(LogSince(start), (std::vector<std::string>{
                                 "Ready.",  // a.txt unchanged: nothing else
                                 AsLogShows("[:ALIAS:] ... ren \"" + Path("b.txt") + "\" \"" + renamed + "\""),
                                 "[:名前変更:] " + Path("b.txt") + "...[完了]",
                                 AsLogShows("→" + renamed),
                                 "Ready.",
                             }));
  // a.txt was kept unchanged, so it is neither logged nor recorded.
  EXPECT_EQ(subsystems_.recorded, (std::vector<std::string>{"ren \"" + Path("b.txt") + "\" \"" + renamed + "\""}));
  EXPECT_EQ(Pane().MarkCount(), 0);
  Pane().LocateName("日本語 한국어 😀.txt", false);
  EXPECT_EQ(Pane().CursorItem()->Name(), "日本語 한국어 😀.txt");  // the pane was re-read
}

TEST_F(FileOpsCommandsTest, RenameChangesLetterCaseAndCancelEndsTheLoop) {
  Pane().LocateName("readme", false);
  const size_t start = LogEnd();
  // A change of letter case alone must still rename.
  Run("名前変更", "名前の変更", {"README"});
  WIN32_FIND_DATAW data{};
  // FindFirstFileW reports the name as stored on disk; Exists could not tell readme from README on
  // a case-insensitive file system.
  FindClose(FindFirstFileW(win::Wide(Path("readme")).c_str(), &data));
  EXPECT_EQ(win::Utf8(data.cFileName), "README");
  EXPECT_EQ(LogSince(start),
            (std::vector<std::string>{"[:名前変更:] " + Path("readme") + "...[完了]", "→" + Path("README"), "Ready."}));

  Mark("a.txt");
  Mark("b.txt");
  // With two entries marked, one Esc leaves both files untouched and still clears the marks.
  Run("名前変更", "名前の変更", {std::nullopt});  // a second dialog would fail the driver: Esc ended the loop
  EXPECT_TRUE(Exists(Path("a.txt")) && Exists(Path("b.txt")));
  EXPECT_EQ(Pane().MarkCount(), 0);
}

TEST_F(FileOpsCommandsTest, RenameRefusesTheFolderTheOppositePaneShowsAndReportsFailures) {
  // "SUB" differs from "sub" only in case, so the opposite-pane check must compare without case.
  form_->OppositeList().SetDirectory(Path("SUB"));
  form_->OppositeList().LoadDirectory();
  Pane().LocateName("sub", false);
  // The refusal comes through the prompter, before any rename dialog opens.
  Run("名前変更", "名前の変更", {});  // no dialog
  ASSERT_EQ(prompter_.asked().size(), 1u);
  EXPECT_EQ(prompter_.asked()[0].text, "反対ウィンドウが対象フォルダになっています。");
  EXPECT_EQ(Pane().MarkCount(), 0);

  Pane().LocateName("a.txt", false);
  const size_t start = LogEnd();
  // "b" replaces only the selected body, so the new name is b.txt, which already exists; the
  // failure is shown through the prompter and logged with the failure marker.
  Run("名前変更", "名前の変更", {"b"});  // b.txt is taken
  ASSERT_EQ(prompter_.asked().size(), 2u);
  EXPECT_EQ(prompter_.asked()[1].text, "//* リネームに失敗しました。 *//");
  EXPECT_EQ(LogSince(start), (std::vector<std::string>{"[:名前変更:] " + Path("a.txt") + "...[失敗]", "Ready."}));
}

TEST_F(FileOpsCommandsTest, MakeFolderCreatesWhatWasTypedAndEntersItOrPutsTheCursorOnIt) {
  subsystems_.recording = true;
  // With enter_new_folder off, the pane stays put and the cursor lands on the new folder; the
  // second half turns it on and expects the pane to enter the folder.
  form_->Settings().key_info.enter_new_folder = false;
  size_t start = LogEnd();
  // The refused characters are dropped as they are typed, each with the message.
  Run("フォルダの作成", "フォルダの作成", {"新しい:😀"});
  // The make-folder field opens empty.
  EXPECT_EQ(shown_.prefills, (std::vector<std::string>{""}));
  ASSERT_EQ(prompter_.asked().size(), 1u);
  EXPECT_TRUE(prompter_.asked()[0].text.starts_with("ファイル名に次の文字は、使えません。"));
  EXPECT_TRUE(Exists(Path("新しい😀")));
  // The alias and recorded commands carry only the typed name, while the progress line gives the
  // full path.
  EXPECT_EQ(LogSince(start), (std::vector<std::string>{AsLogShows("[:ALIAS:] ... mkdir \"新しい😀\""),
                                                       AsLogShows("[:フォルダ作成:] " + Path("新しい😀")), "Ready."}));
  EXPECT_EQ(subsystems_.recorded, (std::vector<std::string>{"mkdir \"新しい😀\""}));
  EXPECT_EQ(Pane().CursorItem()->Name(), "新しい😀");

  form_->Settings().key_info.enter_new_folder = true;
  testing::DialogDriver driver;
  // OK clicked with the mouse must act the same as Enter.
  driver.Expect("フォルダの作成", testing::TypeAndClickOk("inner"));
  driver.Run([&] { EXPECT_TRUE(form_->InvokeCommand("フォルダの作成")); });
  EXPECT_TRUE(Exists(Path("inner")));
  EXPECT_EQ(Pane().Directory(), Path("inner"));

  start = LogEnd();
  // Esc makes nothing and logs nothing, not even "Ready.".
  Run("フォルダの作成", "フォルダの作成", {std::nullopt});
  EXPECT_EQ(LogSince(start), std::vector<std::string>{});
}

TEST_F(FileOpsCommandsTest, ExtensionChangeGivesEveryMarkedEntryTheTypedExtension) {
  // Nothing is marked yet, so the empty answer list also asserts that no dialog opens.
  Run("拡張子の一括変更", "拡張子一括変更", {});  // nothing marked: no dialog
  MakeFile(Path("my.file.name.with.dots.txt"));
  // The new file is on disk but not yet in the pane; RefreshKeepMarks rereads it.
  Pane().RefreshKeepMarks();
  Mark("a.txt");
  Mark("readme");
  Mark("my.file.name.with.dots.txt");
  Run("拡張子の一括変更", "拡張子一括変更", {""});  // OK on an empty field would strip every extension
  EXPECT_TRUE(Exists(Path("a.txt")) && Exists(Path("readme")) && Exists(Path("my.file.name.with.dots.txt")));

  // The empty answer left the marks in place, so this run acts on the same three entries: only the
  // last extension is replaced (my.file.name.with.dots.txt becomes .md), readme gains one, and the
  // unmarked b.txt is untouched.
  Run("拡張子の一括変更", "拡張子一括変更", {"md"});
  for (const char* name : {"a.md", "readme.md", "my.file.name.with.dots.md", "b.txt"})
    EXPECT_TRUE(Exists(Path(name))) << name;
  EXPECT_FALSE(Exists(Path("a.txt")));
  EXPECT_EQ(Pane().MarkCount(), 0);

  // A single mark confirmed with OK takes the same path as Enter.
  Mark("b.txt");
  testing::DialogDriver driver;
  driver.Expect("拡張子一括変更", testing::TypeAndClickOk("log"));
  driver.Run([&] { EXPECT_TRUE(form_->InvokeCommand("拡張子の一括変更")); });
  EXPECT_TRUE(Exists(Path("b.log")));
}

// In a folder deeper than the old 260-character limit, folders are made, entries renamed and deleted.
TEST_F(FileOpsCommandsTest, MakeRenameAndDeleteWorkBeyondTheOldPathLengthLimit) {
  // Five levels of 61 characters plus a separator add 5 × 62 = 310 characters beyond the temporary
  // folder, already past 260.
  std::string deep = folder_.path();
  for (int i = 0; i < 5; ++i) {
    deep += "\\" + std::string(60, 'y') + std::to_string(i);
    ASSERT_TRUE(CreateDirectoryW(win::WidePath(deep).c_str(), nullptr));
  }
  for (const char* name : {"a.txt", "gone.txt"})
    CloseHandle(
        CreateFileW(win::WidePath(deep + "\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  Pane().SetDirectory(deep);
  Pane().LoadDirectory();
  form_->Settings().key_info.enter_new_folder = false;
  Run("フォルダの作成", "フォルダの作成", {"made"});
  EXPECT_NE(GetFileAttributesW(win::WidePath(deep + "\\made").c_str()), INVALID_FILE_ATTRIBUTES);
  Pane().LocateName("a.txt", false);
  Run("名前変更", "名前の変更", {"renamed"});  // the name's body is selected: the extension stays
  EXPECT_NE(GetFileAttributesW(win::WidePath(deep + "\\renamed.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  // 0 is expected when every listed entry was deleted.
  EXPECT_EQ(commands_->DeleteList({deep + "\\gone.txt"}), 0);
  EXPECT_EQ(GetFileAttributesW(win::WidePath(deep + "\\gone.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileOpsCommandsTest, DeleteListRemovesReadOnlyFilesAndTreesDeepestFirst) {
  MakeFile(Path("ro.txt"), FILE_ATTRIBUTE_READONLY);
  MakeFolder(Path("tree"));
  MakeFolder(Path("tree\\inner"));
  MakeFile(Path("tree\\inner\\x.txt"), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  MakeFile(Path("tree\\y.txt"));
  const size_t start = LogEnd();
  EXPECT_EQ(commands_->DeleteList({Path("ro.txt"), Path("tree")}), 0);
  EXPECT_FALSE(Exists(Path("ro.txt")));
  EXPECT_FALSE(Exists(Path("tree")));
  std::vector<std::string> lines = LogSince(start);
  // Exactly four lines, with the loose file ro.txt first.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "[:削除:] " + Path("ro.txt") + " ...[完了]");
  // Deepest first: the file inside "inner" before "inner" itself.
  const auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  EXPECT_LT(at("[:削除:] " + Path("tree\\inner\\x.txt") + " ...[完了]"),
            at("[:削除:] " + Path("tree\\inner") + "\\ ...[完了]"));
  EXPECT_LT(at("[:削除:] " + Path("tree\\y.txt") + " ...[完了]"), 4);
  EXPECT_TRUE(prompter_.asked().empty());
}

DWORD AttributesOf(const std::string& path) { return GetFileAttributesW(win::Wide(path).c_str()); }

// The UTC write time is converted to local time before it is split, because the dialog edits and
// shows local fields.
DateTimeParts LocalWriteTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  GetFileAttributesExW(win::Wide(path).c_str(), GetFileExInfoStandard, &data);
  FILETIME local{};
  SYSTEMTIME parts{};
  FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
  FileTimeToSystemTime(&local, &parts);
  return {parts.wYear, parts.wMonth, parts.wDay, parts.wHour, parts.wMinute, parts.wSecond};
}

TEST_F(FileOpsCommandsTest, MixedReadOnlyIsGrayedAndOkClearsItOnAllWithTodaysDateAtMidnight) {
  SetFileAttributesW(win::Wide(Path("a.txt")).c_str(), FILE_ATTRIBUTE_READONLY);
  SetFileAttributesW(win::Wide(Path("readme")).c_str(), FILE_ATTRIBUTE_READONLY);
  Pane().RefreshKeepMarks();
  Mark("a.txt");
  Mark("readme");
  Pane().LocateName("b.txt", false);  // the cursor entry counts as marked
  std::vector<std::string> shown;
  RunAttr("タイムスタンプ変更", [&](HWND dialog) {
    // Two of the three entries are read-only, so the read-only box opens indeterminate.
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_ATTR_READ), static_cast<UINT>(BST_INDETERMINATE));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_ATTR_YEAR));
    EXPECT_EQ(win::GetWindowTextUtf8(GetDlgItem(dialog, IDC_ATTR_FILE_NAME)), "b.txt");
    // BM_CLICK presses Today as a user would; the date comes from clock_ and every time field
    // reads 0.
    SendMessageW(GetDlgItem(dialog, IDC_ATTR_TODAY), BM_CLICK, 0, 0);
    for (int id : {IDC_ATTR_YEAR, IDC_ATTR_MONTH, IDC_ATTR_DAY, IDC_ATTR_HOUR, IDC_ATTR_MIN, IDC_ATTR_SEC})
      shown.push_back(win::GetWindowTextUtf8(GetDlgItem(dialog, id)));
  });
  EXPECT_EQ(shown, (std::vector<std::string>{"2024", "5", "17", "0", "0", "0"}));
  for (const char* name : {"a.txt", "b.txt", "readme"}) {
    // After OK, read-only is off on all three entries, including b.txt, which never had it, and
    // each has the same local write time.
    EXPECT_EQ(AttributesOf(Path(name)) & FILE_ATTRIBUTE_READONLY, 0u) << name;
    EXPECT_EQ(LocalWriteTime(Path(name)), (DateTimeParts{2024, 5, 17, 0, 0, 0})) << name;
  }
  // Only the last log line is checked.
  EXPECT_EQ(LogSince(LogEnd() - 1), std::vector<std::string>{"Ready."});
}

TEST_F(FileOpsCommandsTest, CaseChoicesAndCodeConversionRenameAndPreview) {
  MakeFile(Path("Mixed Name.Txt"));
  Pane().RefreshKeepMarks();
  Pane().LocateName("Mixed Name.Txt", false);
  std::string preview;
  RunAttr("属性変更", [&](HWND dialog) {
    // This command focuses the read-only box, where the timestamp command focused the year field.
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_ATTR_READ));
    // CB_SETCURSEL does not send CBN_SELCHANGE, so the notification is sent by hand to let the
    // dialog update its preview.
    SendMessageW(GetDlgItem(dialog, IDC_ATTR_FILE_COMBO), CB_SETCURSEL, 1, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_ATTR_FILE_COMBO, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_ATTR_FILE_COMBO)));
    SendMessageW(GetDlgItem(dialog, IDC_ATTR_EXT_COMBO), CB_SETCURSEL, 2, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_ATTR_EXT_COMBO, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_ATTR_EXT_COMBO)));
    preview = win::GetWindowTextUtf8(GetDlgItem(dialog, IDC_ATTR_FILE_NAME));
  });
  EXPECT_EQ(preview, "MIXED NAME.txt");
  WIN32_FIND_DATAW data{};
  // FindFirstFileW is used again, because only the stored name shows the change of case.
  FindClose(FindFirstFileW(win::Wide(Path("MIXED NAME.txt")).c_str(), &data));
  EXPECT_EQ(win::Utf8(data.cFileName), "MIXED NAME.txt");

  MakeFile(Path("あ.txt"));
  Pane().RefreshKeepMarks();
  Pane().LocateName("あ.txt", false);
  RunAttr("ファイル名文字コード変換", [&](HWND dialog) {
    SendMessageW(GetDlgItem(dialog, IDC_ATTR_CODE0 + 1), BM_CLICK, 0, 0);  // SJIS -> EUC
    preview = win::GetWindowTextUtf8(GetDlgItem(dialog, IDC_ATTR_EDIT1));
  });
  // The preview and the file on disk both carry the converted name, and the old name is gone.
  EXPECT_EQ(preview, "\uFF64\uFF62.txt");
  EXPECT_TRUE(Exists(Path("\uFF64\uFF62.txt")));
  EXPECT_FALSE(Exists(Path("あ.txt")));
}

}  // namespace
}  // namespace karvo
