// The main window's life under Wine: creation and first show with real folders, a registry key of the
// test's own and a temporary program folder; close requests, resident mode, the exit commands, the
// start-folder rules, a restart, the single instance and the tips dialog.
#include "karvo/main/win/main_form.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "karvo/main/main_texts.h"
#include "karvo/main/tips_pages.h"
#include "karvo/main/win/point_dialog.h"
#include "karvo/main/win/single_instance.h"
#include "platform/app_locations.h"
#include "platform/text/codepage.h"
#include "platform/text/paths.h"
#include "platform/win/wide.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/win/message_pump.h"
#include "tests/support/win/system_services.h"
#include "tests/support/win/temp_folder.h"
#include "tests/support/win/test_installation.h"
#include "tests/support/win/test_roles.h"

namespace karvo {
namespace {

// Runs the message loop for the given time, 150 ms by default, so that posted work such as the
// first show can finish.
void Pump(int milliseconds = 150) { testing::PumpMessages(milliseconds); }

class MainFormTest : public ::testing::Test {
 protected:
  // Creates three folders; only "left" gets a file, the empty a.txt. The handle is closed at once
  // because only the file's existence matters.
  void SetUp() override {
    for (const char* name : {"left", "right", "other"})
      CreateDirectoryW(win::Wide(folders_.File(name)).c_str(), nullptr);
    CloseHandle(CreateFileW(win::Wide(folders_.File("left\\a.txt")).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            0, nullptr));
  }
  // The form is destroyed before the installation and folders it was using are torn down.
  void TearDown() override { form_.reset(); }

  // A settled installation: not the first start, no tips, no exit question unless a test asks.
  void Settled(bool exit_check = false) { installation_.Settle(exit_check); }

  // Can be called again after a close to start afresh, replacing form_. Subsystems are bound
  // before Create, and the pump after Show lets the first-show steps run before the caller checks
  // anything.
  TKVFORM& Start(std::vector<std::string> arguments = {}) {
    MainFormOptions options;
    options.arguments = std::move(arguments);
    options.quit_on_destroy = false;
    // Stands in for the tips dialog: it records the page shown, expects the check box to be
    // offered checked, and returns tips_answer_ as the user's answer.
    options.show_tips = [this](HWND, int page, bool check) {
      tips_shown_.push_back(page);
      EXPECT_TRUE(check);
      return tips_answer_;
    };
    form_ = std::make_unique<TKVFORM>(testing::SystemMainFormServices(prompter_, registry_, subsystems_.roles),
                                      std::move(options));
    subsystems_.Bind(*form_);
    EXPECT_TRUE(form_->Create());
    form_->Show(SW_SHOWNORMAL);
    Pump();
    return *form_;
  }

  // After a close the handle can still be held, so IsWindow tells whether the window was really
  // destroyed.
  bool WindowAlive() const { return form_ && form_->hwnd() && IsWindow(form_->hwnd()); }
  // A value that was never written reads as "<missing>", which keeps it distinct from one written
  // as empty.
  std::string Registry(std::string_view key) { return registry_.Read("INFO", key).value_or("<missing>"); }
  std::string Ini(std::string_view section, std::string_view key) {
    // Reads the settings file from disk on each call, so it shows only what the form has written
    // so far.
    IniFileStore ini(SystemFileSystem(), SettingsFilePath());
    return ini.Read(section, key).value_or("<missing>");
  }
  bool FolderExists(std::string_view name) { return SystemFileSystem().FolderExists(program_.File(name)); }

