// The alias launcher on the running program: the groups of "lanch.dat" as tabs with the kind pictures and
// a program's icon, a broken "lanch.dat", registration and editing through the real dialogs, a program
// dropped on the launcher, an alias started from the launcher with the keys (also the second Enter key),
// a recording registered midway and played back, and the launcher's menu bar with the main menu's items
// and the settings dialog that recolours the list.
#include "karvo/alias/win/alias_launcher.h"

#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <shellapi.h>
#include <shlobj.h>

#include <memory>

#include "karvo/alias/win/alias_dialogs_ids.h"
#include "karvo/settings/settings_dialog_ids.h"
#include "platform/app_locations.h"
#include "platform/text/codepage.h"
#include "platform/text/paths.h"
#include "platform/win/wide.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/win/dialog_driver.h"
#include "tests/support/win/message_pump.h"
#include "tests/support/win/running_program.h"
#include "tests/support/win/temp_folder.h"
#include "tests/support/win/test_installation.h"

namespace karvo {
namespace {

using Lines = std::vector<std::string>;

// ASSERT_TRUE inside a helper returns only from this helper, so a failed write marks the test
// failed but the calling test goes on.
void Write(const std::string& path, std::string_view bytes) {
  ASSERT_TRUE(SystemFileSystem().WriteFileAtomic(path, bytes)) << path;
}

// A missing file reads as "(missing)", so it fails any comparison with expected content, including
// an expected empty file.
std::string Read(const std::string& path) { return SystemFileSystem().ReadFile(path).value_or("(missing)"); }

// True for a file or a folder, since any attributes count.
bool Exists(const std::string& path) {
  return GetFileAttributesW(win::WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The test executable itself serves as "a program": it has an icon and a path that exists. Alias
// files store this path quoted.
std::string ThisProgram() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return win::Utf8(path);
}

// What the shell hands a window that accepts files: a DROPFILES block with the wide paths.
HDROP MakeDrop(const std::vector<std::string>& paths) {
  // Builds the double-null-terminated list the DROPFILES format needs: each path ends with its own
  // L'\0', and one more ends the list. For example, {"C:\x"} becomes "C:\x\0\0".
  std::wstring list;
  for (const std::string& path : paths) list += win::Wide(path) + L'\0';
  list += L'\0';
  // The size covers the header plus every character of the list, both terminators included. GHND
  // zero-fills the block, so the drop point and fNC stay zero.
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  // pFiles is the offset of the path list from the start of the block, here directly after the
  // header. fWide tells the reader the paths are UTF-16.
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

// Each test gets a fresh installation and a work folder holding "sub", "a.txt" and "b.txt", and
// both panes open on that folder. Three aliases are installed, and the launcher file puts "tools"
// in the root group and "ftpup" and "mail" under the header "Net".
class AliasLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installation_.Settle();
    ASSERT_TRUE(installation_.InstallDefaultKeys());
    work_ = folder_.File("work");
    CreateDirectoryW(win::WidePath(work_).c_str(), nullptr);
    CreateDirectoryW(win::WidePath(JoinPath(work_, "sub")).c_str(), nullptr);
    for (const char* name : {"a.txt", "b.txt"}) Write(JoinPath(work_, name), name);
    aliases_ = JoinPath(installation_.program().path(), "alias");
    CreateDirectoryW(win::WidePath(aliases_).c_str(), nullptr);
    // An alias file's first line is its kind digit and the rest is its command text. The tests
    // expect the kind digit to be the entry's picture index for kinds 0 and 6.
    Write(Alias("tools"), "0\r\nallmark\r\n");
    Write(Alias("ftpup"), "6\r\ncd \"" + work_ + "\\sub\"\r\n");
    Write(Alias("mail"), "9\r\n\"" + ThisProgram() + "\"\r\n");
    // Each launcher line is a name followed by one character: a kind digit for an alias, or 'A'
    // for a group header. Entries before the first header fall into the root tab.
    Write(LauncherFile(), "tools0\r\nNetA\r\nftpup6\r\nmail9\r\n");
  }
  // Ends the running program before the temporary folders and the installation it uses are torn
  // down.
  void TearDown() override { program_.reset(); }

  // Both panes start on the work folder. `adjust` lets a test change the form's options, such as
  // its dialog choosers, before the form is created.
  void Start(const std::function<void(MainFormOptions&)>& adjust = {}) {
    program_ = std::make_unique<testing::RunningProgram>(prompter_, installation_.registry(),
                                                         std::vector<std::string>{work_, work_}, adjust);
    ASSERT_TRUE(program_->created());
    form_ = &program_->form();
  }
  std::string Alias(const std::string& name) { return JoinPath(aliases_, name + ".als"); }
  std::string LauncherFile() { return JoinPath(aliases_, "lanch.dat"); }
  AliasLauncher& Launcher() { return program_->subsystems().Launcher(); }
  CommandMenus& Menus() { return program_->subsystems().Menus(); }
  // Adds a binding to the installed default keys before the start.
  void BindKey(std::string_view line) {
    const std::string def = installation_.program().File("karvo.def");
    std::string keys = SystemFileSystem().ReadFile(def).value_or("");
    const size_t section = keys.find("[KEY_SET]");
    ASSERT_NE(section, std::string::npos);
    keys.insert(keys.find('\n', section) + 1, Utf8ToSjis(std::string(line)) + "\r\n");
    ASSERT_TRUE(SystemFileSystem().WriteFileAtomic(def, keys));
  }
  // Pumping through the program's preview keeps key and timer messages on the same path the real
  // message loop uses.
  void Pump(int milliseconds = 100) { testing::PumpMessages(milliseconds, program_->Preview()); }
  void Press(UINT code, bool shift = false, bool ctrl = false) {
    testing::PressKey(code, shift, ctrl, form_->hwnd(), program_->Preview(), 60);
  }
  // The entry names of the selected tab, in display order.
  Lines ViewNames() {
    Lines names;
    for (const AliasLauncher::ViewItem& item : Launcher().ViewItems()) names.push_back(item.name);
    return names;
  }
  // LocateName may leave the cursor elsewhere when the name is absent. Checking the cursor's name
  // makes a missing entry fail the assertion rather than act on another item.
  static bool Locate(TKVFLIST& pane, std::string_view name) {
    pane.LocateName(name, false);
    return pane.CursorItem() && pane.CursorItem()->Name() == name;
  }
  // Marked names in pane order. The ".." entry never appears in the expected lists.
  std::vector<std::string> MarkedNames(const TKVFLIST& pane) {
    std::vector<std::string> names;
    for (int i = 0; i < pane.Count(); ++i)
      if (pane.Marked(i)) names.emplace_back(pane.Item(i).Name());
    return names;
  }

  testing::TestInstallation installation_{"launcher-test"};
  testing::TempFolder folder_;
  std::string work_;
  std::string aliases_;
  testing::ScriptedPrompter prompter_;
  std::unique_ptr<testing::RunningProgram> program_;
  // Points into program_, so it is valid only while program_ lives and is reset with it.
  TKVFORM* form_ = nullptr;
};

TEST_F(AliasLauncherTest, TheGroupsAreTabsWithKindPicturesAndTheProgramsIcon) {
  Start();
  // The root group's tab is named "ルート"; "Net" comes from the header line "NetA".
  EXPECT_EQ(Launcher().Tabs(), (Lines{"ルート", "Net"}));
  EXPECT_TRUE(IsWindowVisible(Launcher().TabStrip()));
  ASSERT_EQ(Launcher().ViewItems().size(), 1u);
  EXPECT_EQ(Launcher().ViewItems()[0].name, "tools");
  EXPECT_EQ(Launcher().ViewItems()[0].image, 0);
  Launcher().SelectTab(1);
  const std::vector<AliasLauncher::ViewItem> net = Launcher().ViewItems();
  ASSERT_EQ(net.size(), 2u);
  EXPECT_EQ(net[0].name, "ftpup");
  EXPECT_EQ(net[0].image, 6);
  EXPECT_EQ(net[1].name, "mail");
  // A program alias takes its picture from the program's own icon, appended after the nine kind
  // pictures, rather than from its kind digit 9.
  EXPECT_GE(net[1].image, 9) << "the program's icon joins the image list after the nine kind pictures";
  EXPECT_EQ(Launcher().LauncherAliasNames(), (Lines{"ftpup", "mail"})) << "the alias menu follows the group";
  // "表示" switches to large icons.
  const LONG_PTR before = GetWindowLongPtrW(Launcher().View(), GWL_STYLE) & LVS_TYPEMASK;
  // The command goes to the view's parent, as the "表示" button would send it. Only a change of the
  // list style type is checked, together with the saved setting.
  SendMessageW(GetParent(Launcher().View()), WM_COMMAND, IDC_LAUNCHER_VIEW, 0);
  EXPECT_NE(GetWindowLongPtrW(Launcher().View(), GWL_STYLE) & LVS_TYPEMASK, before);
  EXPECT_TRUE(form_->Settings().info.launcher_large_icons);

  // A single tab hides the strip; F11 hides and shows the panel.
  Write(LauncherFile(), "tools0\r\nmail9\r\n");
  // After the file is rewritten, the list, the tabs and the view are reloaded in this order, each
  // built from the one before. Without a header only the root tab remains, and the strip is
  // hidden.
  Launcher().LoadLauncherList();
  Launcher().BuildLauncherTabs();
  Launcher().BuildLauncherView();
  EXPECT_EQ(Launcher().Tabs(), (Lines{"ルート"}));
  EXPECT_FALSE(IsWindowVisible(Launcher().TabStrip()));
  EXPECT_EQ(ViewNames(), (Lines{"tools", "mail"}));
  // Each F11 toggles the saved launcher flag. A hidden launcher has zero width in the layout.
  Press(VK_F11);
  EXPECT_FALSE(form_->Settings().info.launcher_view);
  EXPECT_EQ(form_->Layout().launcher.width, 0);
  Press(VK_F11);
  EXPECT_TRUE(form_->Settings().info.launcher_view);
  EXPECT_GT(form_->Layout().launcher.width, 0);
}

TEST_F(AliasLauncherTest, ABrokenLauncherFileIsLoggedAndTheLauncherStaysUsable) {
  // One valid line, one 5000-character line and one line ending in a lone Shift-JIS lead byte. The
  // whole file is rejected: even the valid "tools0" is not kept.
  Write(LauncherFile(), "tools0\r\n" + std::string(5000, 'x') + "\r\nbad\x81\r\n");
  Start();
  bool logged = false;
  for (size_t i = 0; i < form_->Log().LineCount(); ++i)
    logged |= form_->Log().Line(i).find("lanch.dat") != std::string::npos;
  EXPECT_TRUE(logged) << "a log line names the broken file";
  EXPECT_TRUE(Launcher().Lines().empty());
  EXPECT_TRUE(Launcher().ViewItems().empty());
  // A drop still registers into the empty launcher.
  testing::DialogDriver driver;
  driver.Expect("エイリアス名入力", testing::TypeAndEnter("ed"));
  driver.Run(
      [&] { SendMessageW(Launcher().View(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({ThisProgram()})), 0); });
  EXPECT_EQ(Launcher().Lines(), (Lines{"ed9"}));
  EXPECT_EQ(ViewNames(), (Lines{"ed"}));
}

TEST_F(AliasLauncherTest, ADroppedProgramBecomesAProgramAliasWithItsIcon) {
  Start();
  // With the "Net" tab selected, a new entry is inserted at the start of that group, directly
  // after its header line.
  Launcher().SelectTab(1);
  testing::DialogDriver driver;
  driver.Expect("エイリアス名入力", [](testing::OpenDialog& dialog) {
    EXPECT_EQ(dialog.FocusText(), FileNamePart(ThisProgram())) << "the dropped file's name is offered";
    dialog.Type("ed");
    dialog.Press(VK_RETURN);
  });
  driver.Run([&] {
    // The drop holds the program and a folder, but only one name dialog is expected and only "ed"
    // is added, so only the first dropped path is registered.
    SendMessageW(Launcher().View(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({ThisProgram(), work_})), 0);
  });
  // Alias files are written in Shift-JIS.
  EXPECT_EQ(Read(Alias("ed")), Utf8ToSjis("9\r\n\"" + ThisProgram() + "\"\r\n"));
  EXPECT_EQ(Launcher().Lines(), (Lines{"tools0", "NetA", "ed9", "ftpup6", "mail9"}));
  EXPECT_EQ(Read(LauncherFile()), "tools0\r\nNetA\r\ned9\r\nftpup6\r\nmail9\r\n");
  const std::vector<AliasLauncher::ViewItem> items = Launcher().ViewItems();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].name, "ed");
  EXPECT_GE(items[0].image, 9);
  // "mail" points to the same program, so both entries share one cached icon index.
  EXPECT_EQ(items[0].image, items[2].image) << "one program, one icon in the cache";
  const std::vector<std::string> names = program_->subsystems().Aliases().AliasNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "ed"), names.end());

  // A dropped folder becomes a jump alias.
  testing::DialogDriver folder;
  folder.Expect("エイリアス名入力", testing::TypeAndEnter("home"));
  // The selected tab is still "Net", so "home" also goes directly after the header, ahead of "ed".
  folder.Run([&] { Launcher().DropFiles({work_}); });
  // A folder becomes kind 1, with a "cd" line to that folder.
  EXPECT_EQ(Read(Alias("home")), Utf8ToSjis("1\r\ncd \"" + work_ + "\"\r\n"));
  EXPECT_EQ(Launcher().Lines()[2], "home1");
}

