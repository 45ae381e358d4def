// The key assignment dialog under Wine, driven through its controls' messages as a user's clicks send
// them: binding Ctrl+Shift+F5, "なし", aliases, the option rules, OK writing the files and Cancel
// leaving the bindings as they were.
#include "karvo/main/win/key_assign_dialog.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include "karvo/main/win/key_assign_ids.h"
#include "platform/settings/ini_document.h"
#include "platform/text/codepage.h"
#include "platform/win/wide.h"
#include "tests/support/win/dialog_driver.h"
#include "tests/support/win/temp_folder.h"

namespace karvo {
namespace {

// Maps a key name plus Shift/Ctrl onto a slot index. The lookup result is dereferenced, so the
// name must be one the key table knows.
int Slot(std::string_view key, bool shift = false, bool ctrl = false) {
  return SlotIndex(*KeyIndexOfName(key), shift, ctrl);
}

// What a user's clicks make the controls send.
class KeyAssignUi {
 public:
  explicit KeyAssignUi(HWND dialog) : dialog_(dialog) {}

  HWND Item(int id) const { return GetDlgItem(dialog_, id); }
  // BM_CLICK makes the button act as if clicked and notify the dialog, so check boxes toggle and
  // OK/Cancel close as they would for a user.
  void Click(int id) { SendMessageW(Item(id), BM_CLICK, 0, 0); }
  bool Checked(int id) const { return SendMessageW(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  // The row index passed is the key's index, so this relies on the key list's rows following
  // key-index order. Setting the selected and focused state sends the dialog the list view's
  // state-change notification.
  void ChooseKey(std::string_view key) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(Item(IDC_KEY_VIEW), LVM_SETITEMSTATE, static_cast<WPARAM>(*KeyIndexOfName(key)),
                 reinterpret_cast<LPARAM>(&item));
  }
  // Group numbers start at 1 and combo rows at 0. CB_SETCURSEL sends no notification, so
  // CBN_SELCHANGE is sent by hand, the way the combo box would send it on a user's choice.
  void ChooseGroup(int group) {
    SendMessageW(Item(IDC_GROUP_COMBO), CB_SETCURSEL, static_cast<WPARAM>(group - 1), 0);
    SendMessageW(dialog_, WM_COMMAND, MAKEWPARAM(IDC_GROUP_COMBO, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Item(IDC_GROUP_COMBO)));
  }
  // The search starts from -1, which covers the whole list. The ASSERT_GE inside a void helper
  // only leaves the helper; the calling test continues.
  void ChooseCommand(std::string_view name) {
    const LRESULT row = SendMessageW(Item(IDC_COMMAND_LIST), LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(win::Wide(name).c_str()));
    ASSERT_GE(row, 0) << name;
    // LB_SETCURSEL does not notify either, hence the LBN_SELCHANGE sent by hand on the next line.
    SendMessageW(Item(IDC_COMMAND_LIST), LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessageW(dialog_, WM_COMMAND, MAKEWPARAM(IDC_COMMAND_LIST, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Item(IDC_COMMAND_LIST)));
  }
  // An empty string stands for "no row selected", which LB_GETCURSEL reports as a negative value.
  std::string SelectedCommand() const {
    const LRESULT row = SendMessageW(Item(IDC_COMMAND_LIST), LB_GETCURSEL, 0, 0);
    if (row < 0) return {};
    std::wstring text(static_cast<size_t>(SendMessageW(Item(IDC_COMMAND_LIST), LB_GETTEXTLEN, row, 0)), L'\0');
    SendMessageW(Item(IDC_COMMAND_LIST), LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
    return win::Utf8(text);
  }
  // Converts the zero-based combo row back to the one-based group number that ChooseGroup takes.
  int Group() const { return static_cast<int>(SendMessageW(Item(IDC_GROUP_COMBO), CB_GETCURSEL, 0, 0)) + 1; }
  int CommandCount() const { return static_cast<int>(SendMessageW(Item(IDC_COMMAND_LIST), LB_GETCOUNT, 0, 0)); }
  // Reads sub-item 1, the binding column, of the key's row. Text longer than 127 characters would
  // be cut off.
  std::string BindingShown(std::string_view key) const {
    wchar_t buffer[128] = {};
    LVITEMW item{};
    item.iSubItem = 1;
    item.pszText = buffer;
    item.cchTextMax = 128;
    SendMessageW(Item(IDC_KEY_VIEW), LVM_GETITEMTEXTW, static_cast<WPARAM>(*KeyIndexOfName(key)),
                 reinterpret_cast<LPARAM>(&item));
    return win::Utf8(buffer);
  }

 private:
  HWND dialog_;
};

class KeyAssignDialogTest : public ::testing::Test {
 protected:
  // Writes the settings file in Shift-JIS with one SET value and three bindings: F5 on a command,
  // F6 on a listed alias, and F7 on a name found in no group. LoadKeys then reads them into
  // `bindings`.
  KeyAssignDialogTest() {
    SystemFileSystem().WriteFileAtomic(paths.settings_file,
                                       Utf8ToSjis("[SET]\r\nEDIT=x\r\n[KEY_SET]\r\nF5=ファイルのコピー\r\n"
                                                  "F6=myAlias\r\nF7=古いコマンド\r\n"));
    bindings.LoadKeys(false, false);
  }
  std::string KeyFile() { return SystemFileSystem().ReadFile(paths.key_file).value_or(""); }
  IniDocument Settings() { return IniDocument::Parse(SystemFileSystem().ReadFile(paths.settings_file).value_or("")); }

  testing::TempFolder folder;
  KeyFilePaths paths{folder.File("KFKey.Dat"), folder.File("karvo.def"), folder.File("UserKey.def"),
                     folder.File("karvo.ini")};
  KeyBindings bindings{SystemFileSystem(), paths};
  // The two aliases differ only in letter case, so the tests can tell an exact-name match from a
  // looser one.
  std::vector<std::string> aliases{"myalias", "myAlias"};
};

TEST_F(KeyAssignDialogTest, BindsCtrlShiftF5AndOkWritesTheKeyFileAndTheOptions) {
  TKeyAssign dialog(bindings, aliases);
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  KeyAssignUi ui(dialog.hwnd());
  EXPECT_EQ(ui.Group(), 1);
  EXPECT_EQ(ui.CommandCount(), static_cast<int>(CommandsOfGroup(CommandGroup::kFileOperations).size()));
  // Until a key row is chosen, no command row is selected.
  EXPECT_EQ(ui.SelectedCommand(), "") << "no command is chosen before a key";
  EXPECT_EQ(ui.BindingShown("F5"), "ファイルのコピー");

  ui.ChooseCommand("ファイルの移動");
  // Choosing a command with no key row selected has no effect, and the selection is dropped again.
  EXPECT_EQ(ui.SelectedCommand(), "") << "without a key row the choice is cleared";

  ui.Click(IDC_SHIFT_CHECK);
  ui.Click(IDC_CTRL_CHECK);
  // With Shift and Ctrl checked, the column shows the Ctrl+Shift slot of each key, and F5's
  // Ctrl+Shift slot starts empty.
  EXPECT_EQ(ui.BindingShown("F5"), "") << "the column shows the Ctrl+Shift state";
  ui.ChooseKey("F5");
  EXPECT_EQ(ui.SelectedCommand(), "なし");
  ui.ChooseGroup(static_cast<int>(CommandGroup::kOther));
  ui.ChooseCommand("ヘルプ");
  EXPECT_EQ(ui.BindingShown("F5"), "ヘルプ");

  ui.Click(IDC_INC_SEARCH);
  // Unchecking the initial search disables its modifier boxes.
  EXPECT_FALSE(IsWindowEnabled(ui.Item(IDC_INC_CTRL))) << "the initial search's modifiers follow its box";
  ui.Click(IDC_FILE_SHIFT);  // FCtrl is off: the last one cannot be unchecked
  EXPECT_TRUE(ui.Checked(IDC_FILE_SHIFT));

  ui.Click(IDOK);
  EXPECT_EQ(dialog.result(), IDOK);
  const std::string bytes = KeyFile();
  // The key file is written whole at a fixed size. Each slot's record starts at its index times
  // 100.
  ASSERT_EQ(bytes.size(), 27600u);
  const size_t at = static_cast<size_t>(Slot("F5", true, true)) * 100;
  // The three double-byte characters of "ヘルプ" take 6 bytes in Shift-JIS, and a terminating zero
  // follows them, which makes 7.
  EXPECT_EQ(bytes.substr(at, 7), Utf8ToSjis("ヘルプ") + '\0');
  const IniDocument settings = Settings();
  // OK writes the option changes: INCSEARCH goes to 0 and FILESEARCH_SHIFT stays 1.
  // FILESEARCH_WAIT is written though never touched, and the SET section's EDIT survives the
  // rewrite.
  EXPECT_EQ(settings.Get("KEY", "INCSEARCH"), "0");
  EXPECT_EQ(settings.Get("KEY", "FILESEARCH_SHIFT"), "1");
  EXPECT_EQ(settings.Get("KEY", "FILESEARCH_WAIT"), "3");
  EXPECT_EQ(settings.Get("SET", "EDIT"), "x");

  // Reloading from disk shows that the binding and option came from the written files, not from
  // state held in memory.
  bindings.LoadKeys(false, false);
  EXPECT_EQ(bindings.Slots()[Slot("F5", true, true)], "ヘルプ") << "read back from the key file";
  EXPECT_FALSE(bindings.Options().initial_search);
}

TEST_F(KeyAssignDialogTest, KeyRowsShowTheirGroupAliasesByExactNameAndNoneEmptiesTheSlot) {
  TKeyAssign dialog(bindings, aliases);
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  KeyAssignUi ui(dialog.hwnd());
  ui.ChooseKey("F6");
  // A key bound to an alias opens the alias group, which lists just the two aliases.
  EXPECT_EQ(ui.Group(), static_cast<int>(CommandGroup::kAliases));
  EXPECT_EQ(ui.CommandCount(), 2);
  // The row selected is the exact stored name "myAlias", not the other alias that differs only in
  // case.
  EXPECT_EQ(ui.SelectedCommand(), "myAlias");
  ui.ChooseKey("F7");
  // A name that is in no group falls back to group 1 with "なし" selected.
  EXPECT_EQ(ui.Group(), 1) << "a name found nowhere shows \"なし\"";
  EXPECT_EQ(ui.SelectedCommand(), "なし");
  ui.ChooseKey("F5");
  EXPECT_EQ(ui.SelectedCommand(), "ファイルのコピー");
  // Choosing "なし" empties the slot in `bindings` at once, before OK. The cancel test shows that
  // Cancel undoes such changes.
  ui.ChooseCommand("なし");
  EXPECT_EQ(ui.BindingShown("F5"), "");
  EXPECT_EQ(bindings.Slots()[Slot("F5")], "");
  ui.ChooseKey("F6");
  ui.ChooseCommand("myalias");
  EXPECT_EQ(bindings.Slots()[Slot("F6")], "myalias");
  ui.Click(IDCANCEL);
  EXPECT_EQ(dialog.result(), IDCANCEL);
}

TEST_F(KeyAssignDialogTest, CancelAfterSeveralChangesLeavesBindingsOptionsAndFilesAsTheyWere) {
  // Snapshots of the bindings, options and both files, so every change made in the dialog can be
  // checked as undone after Escape.
  const KeySlots slots_before = bindings.Slots();
  const KeyOptions options_before = bindings.Options();
  const std::string key_file_before = KeyFile();
  const std::string settings_before = SystemFileSystem().ReadFile(paths.settings_file).value_or("");

  testing::DialogDriver driver;
  // The callback runs when the window titled "キー設定" opens during the modal RunKeyAssign. It
  // changes two bindings and two options, then leaves with Escape.
  driver.Expect("キー設定", [](testing::OpenDialog& dialog) {
    KeyAssignUi ui(dialog.hwnd());
    ui.ChooseKey("F5");
    ui.ChooseCommand("なし");
    ui.ChooseKey("A");
    ui.ChooseCommand("ファイルの削除");
    EXPECT_EQ(ui.BindingShown("A"), "ファイルの削除");
    ui.Click(IDC_NUM_DRIVE);
    ui.Click(IDC_FILE_CTRL);
    dialog.Press(VK_ESCAPE);
  });
  driver.Run([&] { RunKeyAssign(nullptr, bindings, aliases); });

  EXPECT_EQ(bindings.Slots(), slots_before);
  EXPECT_EQ(bindings.Options(), options_before);
  EXPECT_EQ(KeyFile(), key_file_before);
  EXPECT_EQ(SystemFileSystem().ReadFile(paths.settings_file).value_or(""), settings_before);
}

}  // namespace
}  // namespace karvo
