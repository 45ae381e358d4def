// Resident mode and change monitoring in the running program: files made by another process appear in
// the pane half a second later with one re-read, a flood costs a few, a running file operation defers
// the re-read to its end, both panes on one folder follow; the tray icon, the screen-edge call-up and
// the resident commands.
#include <windows.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "karvo/resident/win/monitor_directory.h"
#include "karvo/resident/win/task_tray.h"
#include "platform/file_system.h"
#include "platform/text/paths.h"
#include "platform/win/wide.h"
#include "tests/support/memory_store.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/win/dialog_driver.h"
#include "tests/support/win/running_program.h"
#include "tests/support/win/temp_folder.h"

namespace karvo {
namespace {

using testing::PumpMessages;

bool Lists(const TKVFLIST& pane, const std::string& name) {
  for (int i = 0; i < pane.Count(); ++i) {
    if (pane.Item(i).Name() == name) return true;
  }
  return false;
}

// Made by another process, as a user's other program would.
void CreateByAnotherProcess(const std::string& path) {
  std::wstring line = L"cmd.exe /c type nul > \"" + win::WidePath(path) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                             &startup, &process));
  WaitForSingleObject(process.hProcess, 20000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

class ResidentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    left_ = temp_.File("left");
    right_ = temp_.File("right");
    CreateDirectoryW(win::WidePath(left_).c_str(), nullptr);
    CreateDirectoryW(win::WidePath(right_).c_str(), nullptr);
    program_ = std::make_unique<testing::RunningProgram>(prompter_, registry_, std::vector<std::string>{left_, right_});
    ASSERT_TRUE(program_->created());
  }
  void TearDown() override { program_.reset(); }

  ResidentSubsystem& resident() { return program_->subsystems().Resident(); }
  TKVFLIST& Pane(PaneSide side) { return program_->form().Pane(side); }
  void Pump(int ms) { PumpMessages(ms, program_->Preview()); }
  // Pumps until the pane lists `name` or the time is up.
  bool WaitFor(PaneSide side, const std::string& name, int ms) {
    for (int waited = 0; waited < ms; waited += 50) {
      if (Lists(Pane(side), name)) return true;
      Pump(50);
    }
    return Lists(Pane(side), name);
  }

  testing::TempFolder temp_;
  std::string left_, right_;
  testing::ScriptedPrompter prompter_;
  testing::MemoryStore registry_;
  std::unique_ptr<testing::RunningProgram> program_;
};

TEST_F(ResidentTest, AFileMadeByAnotherProcessAppearsAfterOneReread) {
  ASSERT_NE(resident().Monitor(PaneSide::kLeft), nullptr);
  EXPECT_FALSE(resident().Monitor(PaneSide::kLeft)->Failed());
  const int before = resident().Rereads(PaneSide::kLeft);
  CreateByAnotherProcess(JoinPath(left_, "new.txt"));
  EXPECT_TRUE(WaitFor(PaneSide::kLeft, "new.txt", 3000));
  Pump(700);
  EXPECT_EQ(resident().Rereads(PaneSide::kLeft) - before, 1);
  EXPECT_EQ(resident().Rereads(PaneSide::kRight), 0);  // the other folder did not change
}