TEST_F(AliasLauncherTest, AnAliasStartsFromTheLauncherWithTheKeys) {
  Start();
  ASSERT_TRUE(Locate(form_->ActiveList(), "a.txt"));
  // Entering launcher mode moves the focus to the list, sets a menu bar on the main window and
  // deactivates the left pane.
  Press('L', false, true);  // Ctrl+L: to the launcher
  ASSERT_TRUE(Launcher().LauncherMode());
  EXPECT_EQ(GetFocus(), Launcher().View());
  EXPECT_NE(GetMenu(form_->hwnd()), nullptr);
  EXPECT_FALSE(form_->Pane(PaneSide::kLeft).Active);
  Press(VK_DOWN, false, true);  // Ctrl+Down: the next tab
  EXPECT_EQ(Launcher().SelectedTab(), "Net");
  Press(VK_UP, false, true);
  EXPECT_EQ(Launcher().SelectedTab(), "ルート");
  Press('L', true, true);  // Ctrl+Shift+L: out again
  EXPECT_FALSE(Launcher().LauncherMode());
  EXPECT_TRUE(form_->Pane(PaneSide::kLeft).Active);

  Press('L', false, true);
  ASSERT_TRUE(Launcher().LauncherMode());
  // The root tab's first entry, "tools", is selected. Running it leaves launcher mode and marks
  // every entry of the left pane except "..".
  Press(VK_RETURN);  // "tools": allmark on the active pane
  Pump(200);
  EXPECT_FALSE(Launcher().LauncherMode());
  EXPECT_EQ(form_->ActiveSide(), PaneSide::kLeft);
  EXPECT_EQ(MarkedNames(form_->Pane(PaneSide::kLeft)), (Lines{"sub", "a.txt", "b.txt"}));

  // Right leaves at once with small icons.
  Press('L', false, true);
  ASSERT_TRUE(Launcher().LauncherMode());
  Press(VK_RIGHT);
  EXPECT_FALSE(Launcher().LauncherMode());
}

