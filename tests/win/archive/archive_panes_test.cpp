// Archives in the panes of the running program, on archives made by Debian's tools (ZIP with UTF-8 and
// Shift-JIS names, LZH, TGZ, CAB, stored as paths without folder records): entering with Enter, the
// inner folders, ".." back out with the cursor put back, copying a folder tree out, copying in, moving
// between two archive panes, deleting inside; the compress and extract commands through their dialogs,
// into each of our types and back to identical bytes; a damaged entry that leaves nothing behind.
#include "karvo/archive/win/archive_panes.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "karvo/panes/kvflist.h"
#include "platform/app_locations.h"
#include "platform/directory.h"
#include "platform/file_system.h"
#include "platform/text/paths.h"
#include "platform/win/process_setup.h"
#include "platform/win/wide.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/win/dialog_driver.h"
#include "tests/support/win/message_pump.h"
#include "tests/support/win/running_program.h"
#include "tests/support/win/temp_folder.h"
#include "tests/support/win/test_installation.h"

namespace karvo {
namespace {

std::string Fixture(std::string_view name) {
  return JoinPath(JoinPath(ParentPath(win::ModulePath()), "archive_fixtures\\pane"), name);
}
std::string Read(const std::string& path) { return SystemFileSystem().ReadFile(path).value_or("(missing)"); }
bool Exists(const std::string& path) {
  return GetFileAttributesW(win::WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}
void MakeFolder(const std::string& path) { CreateDirectoryW(win::WidePath(path).c_str(), nullptr); }
void CopyInto(const std::string& from, const std::string& to) {
  ASSERT_TRUE(CopyFileW(win::WidePath(from).c_str(), win::WidePath(to).c_str(), FALSE)) << from;
}
std::string Numbers() {
  std::string text;
  for (int i = 1; i <= 5000; ++i) text += std::to_string(i) + "\n";
  return text;
}
const std::string kJapanese = "日本語";

// The names a folder holds (files and folders), sorted.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW data{};
  HANDLE find = FindFirstFileW(win::WidePath(JoinPath(folder, "*")).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = win::Utf8(data.cFileName);
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

class ArchivePanesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installation_.Settle();
    ASSERT_TRUE(installation_.InstallDefaultKeys());
    installation_.registry().Write("INFO", "StartFlag", "3");  // the viewer's first-time hint was shown
    work_ = folder_.File("work");
    dst_ = folder_.File("dst");
    MakeFolder(work_);
    MakeFolder(dst_);
    for (const char* name : {"pane.zip", "sjis.zip", "pane.lzh", "pane.tgz", "pane.cab"})
      CopyInto(Fixture(name), JoinPath(work_, name));
    program_ = std::make_unique<testing::RunningProgram>(prompter_, installation_.registry(),
                                                         std::vector<std::string>{work_, dst_});
    ASSERT_TRUE(program_->created());
    form_ = &program_->form();
  }
  void TearDown() override { program_.reset(); }

  TKVFLIST& Left() { return form_->Pane(PaneSide::kLeft); }
  TKVFLIST& Right() { return form_->Pane(PaneSide::kRight); }
  void Pump(int milliseconds = 50) { testing::PumpMessages(milliseconds, program_->Preview()); }
  void Press(UINT key, TKVFLIST& pane) {
    testing::PressKey(key, false, false, form_->ListWindow(pane).hwnd(), program_->Preview());
  }
  void EnterOn(TKVFLIST& pane, std::string_view name) {
    pane.LocateName(name, false);
    ASSERT_EQ(pane.CursorItem()->Name(), name);
    Press(VK_RETURN, pane);
  }
  std::vector<std::string> Names(const TKVFLIST& pane) {
    std::vector<std::string> names;
    for (int i = 0; i < pane.Count(); ++i) names.emplace_back(pane.Item(i).Name());
    return names;
  }
  std::string Cursor(const TKVFLIST& pane) { return std::string(pane.CursorItem()->Name()); }
  std::string Temp(std::string_view side) { return JoinPath(installation_.program().path(), side); }
  void Mark(TKVFLIST& pane, std::string_view name) {
    pane.LocateName(name, false);
    pane.SetMark(pane.Cursor, true);
  }
  // Runs a command that asks for its destination, answered with Enter (the first choice).
  void RunWithEnter(std::string_view command, std::string caption) {
    testing::DialogDriver driver;
    driver.Expect(std::move(caption), [](testing::OpenDialog& dialog) { dialog.Press(VK_RETURN); });
    driver.Run([&] { EXPECT_TRUE(form_->InvokeCommand(command)); });
    Pump();
  }

  testing::TestInstallation installation_{"archive-panes-test"};
  testing::TempFolder folder_;
  testing::ScriptedPrompter prompter_;
  std::unique_ptr<testing::RunningProgram> program_;
  TKVFORM* form_ = nullptr;
  std::string work_;
  std::string dst_;
};

TEST_F(ArchivePanesTest, EnterWalkAndLeaveEachFormatWithFoldersImpliedByPaths) {
  for (const char* archive : {"pane.zip", "sjis.zip", "pane.lzh", "pane.tgz", "pane.cab"}) {
    SCOPED_TRACE(archive);
    TKVFLIST& pane = Left();
    EnterOn(pane, archive);
    ASSERT_TRUE(pane.ArcMode);
    EXPECT_EQ(pane.ArcDepth, 1);
    EXPECT_EQ(Names(pane), (std::vector<std::string>{"..", "dir", kJapanese, "a.txt"}));
    EXPECT_EQ(pane.Item(3).Size, 7u);

    EnterOn(pane, "dir");
    EXPECT_EQ(pane.ArcPath, "dir");
    EXPECT_EQ(Names(pane), (std::vector<std::string>{"..", "deep", "b.txt"}));
    EXPECT_TRUE(Exists(JoinPath(Temp("TempL"), "dir")));
    EnterOn(pane, "deep");
    EXPECT_EQ(pane.ArcPathBS, "dir\\deep");
    EXPECT_EQ(Names(pane), (std::vector<std::string>{"..", "c.txt"}));

    // ".." goes back one level with the cursor on the folder it came from, then out of the archive.
    EnterOn(pane, "..");
    EXPECT_EQ(Cursor(pane), "deep");
    EnterOn(pane, "..");
    EXPECT_EQ(pane.ArcDepth, 1);
    EXPECT_EQ(Cursor(pane), "dir");
    EnterOn(pane, kJapanese);
    EXPECT_EQ(Names(pane), (std::vector<std::string>{"..", kJapanese + ".txt"}));
    EnterOn(pane, "..");
    EnterOn(pane, "..");
    EXPECT_FALSE(pane.ArcMode);
    EXPECT_EQ(pane.ArcDepth, 0);
    EXPECT_EQ(Cursor(pane), archive);
    EXPECT_TRUE(FolderNames(Temp("TempL")).empty());
  }
}

// The mouse walks an archive as Enter does: a double click on an inner folder enters it, on ".." goes
// back with the cursor on the folder it came from.
TEST_F(ArchivePanesTest, ADoubleClickWalksTheArchiveAsEnterDoes) {
  TKVFLIST& pane = Left();
  EnterOn(pane, "pane.zip");
  ASSERT_TRUE(pane.ArcMode);
  ASSERT_TRUE(testing::DoubleClickEntry(*form_, pane, "dir", program_->Preview()));
  EXPECT_EQ(pane.ArcPath, "dir");
  EXPECT_EQ(Names(pane), (std::vector<std::string>{"..", "deep", "b.txt"}));
  ASSERT_TRUE(testing::DoubleClickEntry(*form_, pane, "..", program_->Preview()));
  EXPECT_EQ(pane.ArcDepth, 1);
  EXPECT_EQ(Cursor(pane), "dir");
}

TEST_F(ArchivePanesTest, EscLeavesAndViewingAnEntryExtractsIt) {
  TKVFLIST& pane = Left();
  EnterOn(pane, "pane.lzh");
  EnterOn(pane, "dir");
  const std::optional<std::string> folder = program_->subsystems().Archives().ExtractCursorEntry(pane);
  EXPECT_FALSE(folder);  // the cursor is on ".."
  pane.LocateName("b.txt", false);
  const std::optional<std::string> extracted = program_->subsystems().Archives().ExtractCursorEntry(pane);
  ASSERT_TRUE(extracted);
  EXPECT_TRUE(Read(JoinPath(*extracted, "b.txt")) == Numbers());
  Press(VK_ESCAPE, pane);
  EXPECT_FALSE(pane.ArcMode);
  EXPECT_EQ(Cursor(pane), "pane.lzh");
  EXPECT_TRUE(FolderNames(Temp("TempL")).empty());
}

// V on a member views its copy in the pane's temporary folder; leaving the viewer keeps the pane inside.
TEST_F(ArchivePanesTest, TheViewKeyShowsAMemberFromTheTemporaryFolder) {
  TKVFLIST& pane = Left();
  EnterOn(pane, "pane.zip");
  EnterOn(pane, "dir");
  pane.LocateName("b.txt", false);
  Press('V', pane);
  TextFace& face = program_->subsystems().Text();
  ASSERT_TRUE(form_->EditorPanelVisible());
  EXPECT_EQ(face.editor().Lines().Get(0), "1");
  EXPECT_EQ(face.editor().Lines().Get(4999), "5000");
  EXPECT_TRUE(Read(JoinPath(Temp("TempL\\dir"), "b.txt")) == Numbers());
  EXPECT_TRUE(face.ReturnToFiler());
  Pump();
  EXPECT_TRUE(pane.ArcMode);
  EXPECT_EQ(Cursor(pane), "b.txt");
}

TEST_F(ArchivePanesTest, CopyAFolderTreeOutThroughTheDialog) {
  for (const char* archive : {"pane.zip", "pane.tgz", "pane.cab"}) {
    SCOPED_TRACE(archive);
    const std::string out = JoinPath(dst_, std::string("out-") + archive);
    MakeFolder(out);
    Right().SetDirectory(out);
    Right().LoadDirectory();
    TKVFLIST& pane = Left();
    EnterOn(pane, archive);
    pane.LocateName("dir", false);
    RunWithEnter("ファイルのコピー", "ファイルのコピー");
    EXPECT_TRUE(Read(JoinPath(out, "dir\\b.txt")) == Numbers());
    for (const Prompt& prompt : prompter_.asked()) ADD_FAILURE() << prompt.text;
    EXPECT_EQ(Read(JoinPath(out, "dir\\deep\\c.txt")), "deep\r\n");
    EXPECT_EQ(FolderNames(out), (std::vector<std::string>{"dir"}));
    EXPECT_EQ(FolderNames(Temp("TempL")), std::vector<std::string>{});
    EXPECT_EQ(Names(Right()), (std::vector<std::string>{"..", "dir"}));
    Press(VK_ESCAPE, pane);
  }
}

TEST_F(ArchivePanesTest, CopyInMoveBetweenTwoArchivePanesAndDeleteInside) {
  // A folder into an inner folder of a ZIP.
  const std::string source = JoinPath(dst_, "new");
  MakeFolder(source);
  ASSERT_TRUE(SystemFileSystem().WriteFileAtomic(JoinPath(source, "n.txt"), "new\r\n"));
  EnterOn(Left(), "pane.zip");
  EnterOn(Left(), "dir");
  form_->ActivatePane(PaneSide::kRight);
  Right().RefreshKeepMarks();
  Right().LocateName("new", false);
  RunWithEnter("ファイルのコピー", "ファイルのコピー");
  EXPECT_EQ(Names(Left()), (std::vector<std::string>{"..", "deep", "new", "b.txt"}));
  EXPECT_TRUE(Exists(source));

  // Move "new" from the ZIP into the top of an LZH listed in the right pane.
  Right().SetDirectory(work_);
  Right().LoadDirectory();
  EnterOn(Right(), "pane.lzh");
  form_->ActivatePane(PaneSide::kLeft);
  Left().LocateName("new", false);
  RunWithEnter("ファイルの移動", "ファイルの移動");
  EXPECT_EQ(Names(Left()), (std::vector<std::string>{"..", "deep", "b.txt"}));
  EXPECT_EQ(Names(Right()), (std::vector<std::string>{"..", "dir", "new", kJapanese, "a.txt"}));
  EXPECT_EQ(FolderNames(Temp("TempL\\dir")), std::vector<std::string>{});
  EXPECT_EQ(FolderNames(Temp("TempR")), std::vector<std::string>{});
  form_->ActivatePane(PaneSide::kRight);
  EnterOn(Right(), "new");
  EXPECT_EQ(Names(Right()), (std::vector<std::string>{"..", "n.txt"}));

  // Delete inside the LZH, after the question.
  Right().LocateName("n.txt", false);
  prompter_.Then(PromptAnswer::Ok);
  EXPECT_TRUE(form_->InvokeCommand("ファイルの削除"));
  ASSERT_FALSE(prompter_.asked().empty());
  EXPECT_EQ(prompter_.asked().back().text, "ファイルを削除します。よろしいですか？");
  EXPECT_EQ(Names(Right()), (std::vector<std::string>{".."}));

  // A TGZ cannot take more entries without losing the others: refused, the archive unchanged.
  Press(VK_ESCAPE, Right());
  const std::string before = Read(JoinPath(work_, "pane.tgz"));
  EnterOn(Right(), "pane.tgz");
  form_->ActivatePane(PaneSide::kLeft);
  Left().LocateName("b.txt", false);
  prompter_.Then(PromptAnswer::Ok);
  RunWithEnter("ファイルのコピー", "ファイルのコピー");
  EXPECT_EQ(prompter_.asked().back().text, "この形式の書庫にはファイルを追加できません。");
  EXPECT_EQ(Read(JoinPath(work_, "pane.tgz")), before);
}

TEST_F(ArchivePanesTest, CompressIntoEachTypeAndExtractBackToTheSameBytes) {
  const std::string source = JoinPath(dst_, "src");
  MakeFolder(source);
  MakeFolder(JoinPath(source, "sub"));
  ASSERT_TRUE(SystemFileSystem().WriteFileAtomic(JoinPath(source, "one.txt"), "one\r\n"));
  ASSERT_TRUE(SystemFileSystem().WriteFileAtomic(JoinPath(source, "sub\\" + kJapanese + ".txt"), Numbers()));
  Left().SetDirectory(source);
  Left().LoadDirectory();
  struct Row {
    int type_button;
    const char* typed;
    const char* made;
  };
  for (const Row& row :
       {Row{0, "lzhfile", "lzhfile.LZH"}, Row{1, "zipfile", "zipfile.ZIP"}, Row{3, "cabfile", "cabfile.CAB"},
        Row{4, "tarfile", "tarfile.TAR"}, Row{1, "kept.lzh", "kept.lzh"}}) {
    SCOPED_TRACE(row.made);
    form_->ActivatePane(PaneSide::kLeft);
    Mark(Left(), "one.txt");
    Mark(Left(), "sub");
    testing::DialogDriver driver;
    driver.Expect("ファイルの圧縮", [](testing::OpenDialog& dialog) { dialog.Press(VK_RETURN); });
    driver.Expect("ファイルの圧縮", [&](testing::OpenDialog& dialog) {
      dialog.Type(row.typed);
      dialog.Click(4824 + row.type_button);
      dialog.Click(IDOK);
    });
    driver.Run([&] { EXPECT_TRUE(form_->InvokeCommand("ファイル圧縮")); });
    const std::string made = JoinPath(dst_, row.made);
    ASSERT_TRUE(Exists(made));

    // Extract it from the right pane into a fresh folder typed as the destination.
    const std::string out = JoinPath(dst_, std::string("out-") + row.made);
    MakeFolder(out);
    form_->ActivatePane(PaneSide::kRight);
    Right().RefreshKeepMarks();
    Right().LocateName(row.made, false);
    testing::DialogDriver extract;
    extract.Expect("ファイルの展開", [](testing::OpenDialog& dialog) {
      dialog.Press(VK_DOWN);
      dialog.Press(VK_DOWN);
      dialog.Press(VK_RETURN);
    });
    extract.Expect("解凍先", testing::TypeAndEnter(out));
    extract.Run([&] { EXPECT_TRUE(form_->InvokeCommand("ファイル解凍")); });
    EXPECT_EQ(Read(JoinPath(out, "one.txt")), "one\r\n");
    EXPECT_TRUE(Read(JoinPath(out, "sub\\" + kJapanese + ".txt")) == Numbers());
  }
}

TEST_F(ArchivePanesTest, TheSelfExtractingCommandWorksOnAnLzhOnly) {
  // On a ZIP the dialog is answered and nothing is made.
  Left().LocateName("pane.zip", false);
  testing::DialogDriver on_zip;
  on_zip.Expect("自己解凍書庫の作成", [](testing::OpenDialog& dialog) { dialog.Press(VK_RETURN); });
  on_zip.Run([&] { EXPECT_TRUE(form_->InvokeCommand("自己解凍書庫の作成")); });
  EXPECT_FALSE(Exists(JoinPath(work_, "pane.exe")));

  // On the LZH, "Windows95/NT用 WinSFX32(&N)" as chosen: an ".exe" that lists as the LZH does.
  Left().LocateName("pane.lzh", false);
  testing::DialogDriver on_lzh;
  on_lzh.Expect("自己解凍書庫の作成", [](testing::OpenDialog& dialog) { dialog.Click(IDOK); });
  on_lzh.Run([&] { EXPECT_TRUE(form_->InvokeCommand("自己解凍書庫の作成")); });
  ASSERT_TRUE(Exists(JoinPath(work_, "pane.exe")));
  ASSERT_TRUE(program_->subsystems().Archives().Enter(Left(), "pane.exe"));
  EXPECT_EQ(Names(Left()), (std::vector<std::string>{"..", "dir", kJapanese, "a.txt"}));
}

TEST_F(ArchivePanesTest, ADamagedEntryLeavesNothingAtTheDestinationAndIsNamed) {
  // pane.zip with the stored data of dir/b.txt changed: its check fails while it is extracted.
  std::string bytes = Read(JoinPath(work_, "pane.zip"));
  const size_t at = bytes.find("dir/b.txt");
  ASSERT_NE(at, std::string::npos);
  bytes[at + 9 + 200] = static_cast<char>(bytes[at + 9 + 200] ^ 0x55);
  ASSERT_TRUE(SystemFileSystem().WriteFileAtomic(JoinPath(work_, "damaged.zip"), bytes));
  Left().RefreshKeepMarks();
  EnterOn(Left(), "damaged.zip");
  Left().LocateName("dir", false);
  prompter_.Then(PromptAnswer::Ok);
  RunWithEnter("ファイルのコピー", "ファイルのコピー");
  EXPECT_TRUE(FolderNames(dst_).empty()) << FolderNames(dst_).front();
  EXPECT_TRUE(FolderNames(Temp("TempL")).empty());
  ASSERT_FALSE(prompter_.asked().empty());
  EXPECT_EQ(prompter_.asked().back().text, "dir/b.txt の展開に失敗しました。");
}

}  // namespace
}  // namespace karvo
