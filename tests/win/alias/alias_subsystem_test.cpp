// The alias language on the running program: command texts typed into the command line dialog (cd,
// mask, mark, copy, programs), alias files, variables and saved folders, the log lines, programs found
// without planting, names from the panes kept as one argument, the copy wait ending with the program,
// and Enter on the cursor entry (text file, program, archive, self-extracting archive answered through
// the real question box).
#include "karvo/alias/win/alias_subsystem.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <memory>

#include "karvo/alias/win/outside_programs.h"
#include "karvo/settings/karvo_settings.h"
#include "platform/app_locations.h"
#include "platform/text/codepage.h"
#include "platform/text/paths.h"
#include "platform/win/message_box_prompter.h"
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

void Write(const std::string& path, std::string_view bytes) {
  ASSERT_TRUE(SystemFileSystem().WriteFileAtomic(path, bytes)) << path;
}

std::string Read(const std::string& path) { return SystemFileSystem().ReadFile(path).value_or("(missing)"); }

bool Exists(const std::string& path) {
  return GetFileAttributesW(win::WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void MakeFolder(const std::string& path) { CreateDirectoryW(win::WidePath(path).c_str(), nullptr); }

class AliasSubsystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installation_.Settle();
    src_ = folder_.File("src");
    dst_ = folder_.File("dst");
    MakeFolder(src_);
    MakeFolder(dst_);
    for (const char* name : {"a.c", "b.C", "c.txt", "d.doc"}) Write(JoinPath(src_, name), name);
    MakeFolder(JoinPath(src_, "sub"));
    const std::string aliases = JoinPath(installation_.program().path(), "alias");
    MakeFolder(aliases);
    Write(JoinPath(aliases, "sel.als"), "0\r\ncd \"" + src_ + "\"\r\nallmark\r\n");
    Write(JoinPath(aliases, "broken.als"), "0\r\ncd \x81");
    Write(JoinPath(aliases, "empty.als"), "");
    Start(prompter_);
  }
  void TearDown() override { program_.reset(); }

  void Start(Prompter& prompter) {
    program_.reset();
    program_ = std::make_unique<testing::RunningProgram>(prompter, installation_.registry(),
                                                         std::vector<std::string>{folder_.path(), dst_});
    ASSERT_TRUE(program_->created());
    form_ = &program_->form();
  }
  AliasSubsystem& Aliases() { return program_->subsystems().Aliases(); }
  void Pump(int milliseconds = 100) { testing::PumpMessages(milliseconds, program_->Preview()); }

  // Types the text into the command line dialog (X) and presses Enter, as a user does.
  void Execute(const std::string& text) {
    testing::DialogDriver driver;
    driver.Expect("ファイルの実行", testing::TypeAndEnter(text));
    driver.Run([&] { EXPECT_TRUE(form_->InvokeCommand("コマンドライン実行（空）")); });
    Pump();
  }
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    for (size_t i = 0; i < form_->Log().LineCount(); ++i) lines.push_back(form_->Log().Line(i));
    return lines;
  }
  // The log lines from the last "[:コマンド:]" line on.
  std::vector<std::string> LastRun() {
    std::vector<std::string> lines = LogLines();
    size_t start = 0;
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind("[:コマンド:]", 0) == 0) start = i;
    return std::vector<std::string>(lines.begin() + static_cast<long>(start), lines.end());
  }
  std::vector<std::string> MarkedNames(const TKVFLIST& pane) {
    std::vector<std::string> names;
    for (int i = 0; i < pane.Count(); ++i)
      if (pane.Marked(i)) names.emplace_back(pane.Item(i).Name());
    return names;
  }
  std::vector<std::string> Names(const TKVFLIST& pane) {
    std::vector<std::string> names;
    for (int i = 0; i < pane.Count(); ++i) names.emplace_back(pane.Item(i).Name());
    return names;
  }
  bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 100 && !Exists(path); ++i) Pump(50);
    return Exists(path);
  }

  testing::TestInstallation installation_{"alias-test"};
  testing::TempFolder folder_;
  std::string src_;
  std::string dst_;
  testing::ScriptedPrompter prompter_;
  std::unique_ptr<testing::RunningProgram> program_;
  TKVFORM* form_ = nullptr;
};