TEST_F(AliasLauncherTest, RegistrationThroughTheDialogRefusesBadNamesAndAsksBeforeOverwriting) {
  Start();
  ASSERT_TRUE(Locate(form_->ActiveList(), "a.txt"));
  // Answers are used in order: OK to the refused-name notice, Cancel to the first overwrite
  // question, OK to the second.
  prompter_.Then(PromptAnswer::Ok).Then(PromptAnswer::Cancel).Then(PromptAnswer::Ok);
  testing::DialogDriver driver;
  driver.Expect("エイリアス登録", [&](testing::OpenDialog& dialog) {
    // The content starts as the cursor file's quoted path followed by one blank.
    EXPECT_EQ(dialog.Text(IDC_ALIAS_CONTENT), Quoted(JoinPath(work_, "a.txt")) + " ");
    dialog.Type("..");
    dialog.Click(IDOK);  // refused: no file of that name
    EXPECT_TRUE(dialog.Shown());
    // After a refusal the name stays selected, so typing replaces it rather than appending to it.
    dialog.Type("tools");  // the refused name is selected
    dialog.Click(IDOK);    // exists: Cancel keeps the dialog open
    EXPECT_TRUE(dialog.Shown());
    dialog.Click(IDOK);  // exists: OK overwrites
  });
  driver.Run([&] { EXPECT_TRUE(form_->InvokeCommand("エイリアス登録")); });
  ASSERT_EQ(prompter_.asked().size(), 3u);
  EXPECT_EQ(prompter_.asked()[0].text, "このエイリアス名は使用できません。");
  EXPECT_EQ(prompter_.asked()[1].text, "同一エイリアスが存在します。上書きしますか？");
  EXPECT_EQ(prompter_.asked()[1].icon, PromptIcon::Warning);
  // The overwritten alias keeps kind 0, and its content gains a line end.
  EXPECT_EQ(Read(Alias("tools")), "0\r\n\"" + Utf8ToSjis(JoinPath(work_, "a.txt")) + "\" \r\n");
  // The refused ".." must not have produced a file built from that name.
  EXPECT_FALSE(Exists(JoinPath(installation_.program().path(), "...als")));

  // The buttons fill the content from the marks.
  form_->ActiveList().MarkAll(false);
  testing::DialogDriver copy;
  copy.Expect("エイリアス登録", [&](testing::OpenDialog& dialog) {
    // "ファイルコピー" writes one copy line for each marked file, targeting the pane's folder with a
    // trailing backslash.
    dialog.Click("ファイルコピー");
    EXPECT_EQ(dialog.Text(IDC_ALIAS_CONTENT), "copy \"" + JoinPath(work_, "a.txt") + "\" \"" + work_ +
                                                  "\\\"\r\ncopy \"" + JoinPath(work_, "b.txt") + "\" \"" + work_ +
                                                  "\\\"\r\n");
    dialog.Click("マークファイル一覧");
    // "マークファイル一覧" replaces the content with the quoted marked names, and the last name has no line
    // end. The saved file adds one.
    EXPECT_EQ(dialog.Text(IDC_ALIAS_CONTENT), "\"a.txt\"\r\n\"b.txt\"");
    // Type goes to the focused control, so the focus moves to the name field first.
    SetFocus(dialog.Item(IDC_ALIAS_NAME));  // a click into the name field
    dialog.Type("both");
    dialog.Click(IDOK);
  });
  copy.Run([&] { form_->InvokeCommand("エイリアス登録"); });
  EXPECT_EQ(Read(Alias("both")), "0\r\n\"a.txt\"\r\n\"b.txt\"\r\n");
  const std::vector<std::string> names = program_->subsystems().Aliases().AliasNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "both"), names.end());
}

