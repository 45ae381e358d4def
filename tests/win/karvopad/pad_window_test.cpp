// KarvoPad's window in-process: opening (the ".bak" copy, the recent list), editing and saving through a
// temporary file, "/j15" and "/j15,x", a byte 26 kept byte for byte, a failed save that keeps the text
// modified (and the window, when it came from closing), the key file written at close, and the grep: the dialog with
// the folder field, the new process it starts, the grep that process runs at start and the tag jump on a result line;
// the shared type dialog.
#include "karvopad/win/pad_window.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/grep.h"
#include "editor/jconvert.h"
#include "editor/win/grep_dialog_ids.h"
#include "editor/win/type_settings_ids.h"
#include "platform/app_locations.h"
#include "platform/file_system.h"
#include "platform/settings/ini_document.h"
#include "platform/settings/registry_store.h"
#include "platform/text/codepage.h"
#include "platform/win/wide.h"
#include "platform/win/window.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/win/dialog_driver.h"
#include "tests/support/win/temp_folder.h"
#include "tests/support/win/test_installation.h"

namespace karvo {
namespace {

// Reads the whole file; one that cannot be read gives "(unreadable)".
std::string Bytes(const std::string& path) { return SystemFileSystem().ReadFile(path).value_or("(unreadable)"); }

// ASSERT_TRUE in a helper ends only this helper on failure; the calling test carries on.
void Write(const std::string& path, const std::string& bytes) {
  ASSERT_TRUE(SystemFileSystem().WriteFileAtomic(path, bytes));
}

// One launch the window asked for: its arguments and the folder it would start in.
struct Launch {
  std::string arguments;
  std::string folder;
};

class PadWindowTest : public ::testing::Test {
 protected:
  // Unlike the tool tests, the window is not shown, and the launcher keeps both the arguments and
  // the folder.
  std::unique_ptr<PadWindow> NewPad() {
    auto pad =
        std::make_unique<PadWindow>(prompter_, SystemFileSystem(), [this](const std::string& a, const std::string& f) {
          launches_.push_back({a, f});
          return true;
        });
    EXPECT_TRUE(pad->Create());
    return pad;
  }
  std::string Doc(const std::string& name) const { return folder_.File(name); }
  // The registry store under the editor's root, where the recent files and the grep settings are
  // kept.
  std::unique_ptr<ValueStore> EditorStore() { return OpenUserRegistryStore(Locations().editor_registry_root); }

