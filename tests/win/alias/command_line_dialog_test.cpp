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
#include "tests/support/win/dialog_driver.h"

namespace karvo::testing {
namespace {

// Passes text through unchanged in both directions, so the settings services can be built without
// real protection; Protect and Unprotect never fail here.
class PlainProtector : public SecretProtector {
 public:
  std::optional<std::string> Protect(std::string_view plain) override { return std::string(plain); }
  std::optional<std::string> Unprotect(std::string_view sealed) override { return std::string(sealed); }
};

class CommandLineDialogTest : public ::testing::Test {
 protected:
  // Fills the history slots in order from slot 0, then writes the serialized lists to Rireki.Dat
  // in the program folder that `services` names, where AskCommandLine reads them again.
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
  // Starts empty, so any command seen in it afterwards can only have come from the stored file.
  HistoryLists histories;
};

TEST_F(CommandLineDialogTest, OkTakesThePrefilledTextWithTheStoredHistoryOffered) {
  StoreHistory({"dir /w", "notepad"});
  std::string shown;
  LRESULT items = 0;
  DialogDriver driver;
  driver.Expect("ファイルの実行", [&](OpenDialog& dialog) {
    shown = dialog.FocusText();
    // The combo's item count is 2 because the two stored commands are offered, even though
    // `histories` was empty before the call.
    items = SendDlgItemMessageW(dialog.hwnd(), IDC_EXE_COMBO, CB_GETCOUNT, 0, 0);
    dialog.Press(VK_RETURN);
  });
  std::optional<std::string> text;
  driver.Run([&] {
    // No preset command (std::nullopt), so the dialog opens and Enter accepts the pre-filled text
    // unchanged.
    text = AskCommandLine(nullptr, prompter, services, histories, {"\"C:\\tmp\\setup.exe\" ", std::nullopt});
  });
  EXPECT_EQ(shown, "\"C:\\tmp\\setup.exe\" ");
  EXPECT_EQ(items, 2);
  EXPECT_EQ(text, "\"C:\\tmp\\setup.exe\" ");
  EXPECT_EQ(histories.commands[1], "notepad");
}

TEST_F(CommandLineDialogTest, APresetCommandIsTakenWithoutTheDialog) {
  StoreHistory({"dir"});
  // With a preset, no dialog opens and no driver answers one; the history is still read, as the
  // check on slot 0 shows.
  const auto text = AskCommandLine(nullptr, prompter, services, histories, {" \"C:\\a.txt\"", "notepad"});
  EXPECT_EQ(text, "notepad");
  EXPECT_EQ(histories.commands[0], "dir");
}

}  // namespace
}  // namespace karvo::testing