TEST_F(AliasLauncherTest, EditingDeletesRenamesChangesAndRebuildsTheLauncher) {
  // "mail" appears twice: once in the root group and once under "Net".
  Write(LauncherFile(), "tools0\r\nmail9\r\nNetA\r\nftpup6\r\nmail9\r\n");
  Start();
  // Two OKs: the delete confirmation and the notice that the content changed.
  prompter_.Then(PromptAnswer::Ok).Then(PromptAnswer::Ok);
  testing::DialogDriver driver;
  driver.Expect("エイリアス編集", [&](testing::OpenDialog& dialog) {
    SetFocus(dialog.Item(IDC_ALIASDLG_ALIASES));
    dialog.Type("m");  // the list selects "mail"
    EXPECT_EQ(dialog.Text(IDC_ALIASDLG_CONTENT), Quoted(ThisProgram()));
    dialog.Click(IDC_ALIASDLG_DELETE);
    SetFocus(dialog.Item(IDC_ALIASDLG_ALIASES));
    dialog.Type("f");
    // The rename dialog opens inside the edit dialog and is answered by the second Expect, in
    // order.
    dialog.Click(IDC_ALIASDLG_RENAME);  // answered below
    SetFocus(dialog.Item(IDC_ALIASDLG_CONTENT));
    // Ctrl+End then Enter opens a new last line, so "allmark" is appended to the existing content.
    dialog.Press(VK_END, false, true);
    dialog.Press(VK_RETURN);
    dialog.Type("allmark");
    dialog.Click(IDC_ALIASDLG_CHANGE);
    dialog.Click("閉じる");
  });
  driver.Expect("登録エイリアス名変更", [](testing::OpenDialog& dialog) {
    EXPECT_EQ(dialog.FocusText(), "ftpup");
    dialog.Type("upload");
    dialog.Press(VK_RETURN);
  });
  driver.Run([&] { EXPECT_TRUE(form_->InvokeCommand("エイリアス編集(&Z)...")); });
  ASSERT_EQ(prompter_.asked().size(), 2u);
  EXPECT_EQ(prompter_.asked()[0].text, "mailを削除します。よろしいですか？");
  EXPECT_EQ(prompter_.asked()[1].text, "エイリアス内容を変更しました。");
  EXPECT_FALSE(Exists(Alias("mail")));
  EXPECT_FALSE(Exists(Alias("ftpup")));
  EXPECT_EQ(Read(Alias("upload")), "6\r\ncd \"" + Utf8ToSjis(work_) + "\\sub\"\r\nallmark\r\n");
  // Only the first "mail" went; the second is now a header, as is "Net".
  EXPECT_EQ(Launcher().Lines(), (Lines{"tools0", "NetA", "upload6", "mailA"}));
  EXPECT_EQ(Read(LauncherFile()), "tools0\r\nNetA\r\nupload6\r\nmailA\r\n");
  EXPECT_EQ(Launcher().Tabs(), (Lines{"ルート", "Net", "mail"}));
  const std::vector<std::string> names = program_->subsystems().Aliases().AliasNames();
  EXPECT_EQ(std::find(names.begin(), names.end(), "mail"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "upload"), names.end());
}