  testing::TestInstallation installation_{"karvopad"};
  testing::TempFolder folder_;
  testing::ScriptedPrompter prompter_;
  std::vector<Launch> launches_;
};

TEST_F(PadWindowTest, OpeningWritesTheBakCopyAndTheRecentListAndSavingKeepsTheFileWhole) {
  Write(Doc("a.txt"), "one\r\ntwo\r\n");
  Write(Doc("b.txt"), "bee\n");
  // An old ".bak" that opening a.txt must replace.
  Write(Doc("a.bak"), "an older backup");
  auto pad = NewPad();
  EXPECT_FALSE(pad->MenuItemEnabled("上書き保存(&S)")) << "nothing loaded yet";
  ASSERT_TRUE(pad->OpenFile(Doc("a.txt")));
  // Opening copies the file to the ".bak" of the same name straight away, replacing the older
  // backup.
  EXPECT_EQ(Bytes(Doc("a.bak")), "one\r\ntwo\r\n") << "the backup is written at once, before any edit";
  EXPECT_TRUE(pad->MenuItemEnabled("上書き保存(&S)"));
  EXPECT_EQ(win::GetWindowTextUtf8(pad->hwnd()), Doc("a.txt") + " - KARVOPAD");

  // Row 1, column 0 is the start of "two".
  pad->editor().SetCaret(1, 0);
  pad->editor().InsertText("x");
  EXPECT_TRUE(pad->editor().Modified());
  ASSERT_TRUE(pad->Save());
  EXPECT_EQ(Bytes(Doc("a.txt")), "one\r\nxtwo\r\n");
  EXPECT_FALSE(pad->editor().Modified());

  // Reopening the same file leaves the recent list as it was, with one entry rather than two.
  ASSERT_TRUE(pad->OpenFile(Doc("a.txt")));
  EXPECT_EQ(pad->RecentFiles(), (std::vector<std::string>{Doc("a.txt")})) << "the same file twice: unchanged";
  ASSERT_TRUE(pad->OpenFile(Doc("b.txt")));
  EXPECT_EQ(pad->RecentFiles(), (std::vector<std::string>{Doc("b.txt"), Doc("a.txt")}));
  const auto store = EditorStore();
  ASSERT_TRUE(store);
  // FILE1 holds the most recent file, FILE2 the one before it.
  EXPECT_EQ(store->ReadString("Options", "FILE1", ""), Doc("b.txt"));
  EXPECT_EQ(store->ReadString("Options", "FILE2", ""), Doc("a.txt"));
  // b.txt was written back when the window opened a.txt again, with its LF line ends.
  EXPECT_EQ(Bytes(Doc("b.txt")), "bee\n") << "an LF file is written back with its own line ends";

  // A file that is itself a ".bak" file is never overwritten by its backup.
  Write(Doc("c.bak"), "keep me");
  ASSERT_TRUE(pad->OpenFile(Doc("c.bak")));
  EXPECT_EQ(Bytes(Doc("c.bak")), "keep me");
  // A failed open leaves the current file as it was.
  EXPECT_FALSE(pad->OpenFile(Doc("missing.txt"))) << "a file that does not exist does nothing";
  EXPECT_EQ(pad->FilePath(), Doc("c.bak"));

  // Another window reads the recent list.
  auto other = NewPad();
  // A second window built later sees the list the first one stored.
  EXPECT_EQ(other->RecentFiles().front(), Doc("c.bak"));
  // Nothing in this test asked the user anything.
  EXPECT_TRUE(prompter_.asked().empty());
}

TEST_F(PadWindowTest, JumpArgumentsPutTheCaretOnTheLineAndACommandLineFileGetsNoBackup) {
  std::string text;
  for (int i = 1; i <= 40; ++i) text += "line " + std::to_string(i) + "\r\n";
  Write(Doc("long.txt"), text);
  // Both forms of the jump argument must land on the same line.
  for (const char* argument : {"/j15", "/j15,x"}) {
    SCOPED_TRACE(argument);
    auto pad = NewPad();
    pad->Start({argument, Doc("long.txt")});
    EXPECT_EQ(pad->FilePath(), Doc("long.txt"));
    EXPECT_EQ(pad->editor().Row(), 14u);
    EXPECT_EQ(pad->editor().Lines().Get(14), "line 15");
  }
  // Neither opening from the command line wrote long.bak.
  EXPECT_FALSE(SystemFileSystem().FileExists(Doc("long.bak")));
}

TEST_F(PadWindowTest, AByte26IsKeptAndSavedBackByteForByte) {
  // The literal is split after "\x1a" so that the escape does not swallow the "af" that follows
  // it. The 26 counts every byte: 7 in "before\x1a", then 19 in the rest.
  const std::string bytes = std::string(
      "before\x1a"
      "after\r\nnext line\r\n\x1a",
      26);
  Write(Doc("eof.txt"), bytes);
  auto pad = NewPad();
  pad->Start({Doc("eof.txt")});
  // "before\x1aafter", "next line" and a last line holding only byte 26.
  ASSERT_EQ(pad->editor().LineCount(), 3u);
  EXPECT_EQ(pad->editor().Lines().Get(0), std::string("before\x1a"
                                                      "after"));
  ASSERT_TRUE(pad->SaveTo(Doc("copy.txt")));
  EXPECT_EQ(Bytes(Doc("copy.txt")), bytes);
}

TEST_F(PadWindowTest, AFailedSaveKeepsTheTextModifiedAndSaysSo) {
  Write(Doc("a.txt"), "one\r\n");
  auto pad = NewPad();
  pad->Start({Doc("a.txt")});
  pad->editor().InsertText("x");
  // The folder does not exist, so the write fails.
  EXPECT_FALSE(pad->SaveTo(folder_.File("no such folder\\a.txt")));
  EXPECT_TRUE(pad->editor().Modified());
  // A failed save to another path leaves the window on its own file.
  EXPECT_EQ(pad->FilePath(), Doc("a.txt"));
  ASSERT_EQ(prompter_.asked().size(), 1u);
  EXPECT_NE(prompter_.asked()[0].text.find("保存できませんでした"), std::string::npos);
  // The file on disk still has the text from before the edit.
  EXPECT_EQ(Bytes(Doc("a.txt")), "one\r\n");

  // Closing with "Yes" when the file cannot be written keeps the window and the text.
  SetFileAttributesW(win::Wide(Doc("a.txt")).c_str(), FILE_ATTRIBUTE_READONLY);
  // "Yes" means save before closing; the save fails, so PrepareClose refuses to close.
  prompter_.Then(PromptAnswer::Yes);
  EXPECT_FALSE(pad->PrepareClose());
  EXPECT_TRUE(pad->editor().Modified());
  // Cleared so that the read-only file does not outlive the test; DeleteFile fails on read-only
  // files.
  SetFileAttributesW(win::Wide(Doc("a.txt")).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(PadWindowTest, ClosingAsksOnlyForAModifiedTextAndWritesTheKeyFile) {
  auto pad = NewPad();
  // The text was never changed, so closing asks nothing and goes ahead, writing the key file.
  ASSERT_TRUE(pad->PrepareClose());
  EXPECT_TRUE(prompter_.asked().empty());
  const IniDocument keys = IniDocument::Parse(Bytes(PadWindow::KeyFilePath()));
  EXPECT_EQ(keys.Get("KEY1", "COMM"), "新規作成");
  EXPECT_EQ(keys.Get("KEY1", "Key"), "78");
  EXPECT_EQ(keys.Get("KEY1", "CTRL"), "1");
  EXPECT_EQ(keys.Get("KEY23", "COMM"), "複数ファイルから検索");

  // The key file is read at the next start: a changed key shows in the menu.
  IniDocument changed = keys;
  // KEY6 is the sixth slot, which Keys() holds at index 5.
  changed.Set("KEY6", "Key", "71");  // "検索" on Ctrl+G
  Write(PadWindow::KeyFilePath(), changed.Serialize());
  auto next = NewPad();
  EXPECT_EQ(next->Keys()[5].key, 71);
  wchar_t caption[128] = {};
  // The menu caption shows the key after the item's text, so "Ctrl+G" appears once the file is
  // read again.
  GetMenuStringW(next->Menu(), next->MenuItemId("検索(&F)"), caption, 128, MF_BYCOMMAND);
  EXPECT_NE(std::wstring(caption).find(L"Ctrl+G"), std::wstring::npos);

  next->editor().InsertText("x");
  // "No" means close without saving; the result of PrepareClose is not checked here.
  prompter_.Then(PromptAnswer::No);
  next->PrepareClose();
  ASSERT_EQ(prompter_.asked().size(), 1u);
  EXPECT_EQ(prompter_.asked()[0].text, "編集内容が変更されています。保存しますか？");
}

TEST_F(PadWindowTest, GrepAsksWithTheFolderFieldStartsANewKarvoPadThatSearchesAndTagJumps) {
  CreateDirectoryW(win::Wide(Doc("sub")).c_str(), nullptr);
  // a.txt is in Shift-JIS with CR LF, sub\b.txt in EUC with LF, so the grep has to read both
  // encodings.
  Write(Doc("a.txt"), Utf8ToSjis("first\r\n漢字の行\r\n"));
  Write(Doc("sub\\b.txt"), SjisToEuc(Utf8ToSjis("漢字\n")));
  auto pad = NewPad();
  pad->Start({Doc("a.txt")});

  testing::DialogDriver driver;
  driver.Expect("ファイル内検索", [&](testing::OpenDialog& dialog) {
    // The folder field starts at the folder of the open file.
    EXPECT_EQ(dialog.Text(IDC_GREP_FOLDER), folder_.path()) << "the current file's folder";
    dialog.Type("漢字");
    // The sub-folder option is switched on, so sub\b.txt is searched too.
    dialog.Click(IDC_GREP_SUB);
    dialog.Click(IDOK);
  });
  driver.Run([&] { EXPECT_TRUE(pad->RunMenuItem("複数ファイルから検索(&G)")); });
  ASSERT_EQ(launches_.size(), 1u);
  // The grep runs in a new window started with no arguments, in the search folder.
  EXPECT_EQ(launches_[0].arguments, "");
  EXPECT_EQ(launches_[0].folder, folder_.path());
  {
    const auto store = EditorStore();
    const GrepSettings stored = LoadGrepSettings(*store);
    EXPECT_EQ(stored.start_folder, folder_.path());
    EXPECT_EQ(stored.texts, (std::vector<std::string>{"漢字"}));
    EXPECT_TRUE(stored.options.sub_folders);
  }

  // The new process reads the start folder at creation and runs the grep when it first shows.
  auto grep = NewPad();
  // This pad stands in for the launched process: with no file to open, it runs the stored grep.
  grep->Start({});
  ASSERT_EQ(grep->editor().LineCount(), 2u);
  EXPECT_EQ(SjisToUtf8(grep->editor().Lines().Get(0)), "a.txt(2) : 漢字の行");
  EXPECT_EQ(SjisToUtf8(grep->editor().Lines().Get(1)), "sub\\b.txt(1) : 漢字");
  EXPECT_FALSE(grep->editor().Modified());
  // Reading the start folder clears it, so the next window does not grep again.
  EXPECT_FALSE(LoadGrepSettings(*EditorStore()).start_folder) << "the start folder is used once";

  grep->editor().SetCaret(1, 0);
  ASSERT_TRUE(grep->TagJump());
  ASSERT_EQ(launches_.size(), 2u);
  EXPECT_EQ(launches_[1].arguments, "/j1 \"" + Doc("sub\\b.txt") + "\"");
  grep->editor().Lines().Add("no bracket here");
  grep->editor().SetCaret(2, 0);
  EXPECT_FALSE(grep->TagJump()) << "a line without \"(\" does nothing";
  EXPECT_EQ(launches_.size(), 2u);
}

TEST_F(PadWindowTest, TheSharedTypeDialogAddsATypeThatAFileOfItsExtensionOpensWith) {
  Write(Doc("notes.md"), "# title\r\n");
  auto pad = NewPad();
  // Three built-in types are at indexes 0 to 2.
  EXPECT_EQ(pad->TypeNames(), (std::vector<std::string>{"DEFAULT", "DELPHI", "HTML"}))
      << "the type file is made with the built-in types";
  testing::DialogDriver driver;
  driver.Expect("ファイルタイプ別設定", [](testing::OpenDialog& dialog) {
    SetFocus(dialog.Item(IDC_TYPES_NEW));
    dialog.Type("MD");
    // The name typed into the new-type field is added by the "<< 追加" button.
    dialog.Click("<< 追加");
    dialog.Click("ファイル別詳細設定");
    dialog.Click(IDOK);
  });
  // The detail dialog for the new type, where "md" is given as its extension.
  driver.Expect("表示設定", [](testing::OpenDialog& dialog) {
    SetFocus(dialog.Item(IDC_VIEW_EXTENSIONS));
    dialog.Type("md");
    dialog.Click(IDOK);
  });
  driver.Run([&] { EXPECT_TRUE(pad->RunMenuItem("ファイルタイプ別の設定(&C)")); });
  EXPECT_EQ(pad->TypeNames().back(), "MD");
  // In the file the types are numbered from 1, so the fourth type is TYPE4.
  EXPECT_NE(Bytes(PadWindow::TypeFilePath()).find("TYPE4=MD"), std::string::npos);
  EXPECT_NE(pad->MenuItemId("MD"), 0u) << "the type menu follows";
  ASSERT_TRUE(pad->OpenFile(Doc("notes.md")));
  // The same type in the list counts from 0, so "MD" is 3, and a ".md" file opens with it.
  EXPECT_EQ(pad->CurrentType(), 3u);
}

}  // namespace
}  // namespace karvo