TEST_F(AliasSubsystemTest, ATextChangesFolderMasksMarksCopiesAndRunsPrograms) {
  const std::string text = "cd \"" + src_ + "\";mask *.c/*.txt;mark *.c;copy MarkFiles %DSTFOLDA;cmd /c echo one> \"" +
                           dst_ + "\\one.txt\";cmd /c echo two> \"" + dst_ + "\\two.txt\"";
  Execute(text);
  TKVFLIST& pane = form_->ActiveList();
  EXPECT_EQ(pane.Directory(), src_);
  EXPECT_EQ(Names(pane), (std::vector<std::string>{"..", "sub", "a.c", "b.C", "c.txt"}));  // d.doc is masked out
  EXPECT_EQ(MarkedNames(pane), (std::vector<std::string>{"a.c", "b.C"}));                  // any letter case
  // The copy part returned only when its job had run.
  EXPECT_EQ(Read(JoinPath(dst_, "a.c")), "a.c");
  EXPECT_EQ(Read(JoinPath(dst_, "b.C")), "b.C");
  EXPECT_FALSE(Exists(JoinPath(dst_, "c.txt")));
  // The first program is started as a process, the last through the shell.
  EXPECT_TRUE(WaitForFile(JoinPath(dst_, "one.txt")));
  EXPECT_TRUE(WaitForFile(JoinPath(dst_, "two.txt")));

  const std::vector<std::string> lines = LastRun();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "[:コマンド:] " + text);
  EXPECT_EQ(lines[1], "[:展開:] cd \"" + src_ + "\" ");
  EXPECT_EQ(lines[2], "[:展開:] mask *.c/*.txt ");
  EXPECT_EQ(lines[3], "[:展開:] mark *.c ");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "[:展開:] copy MarkFiles " + dst_ + " "), lines.end());
  EXPECT_EQ(lines.back(), "Ready.");
  EXPECT_EQ(form_->Histories().commands[0], text);

  // "mark" flips: running it again leaves the .c files unmarked.
  Execute("mark *.c");
  EXPECT_TRUE(MarkedNames(pane).empty());
}

TEST_F(AliasSubsystemTest, AliasFilesRunFromTheCommandLineAndBrokenOnesRunNothing) {
  EXPECT_EQ(Aliases().AliasNames(), (std::vector<std::string>{"broken", "empty", "sel"}));
  Execute("sel");
  TKVFLIST& pane = form_->ActiveList();
  EXPECT_EQ(pane.Directory(), src_);
  EXPECT_EQ(MarkedNames(pane), (std::vector<std::string>{"sub", "a.c", "b.C", "c.txt", "d.doc"}));

  for (const char* name : {"broken", "empty", "clearmark;broken"}) {
    SCOPED_TRACE(name);
    Execute(name);
    const std::vector<std::string> lines = LastRun();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].rfind("//* ", 0), 0u);
    EXPECT_EQ(lines[2], "Ready.");
    EXPECT_EQ(MarkedNames(pane).size(), 5u);  // the clearmark before the broken alias did not run either
  }
  // Run from a menu, the launcher or a key: no dialog.
  Execute("clearmark");
  Aliases().RunAlias("sel");
  EXPECT_EQ(MarkedNames(pane).size(), 5u);
}

TEST_F(AliasSubsystemTest, SavedFoldersVariablesAndHiddenEcho) {
  TKVFLIST& left = form_->Pane(PaneSide::kLeft);
  Execute("backupfolda right;cd \"" + src_ + "\";restorefolda right");
  EXPECT_EQ(left.Directory(), folder_.path());  // "right" keeps and restores the LEFT pane
  Execute("HIDECOMMAND;cd %RFOLDAY");
  EXPECT_EQ(left.Directory(), dst_);
  for (const std::string& line : LastRun()) EXPECT_EQ(line.find("[:展開:]"), std::string::npos) << line;

  Execute("rightwindow;cd \"" + src_ + "\";mkdir \"new folder\";leftwindow");
  EXPECT_EQ(form_->ActiveSide(), PaneSide::kLeft);
  EXPECT_EQ(form_->Pane(PaneSide::kRight).Directory(), src_);
  EXPECT_TRUE(Exists(JoinPath(src_, "new folder")));  // the recorded form's quotes are no part of the name
  const std::vector<std::string> lines = LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "[:フォルダ作成:] " + src_ + "\\new folder[完了]"), lines.end());

  // "ren" renames the first match, or every match's extension.
  Execute("ren \"" + src_ + "\\c.txt\" c2.txt;ren \"" + src_ + "\\*.doc\" *.bak");
  EXPECT_TRUE(Exists(JoinPath(src_, "c2.txt")));
  EXPECT_TRUE(Exists(JoinPath(src_, "d.bak")));
  Execute("del \"" + src_ + "\\*.bak\"");
  EXPECT_FALSE(Exists(JoinPath(src_, "d.bak")));
}