TEST_F(AliasLauncherTest, ARecordingBecomesAnAliasThatPlaysBackFromTheLauncher) {
  // Registering "mk" turns this header line into an entry. Afterwards the root tab lists "tools"
  // and "mk".
  Write(LauncherFile(), "tools0\r\nmkA\r\n");  // "mk" is a header until it is registered
  Start();
  EXPECT_TRUE(form_->InvokeCommand("エイリアス記録開始・終了"));
  EXPECT_TRUE(Launcher().Recording());
  // Over one second, so the alias timer fires at least once while recording.
  Pump(1100);  // the record button blinks on the alias timer
  TKVFLIST& left = form_->Pane(PaneSide::kLeft);
  ASSERT_TRUE(Locate(left, "sub"));
  Press(VK_RETURN);
  ASSERT_TRUE(Locate(left, ".."));
  Press(VK_RETURN);
  ASSERT_TRUE(Locate(left, "sub"));
  Press(VK_RETURN);
  testing::DialogDriver make;
  make.Expect("フォルダの作成", testing::TypeAndEnter("made"));
  make.Run([&] { EXPECT_TRUE(form_->InvokeCommand("フォルダの作成")); });
  const std::string made = JoinPath(JoinPath(work_, "sub"), "made");
  ASSERT_TRUE(Exists(made));

  testing::DialogDriver stop;
  stop.Expect("エイリアス登録", [&](testing::OpenDialog& dialog) {
    // Recording opens by saving both panes and stating both starting folders, and closes with
    // RestoreFolda. The three moves of the left pane (into "sub", up, into "sub" again) leave a
    // single cd line.
    EXPECT_EQ(dialog.Text(IDC_ALIAS_CONTENT),
              "BackupFolda all\r\nrightwindow\r\ncd \"" + work_ + "\"\r\nleftwindow\r\ncd \"" + work_ +
                  "\\sub\"\r\nmkdir \"made\"\r\ncd \"" + made + "\"\r\nRestoreFolda all\r\n");
    dialog.Type("mk");
    dialog.Click(IDOK);
  });
  stop.Run([&] { form_->InvokeCommand("エイリアス記録開始・終了"); });
  EXPECT_FALSE(Launcher().Recording());
  Lines log;
  for (size_t i = 0; i < form_->Log().LineCount(); ++i) log.push_back(form_->Log().Line(i));
  EXPECT_NE(std::find(log.begin(), log.end(), "==*エイリアス記録開始*=="), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "[:ALIAS:] .. 初期フォルダ設定"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "[:ALIAS:] ... cd \"" + work_ + "\\sub\""), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "==*エイリアス記録終了*=="), log.end());
  EXPECT_EQ(ViewNames(), (Lines{"tools", "mk"}));

  // Played back from the launcher: the folder comes again and both panes return to where they were.
  ASSERT_TRUE(Locate(left, ".."));
  Press(VK_RETURN);
  // Windows refuses to remove a folder that is a process's current folder, so the process's folder
  // is moved out of the way first.
  SetCurrentDirectoryW(win::WidePath(work_).c_str());
  ASSERT_TRUE(RemoveDirectoryW(win::WidePath(made).c_str()));
  Press('L', false, true);
  ASSERT_TRUE(Launcher().LauncherMode());
  // Down selects "mk", the second entry of the root tab.
  Press(VK_DOWN);
  Press(VK_RETURN);
  Pump(300);
  EXPECT_TRUE(Exists(made));
  // RestoreFolda brings the left pane back to "sub", where it stood when playback started.
  EXPECT_EQ(StripTailYen(left.Directory()), JoinPath(work_, "sub"));
}

