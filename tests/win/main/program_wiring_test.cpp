// The program as karvo.exe wires it: every role filled, the commands of the table that have no handler
// yet listed (a list that shrinks as the areas land), and the one command path's rules whatever names
// the command.
#include <windows.h>
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "karvo/main/win/main_form.h"
#include "karvo/main/win/program_subsystems.h"
#include "platform/win/wide.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/win/dialog_driver.h"
#include "tests/support/win/running_program.h"
#include "tests/support/win/system_services.h"
#include "tests/support/win/temp_folder.h"
#include "tests/support/win/test_installation.h"

namespace karvo {
namespace {

// The commands of the table whose areas are not built yet.
const std::vector<std::string_view> kNotBuiltYet = {};

class ProgramWiringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installation_.Settle();
    CreateDirectoryW(win::Wide(folder_.File("work")).c_str(), nullptr);
    CloseHandle(CreateFileW(win::Wide(folder_.File("work\\a.txt")).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                            nullptr));
    program_ = std::make_unique<testing::RunningProgram>(
        prompter_, installation_.registry(), std::vector<std::string>{folder_.File("work"), folder_.File("work")});
    ASSERT_TRUE(program_->created());
    form_ = &program_->form();
  }
  void TearDown() override { program_.reset(); }

  testing::TestInstallation installation_{"wiring-test"};
  testing::TempFolder folder_;
  testing::ScriptedPrompter prompter_;
  std::unique_ptr<testing::RunningProgram> program_;
  TKVFORM* form_ = nullptr;
};

TEST_F(ProgramWiringTest, EveryRoleIsFilledAndTheUnbuiltCommandsAreListed) {
  EXPECT_TRUE(program_->roles().Missing().empty());
  std::vector<std::string_view> unbuilt;
  for (const CommandInfo* info : form_->Commands().Unbuilt()) unbuilt.push_back(info->name);
  std::cout << "commands without a handler yet (" << unbuilt.size() << " of " << kCommandCount - 1 << "):";
  for (std::string_view name : unbuilt) std::cout << " " << name;
  std::cout << "\n";
  EXPECT_EQ(unbuilt, kNotBuiltYet) << "a command that lands leaves kNotBuiltYet";
}

TEST_F(ProgramWiringTest, AMainWindowWithoutARoleIsNotCreated) {
  MainRoles partial = program_->roles();
  partial.ftp = nullptr;
  MainFormOptions options;
  options.quit_on_destroy = false;
  TKVFORM other(testing::SystemMainFormServices(prompter_, installation_.registry(), partial), std::move(options));
  EXPECT_FALSE(other.Create());
  ASSERT_FALSE(prompter_.asked().empty());
  EXPECT_NE(prompter_.asked().back().text.find("ftp"), std::string::npos);
}

TEST_F(ProgramWiringTest, MenuNamesRunTheTableCommandAndItsRulesAndTheFileOperationsAnswerBusy) {
  // On an empty pane the menu caption of a command that needs entries does nothing: a dialog would fail
  // the driver, which expects none.
  TKVFLIST& pane = form_->ActiveList();
  pane.SetEntries({});
  testing::DialogDriver none;
  none.Run([&] { EXPECT_TRUE(form_->InvokeCommand("名前変更(&N)")); });

  // With entries the same caption opens the rename dialog, and the close sequence would see the
  // operation running.
  pane.LoadDirectory();
  pane.LocateName("a.txt", false);
  bool busy_while_shown = false;
  testing::DialogDriver rename;
  rename.Expect("名前の変更", [&](testing::OpenDialog& dialog) {
    busy_while_shown = program_->roles().file_operations->OperationBusy();
    dialog.Press(VK_ESCAPE);
  });
  rename.Run([&] { EXPECT_TRUE(form_->InvokeCommand("名前変更(&N)")); });
  EXPECT_TRUE(busy_while_shown);
  EXPECT_FALSE(program_->roles().file_operations->OperationBusy());
}

}  // namespace
}  // namespace karvo