TEST_F(ResidentTest, AFloodOfNoticesCostsAFewRereads) {
  const int before = resident().Rereads(PaneSide::kLeft);
  std::atomic<bool> done{false};
  std::thread maker([&] {
    for (int i = 0; i < 2000; ++i) {
      std::string name(1, 'f');
      name += std::to_string(i);
      CloseHandle(
          CreateFileW(win::WidePath(JoinPath(left_, name)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    }
    done = true;
  });
  while (!done) Pump(20);
  maker.join();
  EXPECT_TRUE(WaitFor(PaneSide::kLeft, "f1999", 3000));
  Pump(1200);
  const int rereads = resident().Rereads(PaneSide::kLeft) - before;
  EXPECT_GE(rereads, 1);
  EXPECT_LE(rereads, 5) << "one re-read per 500 ms at most";
}

TEST_F(ResidentTest, AFileOperationDefersTheRereadToItsEnd) {
  resident().BeginFileOperation();
  const int before = resident().Rereads(PaneSide::kLeft);
  CreateByAnotherProcess(JoinPath(left_, "during.txt"));
  Pump(1500);
  EXPECT_EQ(resident().Rereads(PaneSide::kLeft), before);
  EXPECT_FALSE(Lists(Pane(PaneSide::kLeft), "during.txt"));
  EXPECT_EQ(resident().EndFileOperation(0), 1);  // the left pane is re-read by the watchers
  Pump(ResidentSubsystem::kSettleMs + 300);
  EXPECT_EQ(resident().Rereads(PaneSide::kLeft), before + 1);
  EXPECT_TRUE(Lists(Pane(PaneSide::kLeft), "during.txt"));
}

// The program's own changes to a watched folder: the pane is read once, at the operation's end, not once
// by the command and once more by the notices half a second later.
TEST_F(ResidentTest, ACommandOfTheProgramReadsTheWatchedPaneOnceAtItsEnd) {
  struct Case {
    const char* command;
    const char* dialog;
    const char* typed;
    PaneSide changed;
    const char* appears;
  };
  const Case cases[] = {
      {"ファイルのコピー", "ファイルのコピー", "", PaneSide::kRight, "copied.txt"},
      {"拡張子の一括変更", "拡張子一括変更", "md", PaneSide::kLeft, "copied.md"},
      {"フォルダの作成", "フォルダの作成", "made", PaneSide::kLeft, "made"},
  };
  CloseHandle(CreateFileW(win::WidePath(JoinPath(left_, "copied.txt")).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          0, nullptr));
  program_->form().Settings().key_info.enter_new_folder = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    TKVFLIST& left = Pane(PaneSide::kLeft);
    left.RefreshKeepMarks();
    left.LocateName("copied.txt", false);
    left.SetMark(left.Cursor, true);
    Pump(800);  // earlier notices are over
    const int reads = Pane(c.changed).ReadCount();
    testing::DialogDriver driver;
    driver.Expect(c.dialog, testing::TypeAndEnter(c.typed));
    driver.Run([&] {
      EXPECT_TRUE(program_->form().InvokeCommand(c.command));
      for (int waited = 0; program_->roles().file_operations->OperationBusy() && waited < 10000; waited += 20) Pump(20);
    });
    Pump(1500);
    EXPECT_TRUE(Lists(Pane(c.changed), c.appears));
    EXPECT_EQ(Pane(c.changed).ReadCount() - reads, 1);
  }
}

TEST_F(ResidentTest, BothPanesOnOneFolderFollowAndAChangedFolderGetsANewWatcher) {
  Pane(PaneSide::kRight).SetDirectory(left_);
  Pane(PaneSide::kRight).LoadDirectory();
  ASSERT_EQ(resident().Monitor(PaneSide::kRight)->Folder(), left_);
  CreateByAnotherProcess(JoinPath(left_, "both.txt"));
  EXPECT_TRUE(WaitFor(PaneSide::kLeft, "both.txt", 3000));
  EXPECT_TRUE(WaitFor(PaneSide::kRight, "both.txt", 1000));
}

// A pane sent to a drive letter that does not answer (a stick pulled out, a drive without a medium): the
// pane shows no entries, no watcher is started there, the old one stays, and the program goes on.
TEST_F(ResidentTest, APaneOnADriveThatDoesNotAnswerKeepsItsWatcherAndTheProgramGoesOn) {
  const DWORD drives = GetLogicalDrives();
  char letter = 'Q';
  while (letter > 'D' && (drives & (1u << (letter - 'A')))) --letter;
  ASSERT_FALSE(drives & (1u << (letter - 'A')));
  const TMonitorDirectory* watcher = resident().Monitor(PaneSide::kLeft);
  ASSERT_NE(watcher, nullptr);
  Pane(PaneSide::kLeft).SetDirectory(std::string(1, letter) + ":\\");
  Pane(PaneSide::kLeft).LoadDirectory();
  Pump(300);
  EXPECT_TRUE(Pane(PaneSide::kLeft).NoDisk);
  EXPECT_EQ(Pane(PaneSide::kLeft).Count(), 0);
  EXPECT_EQ(resident().Monitor(PaneSide::kLeft), watcher) << "no watcher for a drive that does not answer";
  EXPECT_EQ(watcher->Folder(), left_);

  // Back on a folder that exists the pane is watched again.
  Pane(PaneSide::kLeft).SetDirectory(right_);
  Pane(PaneSide::kLeft).LoadDirectory();
  EXPECT_EQ(resident().Monitor(PaneSide::kLeft)->Folder(), right_);
  CreateByAnotherProcess(JoinPath(right_, "after.txt"));
  EXPECT_TRUE(WaitFor(PaneSide::kLeft, "after.txt", 3000));
}

TEST_F(ResidentTest, TheResidentCommandsPutTheIconInTheTrayAndTakeItOut) {
  ASSERT_TRUE(program_->form().Commands().Invoke(command::kResident));
  ASSERT_NE(resident().Tray(), nullptr);
  EXPECT_TRUE(resident().Tray()->Added());
  EXPECT_TRUE(program_->form().Resident);
  // A double click on the icon brings the hidden window back.
  ShowWindow(program_->form().hwnd(), SW_HIDE);
  resident().Tray()->OnNotice(WM_LBUTTONDBLCLK);
  EXPECT_TRUE(IsWindowVisible(program_->form().hwnd()));
  ASSERT_TRUE(program_->form().Commands().Invoke(command::kLeaveResident));
  EXPECT_FALSE(resident().Tray()->Added());
  EXPECT_FALSE(program_->form().Resident);
}

TEST_F(ResidentTest, ThePointerAtAnEnabledCornerOnTwoPollsCallsTheWindowUp) {
  program_->form().Settings().key_info.screen_edges = {true, false, false, false, false, false, false, false};
  ShowWindow(program_->form().hwnd(), SW_HIDE);
  SetCursorPos(0, 0);
  resident().OnTimer(MainTimer::ScreenEdge);
  EXPECT_FALSE(IsWindowVisible(program_->form().hwnd()));  // one tick is a touch
  resident().OnTimer(MainTimer::ScreenEdge);
  EXPECT_TRUE(IsWindowVisible(program_->form().hwnd()));
  SetCursorPos(400, 400);
}

TEST(TaskTray, IdsAndTheirChecks) {
  TTaskTray first(nullptr), second(nullptr);
  EXPECT_EQ(second.IconID(), first.IconID() + 1);
  EXPECT_THROW(second.SetIconID(0), std::runtime_error);
  EXPECT_THROW(second.SetIconID(first.IconID()), std::runtime_error);
  EXPECT_THROW(second.SetRegistered(true), std::runtime_error);  // no icon
}

}  // namespace
}  // namespace karvo