// "ENTERキー" on H: in the launcher, H starts the selected alias as Enter does.
TEST_F(AliasLauncherTest, TheSecondEnterKeyStartsTheSelectedAlias) {
  BindKey("H=ENTERキー");
  Start();
  Press('L', false, true);
  ASSERT_TRUE(Launcher().LauncherMode());
  // The binding is for H without Shift, so Shift+H neither starts an alias nor leaves the
  // launcher.
  Press('H', true);  // with Shift it is no Enter
  EXPECT_TRUE(Launcher().LauncherMode());
  EXPECT_TRUE(MarkedNames(form_->Pane(PaneSide::kLeft)).empty());
  Press('H');  // "tools": allmark
  Pump(200);
  EXPECT_FALSE(Launcher().LauncherMode());
  // Leaving the launcher through an alias restores the main menu bar.
  EXPECT_EQ(GetMenu(form_->hwnd()), Menus().MainMenu());
  EXPECT_EQ(MarkedNames(form_->Pane(PaneSide::kLeft)), (Lines{"sub", "a.txt", "b.txt"}));
}

// An alias that opens the built-in editor from the launcher: leaving the editor brings back the main menu,
// not the launcher's.
TEST_F(AliasLauncherTest, LeavingAnEditorOpenedFromTheLauncherShowsTheMainMenu) {
  // Kind 3 with "karvoedit" opens a.txt in the built-in editor.
  Write(Alias("ed"), "3\r\nkarvoedit \"" + JoinPath(work_, "a.txt") + "\"\r\n");
  Write(LauncherFile(), "ed3\r\n");
  Start();
  Press('L', false, true);
  ASSERT_TRUE(Launcher().LauncherMode());
  Press(VK_RETURN);
  Pump(200);
  ASSERT_TRUE(form_->EditorPanelVisible());
  Press(VK_ESCAPE);
  Pump(200);
  EXPECT_FALSE(form_->EditorPanelVisible());
  EXPECT_EQ(GetMenu(form_->hwnd()), Menus().MainMenu());
}

