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
  resident().EndFileOperation();
  EXPECT_EQ(resident().Rereads(PaneSide::kLeft), before + 1);
  EXPECT_TRUE(Lists(Pane(PaneSide::kLeft), "during.txt"));
}

TEST_F(ResidentTest, BothPanesOnOneFolderFollowAndAChangedFolderGetsANewWatcher) {
  Pane(PaneSide::kRight).SetDirectory(left_);
  Pane(PaneSide::kRight).LoadDirectory();
  ASSERT_EQ(resident().Monitor(PaneSide::kRight)->Folder(), left_);
  CreateByAnotherProcess(JoinPath(left_, "both.txt"));
  EXPECT_TRUE(WaitFor(PaneSide::kLeft, "both.txt", 3000));
  EXPECT_TRUE(WaitFor(PaneSide::kRight, "both.txt", 1000));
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
