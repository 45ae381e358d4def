// The command line and outside-program commands on a real main window: the pre-filled text from the
// cursor entry, the command history written to "Rireki.Dat", the log lines, the external editor on the
// cursor entry or the marked ones with the alias recorder, and the log pane's display toggle.
#include "karvo/alias/win/command_line_commands.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "karvo/main/win/main_form.h"
#include "platform/app_locations.h"
#include "platform/win/process_setup.h"
#include "platform/win/wide.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/win/dialog_driver.h"
#include "tests/support/win/message_pump.h"
#include "tests/support/win/system_services.h"
#include "tests/support/win/temp_folder.h"
#include "tests/support/win/test_installation.h"
#include "tests/support/win/test_roles.h"

namespace karvo {
namespace {

void Pump(int milliseconds = 100) { testing::PumpMessages(milliseconds); }

class CommandLineCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installation_.Settle();
    for (const char* name : {"setup.exe", "readme.txt", "b.txt"})
      CloseHandle(
          CreateFileW(win::Wide(folder_.File(name)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    MainFormOptions options;
    options.arguments = {folder_.path(), folder_.path()};
    options.quit_on_destroy = false;
    form_ = std::make_unique<TKVFORM>(testing::SystemMainFormServices(prompter_, registry_, subsystems_.roles),
                                      std::move(options));
    subsystems_.Bind(*form_);
    ASSERT_TRUE(form_->Create());
    commands_.emplace(*form_, prompter_);
    commands_->RegisterCommands(form_->Commands());
    form_->Show(SW_SHOWNORMAL);
    Pump();
  }
  void TearDown() override {
    commands_.reset();
    form_.reset();
  }

  // Runs a command whose command line dialog the driver answers with `script`; answers what the
  // dialog showed in its input when it opened.
  std::string RunDialogCommand(std::string_view command, testing::DialogDriver::Script script) {
    std::string prefill;
    testing::DialogDriver driver;
    driver.Expect("ファイルの実行", [&](testing::OpenDialog& dialog) {
      prefill = dialog.FocusText();
      script(dialog);
    });
    driver.Run([&] { EXPECT_TRUE(form_->InvokeCommand(command)); });
    return prefill;
  }
  std::string Prefill(std::string_view command) { return RunDialogCommand(command, testing::PressEscape()); }
  void Execute(std::string_view text) {
    RunDialogCommand("コマンドライン実行（空）", testing::TypeAndEnter(std::string(text)));
  }
  void PutCursorOn(std::string_view name) { form_->ActiveList().LocateName(name, false); }
  HistoryLists StoredHistories() {
    HistoryLists stored;
    LoadSettings(form_->SettingsAccess(), stored);
    return stored;
  }
  std::string LastLogLines(size_t count) {
    RirekiEdit& log = form_->Log();
    std::string text;
    for (size_t i = log.LineCount() >= count ? log.LineCount() - count : 0; i < log.LineCount(); ++i)
      text += log.Line(i) + "\n";
    return text;
  }

  testing::TestInstallation installation_{"cmdline-test"};
  const testing::TempFolder& program_ = installation_.program();
  ValueStore& registry_ = installation_.registry();
  testing::TempFolder folder_;
  testing::ScriptedPrompter prompter_;
  testing::TestRoles subsystems_;
  std::unique_ptr<TKVFORM> form_;
  std::optional<CommandLineCommands> commands_;
};

TEST_F(CommandLineCommandsTest, TheDialogIsPrefilledFromTheCursorEntry) {
  const std::string& dir = folder_.path();
  PutCursorOn("setup.exe");
  EXPECT_EQ(Prefill("コマンドライン実行"), "\"" + dir + "\\setup.exe\" ");
  PutCursorOn("readme.txt");
  EXPECT_EQ(Prefill("コマンドライン実行"), " \"" + dir + "\\readme.txt\"");
  EXPECT_EQ(Prefill("コマンドライン実行（空）"), "");
  PutCursorOn("..");
  EXPECT_EQ(Prefill("コマンドライン実行"), "");

  // A drive root: the folder part is the drive alone.
  TKVFLIST& pane = form_->ActiveList();
  pane.SetDirectory("C:\\");
  pane.LoadDirectory();
  ASSERT_GT(pane.Count(), 0);
  const std::string name(pane.CursorItem()->Name());
  EXPECT_EQ(Prefill("コマンドライン実行"), " \"C:\\" + name + "\"");
  // Cancelling executes nothing but still ends the command.
  EXPECT_EQ(LastLogLines(1), "Ready.\n");
  EXPECT_TRUE(form_->Histories().commands[0].empty());
}

TEST_F(CommandLineCommandsTest, ExecutedCommandsEnterTheStoredHistory) {
  Execute("dir /w");
  EXPECT_EQ(LastLogLines(2), "[:コマンド:] dir /w\nReady.\n");
  Execute("notepad");
  Execute("dir /w");
  Execute("DIR /W");  // found by its upper-case form: the stored spelling moves to the front
  HistoryLists stored = StoredHistories();
  EXPECT_EQ(stored.commands[0], "dir /w");
  EXPECT_EQ(stored.commands[1], "notepad");
  EXPECT_EQ(stored.commands[2], "");

  for (int i = 1; i <= 20; ++i) commands_->ExecuteCommandLine("command " + std::to_string(i));
  stored = StoredHistories();
  EXPECT_EQ(stored.commands[0], "command 20");
  EXPECT_EQ(stored.commands[19], "command 1");  // the 21st distinct command pushed "dir /w" out
  EXPECT_EQ(form_->Histories().commands, stored.commands);
}

TEST_F(CommandLineCommandsTest, TheExternalEditorOpensTheCursorEntryOrTheMarkedOnesAndIsRecorded) {
  // A program that exists and ends at once.
  const std::string module = win::ModulePath();
  form_->Settings().set.edit = module.substr(0, module.rfind('\\')) + "\\karvo_probe.exe";
  subsystems_.recording = true;
  const std::string& dir = folder_.path();
  PutCursorOn("readme.txt");
  EXPECT_TRUE(form_->InvokeCommand("テキストエディタ"));
  EXPECT_EQ(LastLogLines(3),
            "[:ALIAS:]  ... edit \"" + dir + "\\readme.txt\"\n[:編集:] " + dir + "\\readme.txt\nReady.\n");

  TKVFLIST& pane = form_->ActiveList();
  PutCursorOn("b.txt");
  pane.ToggleMark(false);
  PutCursorOn("readme.txt");
  pane.SetMark(pane.Cursor, true);
  subsystems_.recorded.clear();
  EXPECT_TRUE(form_->InvokeCommand("エディタで編集"));
  EXPECT_EQ(subsystems_.recorded, (std::vector<std::string>{"cd \"" + dir + "\"", "edit \"b.txt\" \"readme.txt\""}));
  EXPECT_EQ(LastLogLines(2), "[:編集:] \"b.txt\" \"readme.txt\"\nReady.\n");
  wchar_t current[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, current);
  EXPECT_EQ(win::Utf8(current), dir);  // the marked names are relative to the pane's folder
}

TEST_F(CommandLineCommandsTest, TheDisplayToggleCollapsesAndRestoresTheLogPane) {
  const int shown = form_->Layout().log.height;
  ASSERT_GT(shown, 0);
  EXPECT_TRUE(form_->InvokeCommand("状況表示"));
  EXPECT_EQ(form_->Layout().log.height, 0);
  EXPECT_FALSE(form_->Settings().info.command_bar);
  EXPECT_TRUE(form_->InvokeCommand("状況表示"));
  EXPECT_EQ(form_->Layout().log.height, shown);
}

}  // namespace
}  // namespace karvo