// "登録" in the middle of a recording offers the lines recorded so far, compacted as stopping does; the
// recording goes on, and stopping offers the whole of it.
TEST_F(AliasLauncherTest, RegisteringDuringARecordingOffersTheLinesSoFar) {
  Start();
  EXPECT_TRUE(form_->InvokeCommand("エイリアス記録開始・終了"));
  TKVFLIST& left = form_->Pane(PaneSide::kLeft);
  ASSERT_TRUE(Locate(left, "sub"));
  Press(VK_RETURN);
  const std::string so_far =
      "BackupFolda all\r\nrightwindow\r\ncd \"" + work_ + "\"\r\nleftwindow\r\ncd \"" + work_ + "\\sub\"\r\n";
  // The "登録" button is found by its caption among the children of the launcher list's parent.
  const HWND register_button = FindWindowExW(GetParent(Launcher().View()), nullptr, L"Button", L"登録");
  ASSERT_NE(register_button, nullptr);
  testing::DialogDriver midway;
  midway.Expect("エイリアス登録", [&](testing::OpenDialog& dialog) {
    EXPECT_EQ(dialog.Text(IDC_ALIAS_CONTENT), so_far);
    dialog.Type("half");
    dialog.Press(VK_RETURN);
  });
  midway.Run([&] { SendMessageW(register_button, BM_CLICK, 0, 0); });
  EXPECT_EQ(midway.answered().size(), 1u);
  EXPECT_TRUE(Launcher().Recording());
  // The alias stores kind 0 and the lines recorded so far, in Shift-JIS. Recording continues after
  // registration.
  EXPECT_EQ(Read(Alias("half")), "0\r\n" + Utf8ToSjis(so_far));

  testing::DialogDriver stop;
  stop.Expect("エイリアス登録", [&](testing::OpenDialog& dialog) {
    EXPECT_EQ(dialog.Text(IDC_ALIAS_CONTENT), so_far + "RestoreFolda all\r\n");
    // Escape declines the registration, but the recording has stopped all the same.
    dialog.Press(VK_ESCAPE);
  });
  stop.Run([&] { form_->InvokeCommand("エイリアス記録開始・終了"); });
  EXPECT_FALSE(Launcher().Recording());
}