  testing::TestInstallation installation_{"main-test"};
  // Both references point into installation_, which is declared first and so is built before they
  // bind.
  const testing::TempFolder& program_ = installation_.program();
  ValueStore& registry_ = installation_.registry();
  testing::TempFolder folders_;
  testing::ScriptedPrompter prompter_;
  testing::TestRoles subsystems_;
  std::vector<int> tips_shown_;
  bool tips_answer_ = true;
  std::unique_ptr<TKVFORM> form_;
};

TEST_F(MainFormTest, FirstStartShowsTipsAsksToExitAndLeavesStartFlagSetEditorEmptyAndNoWorkFolders) {
  // With no key file, the rebuilt key table sets the editor, and the first start is expected to
  // empty it.
  subsystems_.rebuild_keys = true;  // no key file yet: the key table sets the editor, the first start empties it
  TKVFORM& form = Start();
  // On a first start the tips dialog appears once, at page 0.
  EXPECT_EQ(tips_shown_, std::vector<int>{0});
  EXPECT_FALSE(form.FirstShow);
  EXPECT_EQ(form.StartStep, TKVFORM::kLastStartStep);
  // The first start creates the three work folders and the alias folder under the program folder.
  for (const char* name : {"Temp", "TempL", "TempR", "Alias"}) EXPECT_TRUE(FolderExists(name)) << name;
  EXPECT_EQ(form.LogText(), "-* KARVO Ver  *-\r\nReady.\r\n");  // the test program has no version resource

  // The OK answer is queued before the close, so the exit question finds an answer.
  prompter_.Then(PromptAnswer::Ok);
  form.RequestClose();
  EXPECT_FALSE(WindowAlive());
  ASSERT_EQ(prompter_.asked().size(), 1u);
  EXPECT_EQ(prompter_.asked()[0],
            (Prompt{"KARVOを終了しますか？", "", PromptIcon::Information, PromptButtons::OkCancel}));
  // After a real close: the start flag is set, EDIT is emptied, the three temporary folders are
  // removed while Alias is kept, and the monitors were stopped.
  EXPECT_EQ(Registry("StartFlag"), "1");
  EXPECT_EQ(Ini("SET", "EDIT"), "");
  for (const char* name : {"Temp", "TempL", "TempR"}) EXPECT_FALSE(FolderExists(name)) << name;
  EXPECT_TRUE(FolderExists("Alias"));
  EXPECT_NE(std::find(subsystems_.calls.begin(), subsystems_.calls.end(), "StopMonitors"), subsystems_.calls.end());
}

TEST_F(MainFormTest, ACancelledCloseStillWroteTheRegistryAndKeepsEverything) {
  Settled(/*exit_check=*/true);
  TKVFORM& form = Start({folders_.File("left"), folders_.File("right")});
  // A known place and size, so the registry values written by the cancelled close can be checked.
  SetWindowPos(form.hwnd(), nullptr, 40, 50, 640, 480, SWP_NOZORDER);
  prompter_.Then(PromptAnswer::Cancel);
  form.RequestClose();
  EXPECT_TRUE(WindowAlive());
  EXPECT_EQ(prompter_.asked().size(), 1u);
  // The window's place, size and both folders are written to the registry before the exit
  // question, so a cancelled close has already stored them.
  EXPECT_EQ(Registry("FORM_LEFT"), "40");
  EXPECT_EQ(Registry("FORM_TOP"), "50");
  EXPECT_EQ(Registry("FORM_WIDTH"), "640");
  EXPECT_EQ(Registry("LEFTDIR"), folders_.File("left"));
  EXPECT_EQ(Registry("RIGHTDIR"), folders_.File("right"));
  EXPECT_EQ(Ini("SET", "EDIT"), "<missing>");  // the settings file is written only by a real close
  EXPECT_TRUE(FolderExists("Temp"));
}

TEST_F(MainFormTest, WithExitCheckOffClosingAsksNothing) {
  Settled();
  TKVFORM& form = Start();
  form.RequestClose();
  EXPECT_FALSE(WindowAlive());
  EXPECT_TRUE(prompter_.asked().empty());
}

TEST_F(MainFormTest, ResidentClosingHidesAndTheResidentExitEndsKeepingTheSetting) {
  Settled();
  // "Parmanent" is the registry key as the form reads it; a value of 1 starts resident mode.
  registry_.Write("INFO", "Parmanent", "1");
  TKVFORM& form = Start();
  ASSERT_TRUE(form.Resident);
  // In resident mode a close request only hides the window, and resident mode stays on.
  PostMessageW(form.hwnd(), WM_CLOSE, 0, 0);
  Pump();
  ASSERT_TRUE(WindowAlive());
  EXPECT_FALSE(IsWindowVisible(form.hwnd()));
  EXPECT_TRUE(form.Resident);

  // The hot key message shows the hidden window again and leaves it not minimised.
  SendMessageW(form.hwnd(), WM_HOTKEY, 0, 0);  // Ctrl+Alt+F
  Pump(50);
  EXPECT_TRUE(IsWindowVisible(form.hwnd()));
  EXPECT_FALSE(IsIconic(form.hwnd()));
  EXPECT_TRUE(form.InvokeCommand("KARVOの常駐終了"));
  EXPECT_FALSE(WindowAlive());
  // The resident exit ends the program without asking, and the stored setting keeps its earlier
  // value of 1.
  EXPECT_EQ(Registry("Parmanent"), "1");  // saved as it was before the exit
  EXPECT_TRUE(prompter_.asked().empty());
}

TEST_F(MainFormTest, ACancelledResidentExitPutsResidentModeBack) {
  Settled(/*exit_check=*/true);
  registry_.Write("INFO", "Parmanent", "1");
  TKVFORM& form = Start();
  prompter_.Then(PromptAnswer::Cancel);
  // Cancelling the exit question turns resident mode back on and keeps the window.
  form.ExitResident();
  EXPECT_TRUE(WindowAlive());
  EXPECT_TRUE(form.Resident);
}

TEST_F(MainFormTest, AModifiedEditorTextKeepsTheWindowOpen) {
  Settled(/*exit_check=*/true);
  TKVFORM& form = Start();
  // An editor with unsaved text blocks the close with a message.
  subsystems_.editor_modified = true;
  form.SetEditorPanelVisible(true);
  form.RequestClose();
  EXPECT_TRUE(WindowAlive());
  ASSERT_EQ(prompter_.asked().size(), 1u);
  EXPECT_EQ(prompter_.asked()[0], (Prompt{"エディタを閉じてください。", "", PromptIcon::None, PromptButtons::Ok}));
  // The registry was still written, as with any close request.
  EXPECT_NE(Registry("FORM_WIDTH"), "<missing>");

  // Going back to the file view hides the editor and gives the caption back its plain title.
  form.ShowFilerView();
  EXPECT_FALSE(form.EditorPanelVisible());
  EXPECT_EQ(win::GetWindowTextUtf8(form.hwnd()), "KARVO");
}

TEST_F(MainFormTest, ExitCommandsLeaveAnArchiveFirstAndCancelARunningCopy) {
  Settled();
  TKVFORM& form = Start();
  // In archive mode the first exit command only leaves the archive, clearing its mode and name;
  // the window stays open.
  form.ActiveList().ArcMode = true;
  form.ActiveList().ArcName = "x.lzh";
  EXPECT_TRUE(form.InvokeCommand("KARVOの終了"));
  EXPECT_TRUE(WindowAlive());
  EXPECT_FALSE(form.ActiveList().ArcMode);
  EXPECT_EQ(form.ActiveList().ArcName, "");

  // While the copy bar is shown, both ExitProgram and the close box only ask the copy to cancel.
  form.ShowCopyBar(true);
  EXPECT_GT(form.Layout().copy_bar.width, 0);
  form.ExitProgram();
  EXPECT_TRUE(WindowAlive());
  EXPECT_EQ(subsystems_.calls.back(), "RequestCopyCancel");
  subsystems_.calls.clear();
  SendMessageW(form.hwnd(), WM_CLOSE, 0, 0);  // the close box too
  EXPECT_TRUE(WindowAlive());
  EXPECT_EQ(subsystems_.calls, std::vector<std::string>{"RequestCopyCancel"});
  form.ShowCopyBar(false);
  // Once the copy bar is hidden, the same call closes the window.
  form.ExitProgram();
  EXPECT_FALSE(WindowAlive());
}

TEST_F(MainFormTest, ADollarArgumentIsNoFolderAndAValidOneIs) {
  Settled();
  registry_.Write("INFO", "LEFTDIR", folders_.File("other"));
  registry_.Write("INFO", "RIGHTDIR", folders_.File("other"));
  // A "$"-prefixed argument is not taken as a folder, so the left pane falls back to the stored
  // LEFTDIR.
  TKVFORM& form = Start({"$" + folders_.File("left"), folders_.File("right")});
  EXPECT_EQ(form.KVFLIST1.Directory(), folders_.File("other"));
  EXPECT_EQ(form.KVFLIST2.Directory(), folders_.File("right"));
  // The right folder is empty, so ".." is its only entry.
  EXPECT_EQ(form.KVFLIST2.Count(), 1);  // ".." only

  form.RequestClose();
  // The `form` reference above points at the destroyed form, hence form_ below. A folder that
  // cannot be entered falls back to the last one stored, "right", saved by the previous close.
  Start({folders_.File("left"), folders_.File("missing")});  // a folder that cannot be entered: the last one
  EXPECT_EQ(form_->KVFLIST1.Directory(), folders_.File("left"));
  EXPECT_EQ(form_->KVFLIST2.Directory(), folders_.File("right"));
  EXPECT_EQ(form_->KVFLIST1.Count(), 2);  // ".." and a.txt
}

TEST_F(MainFormTest, NeverStoredFoldersStartAtTheFirstFixedDrive) {
  Settled();
  TKVFORM& form = Start();
  // With nothing stored, both panes open a three-character drive root such as "C:\".
  EXPECT_EQ(form.KVFLIST1.Directory().size(), 3u);
  EXPECT_EQ(form.KVFLIST1.Directory().substr(1), ":\\");
  EXPECT_EQ(form.KVFLIST2.Directory(), form.KVFLIST1.Directory());
}

TEST_F(MainFormTest, ARestartRestoresThePlaceTheSizeAndBothFolders) {
  Settled();
  TKVFORM& first = Start({folders_.File("left"), folders_.File("right")});
  SetWindowPos(first.hwnd(), nullptr, 70, 60, 720, 530, SWP_NOZORDER);
  first.RequestClose();
  ASSERT_FALSE(WindowAlive());

  // A second form reads back what the first one's close stored: the window rectangle and both
  // folders.
  TKVFORM& second = Start();
  RECT rect;
  GetWindowRect(second.hwnd(), &rect);
  EXPECT_EQ(rect.left, 70);
  EXPECT_EQ(rect.top, 60);
  EXPECT_EQ(rect.right - rect.left, 720);
  EXPECT_EQ(rect.bottom - rect.top, 530);
  EXPECT_EQ(second.KVFLIST1.Directory(), folders_.File("left"));
  EXPECT_EQ(second.KVFLIST2.Directory(), folders_.File("right"));
}

TEST_F(MainFormTest, OneShotTimersFireOnceAndTheSplitterDragMovesTheShare) {
  Settled();
  TKVFORM& form = Start();
  // Only UpdateLeft is left running, so the record shows it firing exactly once during a pump
  // longer than one interval.
  subsystems_.timers.clear();
  form.StopTimer(MainTimer::Copy);
  form.StopTimer(MainTimer::ScreenEdge);
  form.StartTimer(MainTimer::UpdateLeft);
  Pump(1300);
  EXPECT_EQ(subsystems_.timers, std::vector<MainTimer>{MainTimer::UpdateLeft});

  const int both = form.Layout().left.panel.width + form.Layout().right.panel.width;
  const LayoutRect splitter = form.Layout().pane_splitter;
  // One pixel inside the splitter's left edge and 10 pixels down. One copy goes to screen
  // coordinates for the cursor, the other stays in client coordinates for the child lookup.
  POINT start{splitter.left + 1, splitter.top + 10};
  ClientToScreen(form.hwnd(), &start);
  const HWND bar = ChildWindowFromPointEx(form.hwnd(), POINT{splitter.left + 1, splitter.top + 10}, CWP_ALL);
  // The point must hit a child window, not the form itself, or the drag would not reach the
  // splitter.
  ASSERT_NE(bar, form.hwnd());
  SetCursorPos(start.x, start.y);
  // The mouse messages carry no coordinates; the cursor is placed with SetCursorPos before each
  // one.
  SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  SetCursorPos(start.x - both / 4, start.y);
  SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, 0);
  SendMessageW(bar, WM_LBUTTONUP, 0, 0);
  // A drag by a quarter of both panes' width ends at a split base of about 25, and the left pane
  // comes to about a quarter of the total, within 1 % plus one pixel.
  EXPECT_NEAR(form.Settings().info.split_base, 25, 1);
  EXPECT_NEAR(form.LeftPaneWidth(), both / 4, both / 100 + 1);
}

TEST_F(MainFormTest, BrokenOrOffScreenGeometryStillGivesAWindowOnScreen) {
  Settled();
  // The position lies far off screen, the width is not a number, the height is negative, and the
  // split base is outside its range.
  registry_.Write("INFO", "FORM_LEFT", "50000");
  registry_.Write("INFO", "FORM_TOP", "40000");
  registry_.Write("INFO", "FORM_WIDTH", "abc");
  registry_.Write("INFO", "FORM_HEIGHT", "-5");
  registry_.Write("INFO", "SpBase", "250");
  TKVFORM& form = Start();
  RECT rect;
  GetWindowRect(form.hwnd(), &rect);
  EXPECT_NE(MonitorFromRect(&rect, MONITOR_DEFAULTTONULL), nullptr);
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // The broken width gives way to 900, cut to the work area's width, and the height is raised to
  // the smallest window size.
  EXPECT_EQ(rect.right - rect.left, std::min<int>(900, work.right - work.left));  // the default, fitted
  EXPECT_EQ(rect.bottom - rect.top, 240);                                         // the smallest window
  EXPECT_GE(rect.left, work.left);
  EXPECT_GT(form.LeftPaneWidth(), 0);
  EXPECT_GT(form.Layout().right.panel.width, 0);
}

TEST_F(MainFormTest, SwitchingPanesAndTheSplitFollowTheSettings) {
  Settled();
  // WBMODE 1 turns on wide-active mode; the split starts at 30.
  registry_.Write("INFO", "WBMODE", "1");
  registry_.Write("INFO", "SpBase", "30");
  TKVFORM& form = Start();
  subsystems_.recording = true;
  form.ActivatePane(PaneSide::kRight);
  EXPECT_EQ(form.RightActive, 1);
  EXPECT_EQ(&form.ActiveList(), &form.KVFLIST2);
  EXPECT_EQ(&form.OppositeList(), &form.KVFLIST1);
  EXPECT_TRUE(form.KVFLIST2.Active);
  EXPECT_FALSE(form.KVFLIST1.Active);
  // The pane switch is recorded as "rightwindow" and also written to the log with the alias
  // marker.
  EXPECT_EQ(subsystems_.recorded, std::vector<std::string>{"rightwindow"});
  EXPECT_NE(form.LogText().find("[:ALIAS:] ... rightwindow"), std::string::npos);

  const MainLayout& layout = form.Layout();
  const int both = layout.left.panel.width + layout.right.panel.width;
  // Integer arithmetic: with both panes 600 pixels wide, the left pane gets 600 * 30 / 100 = 180.
  EXPECT_EQ(form.LeftPaneWidth(), both * 30 / 100);
  form.SetSplit(SplitMove::kRight);
  // One step to the right moves the split base from 30 to 55.
  EXPECT_EQ(form.Settings().info.split_base, 55);
  EXPECT_EQ(form.LeftPaneWidth(), both * 55 / 100);

  // In wide-active mode a press on the left pane makes the left side the larger one.
  const HWND left_pane = FindWindowExW(form.hwnd(), nullptr, L"TKVFLIST", nullptr);
  const HWND left_list = FindWindowExW(left_pane, nullptr, L"TKVFLISTLines", nullptr);
  ASSERT_NE(left_list, nullptr);
  // Back at 30, a press on the left list makes the left pane active and flips the split to 70,
  // which is 100 - 30, so the active side becomes the larger one.
  form.Settings().info.split_base = 30;
  SendMessageW(left_list, WM_LBUTTONDOWN, 0, 0);
  EXPECT_EQ(form.RightActive, 0);
  EXPECT_EQ(form.Settings().info.split_base, 70);
}

TEST_F(MainFormTest, ATipsAnswerBecomesTheSettingAndMinimisedStartsMinimised) {
  // A start flag of 1 with the exit check off. The settings file asks for a minimised start.
  registry_.Write("INFO", "StartFlag", "1");
  registry_.Write("INFO", "ExitChk", "0");
  SystemFileSystem().WriteFileAtomic(SettingsFilePath(), "[START]\r\nMINI=1\r\n");
  tips_answer_ = false;
  TKVFORM& form = Start();
  EXPECT_EQ(tips_shown_.size(), 1u);
  EXPECT_TRUE(IsIconic(form.hwnd()));
  form.RequestClose();
  // The "no" given in the tips dialog is stored as POINT 0 on close.
  EXPECT_EQ(Registry("POINT"), "0");
}

TEST(SingleInstance, ASecondStartFindsAndRestoresTheFirstWindow) {
  // The process id in the name keeps separate test runs from sharing one lock.
  const std::wstring name = L"KVPrevInst-test-" + std::to_wstring(GetCurrentProcessId());
  SingleInstanceLock first;
  SingleInstanceLock second;
  EXPECT_TRUE(first.Acquire(name.c_str()));
  // A second lock on the same name fails while the first is held.
  EXPECT_FALSE(second.Acquire(name.c_str()));

  const wchar_t kClass[] = L"KVSingleInstanceTestWindow";
  WNDCLASSEXW wc{sizeof wc};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kClass;
  RegisterClassExW(&wc);
  // A plain window of the given class, minimised, which the search below must find and restore.
  const HWND window = CreateWindowExW(0, kClass, L"KARVO", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                      wc.hInstance, nullptr);
  ShowWindow(window, SW_MINIMIZE);
  Pump(50);
  ASSERT_TRUE(IsIconic(window));
  EXPECT_TRUE(BringRunningInstanceForward(kClass));
  Pump(200);
  EXPECT_FALSE(IsIconic(window));
  DestroyWindow(window);
  // With the window destroyed, the search finds nothing.
  EXPECT_FALSE(BringRunningInstanceForward(kClass));
}

TEST(TipsDialog, PagesGoRoundAndTheCheckBoxIsAnswered) {
  TPointDlg tips;
  ASSERT_TRUE(tips.Create(nullptr, 0, true));
  EXPECT_EQ(win::GetWindowTextUtf8(tips.hwnd()), "ワンポイント");
  EXPECT_EQ(tips.PageText(), TipsPageText(0));
  // Going back from page 0 wraps to the last page, 7.
  tips.PreviousPage();
  EXPECT_EQ(tips.page(), 7);
  EXPECT_TRUE(tips.PageText().starts_with("<<最後に>>"));
  tips.NextPage();
  // 7 goes to 0, then to 1, which is shown as "2/8".
  tips.NextPage();
  EXPECT_EQ(tips.page(), 1);
  EXPECT_TRUE(tips.PageText().ends_with("2/8"));
  EXPECT_TRUE(tips.ShowNextTime());

  // "<<" ... ">>" bold and the reserved words in their colour.
  const auto styled = [&](std::string_view utf8) {
    for (const edit::StyledSpan& span : tips.PointEditor().LineStyles(0))
      if (span.text == Utf8ToSjis(utf8)) return std::optional<edit::TextStyle>(span.style);
    return std::optional<edit::TextStyle>();
  };
  tips.ShowPage(7);
  ASSERT_TRUE(styled("<<最後に>>").has_value());
  EXPECT_TRUE(styled("<<最後に>>")->bold);
  tips.ShowPage(0);
  ASSERT_TRUE(styled("KARVO").has_value());
  EXPECT_EQ(styled("KARVO")->fore, tips.PointEditor().ViewSettings().reserved.fore);
  EXPECT_TRUE(tips.PointEditor().ReadOnly());

  // The check box is found by its caption.
  const HWND check = FindWindowExW(tips.hwnd(), nullptr, L"BUTTON", win::Wide("次回起動時も表示").c_str());
  ASSERT_NE(check, nullptr);
  SendMessageW(check, BM_CLICK, 0, 0);
  EXPECT_FALSE(tips.ShowNextTime());
  // Cancel closes the dialog but keeps the unchecked answer.
  SendMessageW(tips.hwnd(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(tips.done());
  EXPECT_FALSE(tips.ShowNextTime());
}

}  // namespace
}  // namespace karvo
