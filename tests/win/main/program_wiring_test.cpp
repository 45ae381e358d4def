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
#include "tests/support/win/message_pump.h"
#include "tests/support/win/running_program.h"
#include "tests/support/win/system_services.h"
#include "tests/support/win/temp_folder.h"
#include "tests/support/win/test_installation.h"

namespace karvo {
namespace {

// The commands of the table whose areas are not built yet.
const std::vector<std::string_view> kNotBuiltYet = {
    "ファイルのコピー",
    "ファイルの移動",
    "ごみ箱へ削除",
    "ファイルの削除",
    "他アプリへのドロップ",
    "ファイル閲覧",
    "ディスクフォーマット",
    "ディスクの複製",
    "ファイルソート",
    "ウィンドウ比較マーク",
    "ファイル分割",
    "ファイル結合",
    "ファイル圧縮",
    "ファイル解凍",
    "自己解凍書庫の作成",
    "ルートフォルダに移動",
    "直前のフォルダに移動",
    "パス変更",
    "KARVOテキストエディタ",
    "フォルダジャンプ",
    "ジャンプフォルダに格納",
    "両方のパスを同じに",
    "ファイル検索",
    "常駐",
    "常駐解除",
    "フィルタ設定",
    "ＤＯＣ",
    "音楽",
    "画像",
    "プログラム",
    "実行ファイル",
    "圧縮ファイル",
    "その他１",
    "その他２",
    "コンテキストメニュー",
    "エイリアス登録",
    "ヘルプ",
    "GREP（ファイルから文字列検索）",
    "新規テキストファイル作成",
    "フォルダの同期",
    "プロパティ",
    "Tree表示切替",
    "エイリアスランチャーへ",
    "エイリアスランチャーから抜ける",
    "エイリアスランチャー表示切替",
};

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

// Answers the input dialog with Cancel from a timer of its modal loop, noting whether the file operations
// said they were busy while it was shown.
struct DialogWatch {
  static inline MainRoles* roles = nullptr;
  static inline int shown = 0;
  static inline bool busy_while_shown = false;
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = FindWindowW(L"#32770", nullptr);
    DWORD process = 0;
    if (!dialog || (GetWindowThreadProcessId(dialog, &process), process != GetCurrentProcessId()) ||
        !IsWindowVisible(dialog))
      return;
    ++shown;
    busy_while_shown = roles->file_operations->OperationBusy();
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  }
};

TEST_F(ProgramWiringTest, MenuNamesRunTheTableCommandAndItsRulesAndTheFileOperationsAnswerBusy) {
  DialogWatch::roles = &program_->roles();
  DialogWatch::shown = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, DialogWatch::OnTimer);

  // On an empty pane the menu caption of a command that needs entries does nothing: no dialog.
  TKVFLIST& pane = form_->ActiveList();
  pane.SetEntries({});
  EXPECT_TRUE(form_->InvokeCommand("名前変更(&N)"));
  testing::PumpMessages(150);
  EXPECT_EQ(DialogWatch::shown, 0);

  // With entries the same caption opens the rename dialog, and the close sequence would see the
  // operation running.
  pane.LoadDirectory();
  pane.LocateName("a.txt", false);
  EXPECT_TRUE(form_->InvokeCommand("名前変更(&N)"));
  KillTimer(nullptr, timer);
  EXPECT_EQ(DialogWatch::shown, 1);
  EXPECT_TRUE(DialogWatch::busy_while_shown);
  EXPECT_FALSE(program_->roles().file_operations->OperationBusy());
}

}  // namespace
}  // namespace karvo