TEST_F(AliasSubsystemTest, PackEditAndTheBuiltInEditor) {
  Execute("cd \"" + src_ + "\";mark *.c;pack \"" + dst_ + "\\c files.zip\"");
  ASSERT_TRUE(Exists(JoinPath(dst_, "c files.zip")));
  const std::vector<std::string> lines = LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "[:圧縮:] " + dst_ + "\\c files.zip"), lines.end());

  const std::string module = win::ModulePath();
  form_->Settings().set.edit = module.substr(0, module.rfind('\\')) + "\\karvo_probe.exe";  // ends at once
  form_->ActiveList().LocateName("c.txt", false);
  Execute("edit %ACTFOLDA\\c.txt");
  EXPECT_EQ(LastRun()[LastRun().size() - 2], "[:編集:] " + src_ + "\\c.txt");

  Execute("karvoedit \"" + src_ + "\\c.txt\"");
  EXPECT_TRUE(form_->EditorPanelVisible());
}

TEST_F(AliasSubsystemTest, UnknownWordsAndMissingArgumentsEndAsFileNotFound) {
  for (const char* text : {"cd", "nosuchprogram_xyz a", "copy -over a"}) {
    SCOPED_TRACE(text);
    const size_t asked = prompter_.asked().size();
    Execute(text);
    const std::vector<std::string> lines = LastRun();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "//* ファイルが見つかりません。 *//"), lines.end());
    ASSERT_EQ(prompter_.asked().size(), asked + 1);
    EXPECT_EQ(prompter_.asked().back().text, "ファイルが見つかりません。");
  }
  Execute("cd \"" + folder_.File("missing\\deeper") + "\";allmark");
  EXPECT_EQ(prompter_.asked().back().text, "指定したパスが見つかりません。");
  EXPECT_FALSE(MarkedNames(form_->ActiveList()).empty());  // the following part still ran
  Execute("clearmark;copy MarkFiles \"" + dst_ + "\"");
  EXPECT_EQ(LastRun()[LastRun().size() - 2], "//* マークされていません。 *//");
}

TEST_F(AliasSubsystemTest, ProgramsAreNotTakenFromTheCurrentFolderAndPaneNamesStayOneArgument) {
  // A "cmd.exe" planted in the pane's folder is not the command processor.
  const std::string planted = folder_.File("plant");
  MakeFolder(planted);
  const std::string probe = win::ModulePath();
  CopyFileW(win::WidePath(probe).c_str(), win::WidePath(JoinPath(planted, "cmd.exe")).c_str(), FALSE);
  CopyFileW(win::WidePath(probe).c_str(), win::WidePath(JoinPath(planted, "zzplanted.exe")).c_str(), FALSE);
  Write(JoinPath(planted, "notes.txt"), "x");
  SetCurrentDirectoryW(win::WidePath(planted).c_str());
  const std::optional<std::string> cmd = ResolveProgram("cmd");
  ASSERT_TRUE(cmd);
  EXPECT_NE(cmd->find("system32"), std::string::npos) << *cmd;
  EXPECT_EQ(ResolveProgram("zzplanted"), std::nullopt);
  EXPECT_EQ(ResolveProgram("zzplanted.exe"), std::nullopt);
  EXPECT_EQ(ResolveProgram(".\\zzplanted.exe"), JoinPath(planted, "zzplanted.exe"));  // written as a path
  EXPECT_EQ(ResolveProgram("\"" + planted + "\\zzplanted.exe\""), JoinPath(planted, "zzplanted.exe"));
  SetCurrentDirectoryW(win::WidePath(folder_.path()).c_str());

  // "%1" is the cursor entry, quoted, so that blanks and ";" stay inside one argument.
  const std::string odd = "a b;c.txt";
  Write(JoinPath(src_, odd), "odd");
  Write(JoinPath(dst_, "arg.bat"), "@echo %*> \"" + dst_ + "\\arg.txt\"\r\n");
  Execute("cd \"" + src_ + "\"");
  form_->ActiveList().LocateName(odd, false);
  Execute("\"" + dst_ + "\\arg.bat\" %1");
  ASSERT_TRUE(WaitForFile(JoinPath(dst_, "arg.txt")));
  // The command processor writes the line and its end in two writes: wait for the whole line.
  for (int i = 0; i < 100 && !Read(JoinPath(dst_, "arg.txt")).ends_with("\r\n"); ++i) Pump(50);
  EXPECT_EQ(Read(JoinPath(dst_, "arg.txt")), Quoted(JoinPath(src_, odd)) + "\r\n");
}