// The launcher's menu bar repeats the main menu's exit, display, tool, option and help items: the same
// commands, check marks and shortcuts. Its "環境設定(&S)..." opens the settings dialog, and the launcher
// colours chosen there reach the list at OK.
TEST_F(AliasLauncherTest, TheLauncherMenuBarRepeatsTheMainMenuItemsAndItsSettingsRecolourTheList) {
  const ColorRef text = RGB(10, 20, 30);
  const ColorRef back = RGB(200, 210, 220);
  Start([&](MainFormOptions& options) {
    options.settings_choosers = [&] {
      SettingsDialogChoosers choosers;
      choosers.color = [&, chosen = 0](HWND, ColorRef) mutable -> std::optional<ColorRef> {
        return chosen++ == 0 ? text : back;
      };
      return choosers;
    };
  });
  Press('L', false, true);
  ASSERT_TRUE(Launcher().LauncherMode());
  const HMENU bar = GetMenu(form_->hwnd());
  // In launcher mode the main window's bar is the launcher menu, not the main menu.
  ASSERT_EQ(bar, Menus().LauncherMenu());
  Lines captions;
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    wchar_t caption[64] = {};
    GetMenuStringW(bar, static_cast<UINT>(i), caption, 64, MF_BYPOSITION);
    captions.push_back(win::Utf8(caption));
  }
  EXPECT_EQ(captions,
            (Lines{"ファイル(&F)", "ランチャー(&L)", "表示(&V)", "ツール(&T)", "オプション(&O)", "ヘルプ(&H)"}));
  // The same item text, shortcut included, in both menus.
  auto item_text = [](HMENU menu, UINT id) {
    wchar_t buffer[128] = {};
    // MF_BYCOMMAND looks the item up by command id. The text includes the tab and the shortcut.
    GetMenuStringW(menu, id, buffer, 128, MF_BYCOMMAND);
    return win::Utf8(buffer);
  };
  for (const char* item : {"KARVOの終了(&X)", "境界線：右移動", "環境設定(&S)...", "目次(&C)"}) {
    // An id of 0 would mean the launcher menu lacks the item.
    ASSERT_NE(Menus().LauncherItemId(item), 0u) << item;
    EXPECT_EQ(item_text(bar, Menus().LauncherItemId(item)), item_text(Menus().MainMenu(), Menus().MainItemId(item)))
        << item;
  }
  EXPECT_EQ(item_text(bar, Menus().LauncherItemId("KARVOの終了(&X)")), "KARVOの終了(&X)\tQ");
  EXPECT_EQ(item_text(bar, Menus().LauncherItemId("エイリアスランチャーから抜ける(&X)")),
            "エイリアスランチャーから抜ける(&X)\tCtrl+Shift+L");
  // Check marks follow the same state; a toggle from the launcher menu flips both menus.
  const UINT tool_bar = Menus().LauncherItemId("ツールバー(&T)");
  auto checked = [](HMENU menu, UINT id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0; };
  EXPECT_TRUE(checked(bar, Menus().LauncherItemId("エイリアスランチャー")));
  const bool tool_bar_before = form_->Settings().info.tool_bar != 0;
  EXPECT_EQ(checked(bar, tool_bar), tool_bar_before);
  // The launcher menu's id, sent to the main window, toggles the setting and updates both menus'
  // check marks. Launcher mode stays on.
  SendMessageW(form_->hwnd(), WM_COMMAND, tool_bar, 0);
  EXPECT_NE(form_->Settings().info.tool_bar != 0, tool_bar_before);
  EXPECT_EQ(checked(bar, tool_bar), !tool_bar_before);
  EXPECT_EQ(checked(Menus().MainMenu(), Menus().MainItemId("ツールバー(&T)")), !tool_bar_before);
  EXPECT_TRUE(Launcher().LauncherMode());

  testing::DialogDriver driver;
  driver.Expect("環境設定", [](testing::OpenDialog& dialog) {
    // Five Ctrl+Tab presses move from the first page to the colour page.
    for (int page = 0; page < 5; ++page) dialog.Press(VK_TAB, false, true);  // to "色設定１"
    // Each colour button calls the chooser once: first the text colour, then the background
    // colour.
    dialog.Click(IDC_SC_ALIAS_TEXT);
    dialog.Click(IDC_SC_ALIAS_BACK);
    dialog.Press(VK_RETURN);
  });
  driver.Run([&] { SendMessageW(form_->hwnd(), WM_COMMAND, Menus().LauncherItemId("環境設定(&S)..."), 0); });
  EXPECT_EQ(driver.answered().size(), 1u);
  EXPECT_EQ(form_->Settings().colors.alias_text, text);
  // The list is recoloured when the dialog closes with OK.
  EXPECT_EQ(ListView_GetTextColor(Launcher().View()), text) << "the list takes the colours at OK";
  EXPECT_EQ(ListView_GetBkColor(Launcher().View()), back);
}

}  // namespace
}  // namespace karvo
