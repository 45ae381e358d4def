// The command line dialog: histories read again before it opens, the pre-filled text offered, a
// preset command taken without the dialog.
#include "karvo/alias/win/command_line_dialog.h"

#include <windows.h>
#include <gtest/gtest.h>

#include "karvo/common/win/exe_dialog_ids.h"
#include "platform/win/wide.h"
#include "platform/win/window.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/memory_store.h"
#include "tests/support/scripted_prompter.h"

namespace karvo::testing {
namespace {

class PlainProtector : public SecretProtector {
 public:
  std::optional<std::string> Protect(std::string_view plain) override { return std::string(plain); }
  std::optional<std::string> Unprotect(std::string_view sealed) override { return std::string(sealed); }
};

// What the dialog showed when the timer closed it.
struct Seen {
  std::string text;
  LRESULT items = 0;
  bool shown = false;
};
Seen seen;

void CALLBACK AcceptDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = FindWindowW(L"#32770", L"ファイルの実行");
  if (!dialog) return;
  KillTimer(nullptr, timer);
  seen.shown = true;
  seen.text = win::GetWindowTextUtf8(GetDlgItem(dialog, IDC_EXE_COMBO));
  seen.items = SendDlgItemMessageW(dialog, IDC_EXE_COMBO, CB_GETCOUNT, 0, 0);
  SendMessageW(dialog, WM_COMMAND, IDOK, 0);
}

class CommandLineDialogTest : public ::testing::Test {
 protected:
  void StoreHistory(std::vector<std::string> commands) {
    HistoryLists stored;
    for (size_t i = 0; i < commands.size(); ++i) stored.commands[i] = commands[i];
    files.Put("C:\\Karvo\\Rireki.Dat", SerializeHistory(stored));
  }

  MemoryFileSystem files;
  MemoryStore registry;
  PlainProtector secrets;
  SettingsServices services{files, registry, secrets, "C:\\Karvo", "C:\\Karvo\\karvo.ini"};
  ScriptedPrompter prompter;
  HistoryLists histories;
};

TEST_F(CommandLineDialogTest, OkTakesThePrefilledTextWithTheStoredHistoryOffered) {
  StoreHistory({"dir /w", "notepad"});
  seen = {};
  SetTimer(nullptr, 0, 50, AcceptDialog);
  const auto text = AskCommandLine(nullptr, prompter, services, histories, {"\"C:\\tmp\\setup.exe\" ", std::nullopt});
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.text, "\"C:\\tmp\\setup.exe\" ");
  EXPECT_EQ(seen.items, 2);
  EXPECT_EQ(text, "\"C:\\tmp\\setup.exe\" ");
  EXPECT_EQ(histories.commands[1], "notepad");
}

TEST_F(CommandLineDialogTest, APresetCommandIsTakenWithoutTheDialog) {
  StoreHistory({"dir"});
  const auto text = AskCommandLine(nullptr, prompter, services, histories, {" \"C:\\a.txt\"", "notepad"});
  EXPECT_EQ(text, "notepad");
  EXPECT_EQ(histories.commands[0], "dir");
}

}  // namespace
}  // namespace karvo::testing