TEST_F(AliasSubsystemTest, ARecordedCopyGivesItsAliasLinesWhichPlayBack) {
  Execute("cd \"" + src_ + "\"");
  Aliases().StartRecording();
  Execute("mark *.c;copy MarkFiles %DSTFOLDA");
  const std::vector<std::string> recorded = Aliases().StopRecording();
  const std::string copy_line = "copy  \"MarkFiles\" \"" + dst_ + "\"";
  EXPECT_EQ(recorded, (std::vector<std::string>{"mark \"a.c\"", "mark \"b.C\"", copy_line}));
  const std::vector<std::string> lines = LogLines();
  for (const std::string& echo : std::vector<std::string>{"[:ALIAS:] ... mark \"a.c\"", "[:ALIAS:] ... mark \"b.C\"",
                                                          "[:ALIAS:] ... copy  \"MarkFiles\" \"" + dst_ + "\\\""})
    EXPECT_NE(std::find(lines.begin(), lines.end(), echo), lines.end()) << echo;

  // The recorded lines, stored as an alias, do the same again.
  for (const char* name : {"a.c", "b.C"}) DeleteFileW(win::WidePath(JoinPath(dst_, name)).c_str());
  std::string file = "0\r\nclearmark\r\n";
  for (const std::string& line : recorded) file += line + "\r\n";
  Write(JoinPath(JoinPath(installation_.program().path(), "alias"), "again.als"), file);
  Aliases().LoadAliases();
  Execute("again");
  EXPECT_EQ(Read(JoinPath(dst_, "a.c")), "a.c");
  EXPECT_EQ(Read(JoinPath(dst_, "b.C")), "b.C");
  EXPECT_FALSE(Aliases().Recording());
}

TEST_F(AliasSubsystemTest, ACopyWaitEndsWhenTheProgramCloses) {
  Write(JoinPath(src_, "big.bin"), std::string(1 << 20, 'x'));
  Execute("cd \"" + src_ + "\"");
  PostQuitMessage(0);
  Aliases().ExecuteText("copy big.bin \"" + dst_ + "\";mkdir after");
  EXPECT_FALSE(Exists(JoinPath(src_, "after")));  // the execution ended with the wait
  MSG message;
  EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));  // the quit is kept for the loop
}

class OpenCursorItemTest : public AliasSubsystemTest {
 protected:
  void SetUp() override {
    AliasSubsystemTest::SetUp();
    // A program that ends at once, marked as a self-extracting archive in its header's unused bytes.
    const std::string module = win::ModulePath();
    std::string sfx = Read(module.substr(0, module.rfind('\\')) + "\\karvo_probe.exe");
    ASSERT_GT(sfx.size(), 64u);
    sfx.replace(40, 5, "s SFX");
    Write(JoinPath(src_, "setup.exe"), sfx);
    Write(JoinPath(src_, "readme.txt"), "hello\r\n");
    // Extensions nothing is associated with: the shell opens nothing, and the test starts no program.
    Write(JoinPath(src_, "manual.zzq"), "help");
    Write(JoinPath(src_, "paper.zzp"), "paper");
    Write(JoinPath(src_, "beep.wav"), "RIFF");
    Write(JoinPath(src_, "tool.zip"), "PK\x05\x06" + std::string(18, '\0'));
    prompter_box_.SetOwner(nullptr);
    Start(prompter_box_);
    form_->Settings().first_show.start_flag |= 2;  // the viewer's first-time hint was shown before
    form_->ActiveList().SetDirectory(src_);
    form_->ActiveList().LoadDirectory();
    SetForegroundWindow(form_->hwnd());
    SetFocus(form_->ListWindow(form_->ActiveList()).hwnd());
  }
  void PressEnterOn(std::string_view name) {
    form_->ActiveList().LocateName(name, false);
    testing::PressKey(VK_RETURN, false, false, form_->ListWindow(form_->ActiveList()).hwnd(), program_->Preview());
    Pump();
  }

  void DoubleClickOn(std::string_view name) {
    ASSERT_TRUE(testing::DoubleClickEntry(*form_, form_->ActiveList(), name, program_->Preview()));
  }

  win::MessageBoxPrompter prompter_box_;
};

TEST_F(OpenCursorItemTest, ADoubleClickOpensAsEnterDoes) {
  DoubleClickOn("readme.txt");
  EXPECT_EQ(form_->ActiveList().CursorItem()->Name(), "readme.txt");
  EXPECT_TRUE(form_->EditorPanelVisible());
  form_->ShowFilerView();
  Pump();
  // With "Mouseexe" the association opens documents, even in viewer mode.
  form_->Settings().key_info.double_click_runs = true;
  DoubleClickOn("paper.zzp");
  EXPECT_FALSE(form_->EditorPanelVisible());
  // A folder is entered by the pane.
  DoubleClickOn("sub");
  Pump(300);
  EXPECT_EQ(form_->ActiveList().Directory(), JoinPath(src_, "sub"));
}

TEST_F(OpenCursorItemTest, EnterViewsTextRunsProgramsAndAsksAboutSelfExtractingArchives) {
  // A text file goes to the built-in viewer.
  PressEnterOn("readme.txt");
  EXPECT_TRUE(form_->EditorPanelVisible());
  form_->ShowFilerView();
  Pump();

  // The self-extracting archive asks; Cancel does nothing, Yes runs it directly.
  testing::DialogDriver cancel;
  std::string asked;
  cancel.Expect("KARVO", [&](testing::OpenDialog& box) {
    asked = box.Text(0xFFFF);
    box.Click(IDCANCEL);
  });
  cancel.Run([&] { PressEnterOn("setup.exe"); });
  EXPECT_EQ(asked, "自己解凍書庫です。実行しますか？　［いいえ：直視］");
  EXPECT_FALSE(form_->EditorPanelVisible());
  EXPECT_NE(LogLines().back(), "[:コマンド:] : " + src_ + "\\setup.exe");

  testing::DialogDriver yes;
  yes.Expect("KARVO", [](testing::OpenDialog& box) { box.Click(IDYES); });
  yes.Run([&] { PressEnterOn("setup.exe"); });
  const std::vector<std::string> lines = LogLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "[:コマンド:] : " + src_ + "\\setup.exe");
  EXPECT_EQ(lines.back(), "Ready.");

  // No lists the archive in the pane: this program holds none, which the pane says, and stays as it was.
  testing::DialogDriver no;
  no.Expect("KARVO", [](testing::OpenDialog& box) { box.Click(IDNO); });
  std::string said;
  no.Expect("KARVO", [&](testing::OpenDialog& box) {
    said = box.Text(0xFFFF);
    box.Click(IDOK);
  });
  no.Run([&] { PressEnterOn("setup.exe"); });
  EXPECT_FALSE(said.empty());
  EXPECT_EQ(form_->ActiveList().Directory(), src_);
  EXPECT_FALSE(form_->ActiveList().ArcMode);
  EXPECT_EQ(no.answered().size(), 2u);
}

TEST_F(OpenCursorItemTest, TheSettingsChooseBetweenViewerShellAndDirectRun) {
  KarvoSettings& settings = form_->Settings();
  settings.info.kanren = "hlp;zzq";
  // The association list opens manual.zzq through the shell even in viewer mode: no viewer, no log.
  const size_t before = LogLines().size();
  PressEnterOn("manual.zzq");
  EXPECT_FALSE(form_->EditorPanelVisible());
  EXPECT_EQ(LogLines().size(), before);
  // A sound plays (without a sound device, nothing): no viewer.
  PressEnterOn("beep.wav");
  EXPECT_FALSE(form_->EditorPanelVisible());
  // An archive is listed in the pane (this one is empty): no viewer either; Esc leaves it.
  form_->ActiveList().LocateName("tool.zip", false);
  EXPECT_EQ(Aliases().OpenCursorItem(), 1);
  EXPECT_TRUE(form_->ActiveList().ArcMode);
  EXPECT_EQ(form_->ActiveList().Count(), 1);
  EXPECT_FALSE(form_->EditorPanelVisible());
  EXPECT_TRUE(form_->LeaveArchive());
  // A view list without the extension sends the file to the shell; one with it views it.
  settings.info.view_mode = "txt;doc";
  PressEnterOn("paper.zzp");
  EXPECT_FALSE(form_->EditorPanelVisible());
  PressEnterOn("readme.txt");
  EXPECT_TRUE(form_->EditorPanelVisible());
  form_->ShowFilerView();
  Pump();
  // Viewer mode off: run directly, with its log lines.
  settings.info.view_mode.clear();
  settings.key_info.enter_starts_viewer = false;
  PressEnterOn("paper.zzp");
  EXPECT_FALSE(form_->EditorPanelVisible());
  const std::vector<std::string> lines = LogLines();
  EXPECT_EQ(lines[lines.size() - 2], "[:コマンド:] : " + src_ + "\\paper.zzp");
  // A folder is not opened here: the pane enters it.
  PressEnterOn("sub");
  EXPECT_EQ(form_->ActiveList().Directory(), JoinPath(src_, "sub"));
}

}  // namespace
}  // namespace karvo
