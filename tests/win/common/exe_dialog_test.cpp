// The one-line input dialog: what each role shows, that each role reads what the user typed (through
// the dialog driver), the history keys, the rename selections and the characters a new folder's name
// refuses.
#include "karvo/common/win/exe_dialog.h"

#include <windows.h>
#include <gtest/gtest.h>

#include "karvo/common/win/exe_dialog_ids.h"
#include "platform/win/wide.h"
#include "platform/win/window.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/win/dialog_driver.h"

namespace karvo {
namespace {

namespace ed = exe_dialog;

// Each test shares one modeless dialog whose prompter records every message it shows; a test may
// destroy the window and Open the same object again.
class ExeDlgTest : public ::testing::Test {
 protected:
  // Only a window that is still open is destroyed, since several tests already destroy theirs.
  void TearDown() override {
    if (dialog.hwnd()) DestroyWindow(dialog.hwnd());
  }
  // Caption, selector and prefilled text are set before CreateModeless, because the window is laid
  // out from them while it is created.
  HWND Open(std::string_view caption, ed::RoleSelector selector, std::string_view edit_text = {}) {
    dialog.caption = caption;
    dialog.selector = selector;
    dialog.edit_text = edit_text;
    HWND hwnd = dialog.CreateModeless(nullptr);
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
  }
  HWND Item(int id) const { return GetDlgItem(dialog.hwnd(), id); }
  bool Visible(int id) const { return IsWindowVisible(Item(id)) != FALSE; }
  // Positions are in UTF-16 units: in "報告.old.txt", 報告 takes 2 units, so the name "報告.old" spans
  // 0–6 and "txt" spans 7–10.
  std::pair<DWORD, DWORD> EditSelection() const {
    DWORD from = 0, to = 0;
    SendMessageW(Item(IDC_EXE_EDIT), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    return {from, to};
  }
  // The key goes straight to the control, without a message loop; for the drop-down it goes to the
  // child edit field, because that field has the focus and handles the keys. An lParam of 1 means
  // a repeat count of one.
  void Key(int id, UINT vk) {
    HWND target = Item(id);
    if (id == IDC_EXE_COMBO) target = GetWindow(target, GW_CHILD);  // the drop-down's edit field
    SendMessageW(target, WM_KEYDOWN, vk, 1);
  }

  // The prompter is declared before the dialog that holds a reference to it, so it is constructed
  // first.
  testing::ScriptedPrompter prompter;
  TExeDlg dialog{prompter};
};

// Either label counts, because the destination roles show one in place of the other.
bool LabelShown(HWND dialog) {
  return IsWindowVisible(GetDlgItem(dialog, IDC_EXE_LABEL)) || IsWindowVisible(GetDlgItem(dialog, IDC_EXE_DEST_LABEL));
}

// Maps the control's screen rectangle into the dialog's client coordinates; the RECT is passed as
// its two corner POINTs.
RECT RectIn(HWND dialog, HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

TEST_F(ExeDlgTest, EachRoleShowsItsInputLabelAndHelp) {
  const struct {
    std::string_view caption;
    ed::RoleSelector selector;
    bool edit_field, label, help;
  } roles[] = {
      {ed::kRun, ed::RoleSelector::kByCaption, false, true, false},
      {ed::kCopyTo, ed::RoleSelector::kByCaption, true, true, false},
      {ed::kMoveTo, ed::RoleSelector::kByCaption, true, true, false},
      {ed::kRename, ed::RoleSelector::kByCaption, true, false, false},
      {ed::kMergedName, ed::RoleSelector::kByCaption, false, false, false},
      {ed::kChangeExtensions, ed::RoleSelector::kEditField, true, false, false},
      {ed::kMakeFolder, ed::RoleSelector::kEditField, true, false, false},
      {ed::kJumpName, ed::RoleSelector::kEditField, true, false, true},
      {ed::kChangePath, ed::RoleSelector::kDropDown, false, false, false},
      {ed::kFilter, ed::RoleSelector::kDropDown, false, true, false},
  };
  // A reference height comes from a plain role, measured once and then closed; only the role with
  // help text may be taller.
  RECT plain{};
  GetWindowRect(Open(ed::kRun, ed::RoleSelector::kByCaption), &plain);
  DestroyWindow(dialog.hwnd());
  for (const auto& role : roles) {
    HWND hwnd = Open(role.caption, role.selector, "a.txt");
    EXPECT_EQ(win::GetWindowTextUtf8(hwnd), role.caption);
    EXPECT_EQ(Visible(IDC_EXE_EDIT), role.edit_field) << role.caption;
    // Exactly one of the edit field and the drop-down is shown.
    EXPECT_EQ(Visible(IDC_EXE_COMBO), !role.edit_field) << role.caption;
    // The focus is on whichever input is shown; for the drop-down that is its child edit field.
    EXPECT_EQ(GetFocus(), role.edit_field ? Item(IDC_EXE_EDIT) : GetWindow(Item(IDC_EXE_COMBO), GW_CHILD))
        << role.caption;
    EXPECT_EQ(LabelShown(hwnd), role.label) << role.caption;
    // The jump name's help text lies below the field and above the buttons of a taller dialog.
    RECT window{};
    GetWindowRect(hwnd, &window);
    EXPECT_EQ(window.bottom - window.top > plain.bottom - plain.top, role.help) << role.caption;
    // The help text is found by its window class; every role without help must lack it or keep it
    // hidden.
    HWND help = FindWindowExW(hwnd, nullptr, L"KarvoEditor", nullptr);
    EXPECT_EQ(help && IsWindowVisible(help), role.help) << role.caption;
    if (help) {
      EXPECT_GT(RectIn(hwnd, help).top, RectIn(hwnd, Item(IDC_EXE_EDIT)).bottom);
      EXPECT_LT(RectIn(hwnd, help).bottom, RectIn(hwnd, Item(IDOK)).top);
    }
    DestroyWindow(hwnd);
  }
}

TEST_F(ExeDlgTest, DestinationRolesMoveTheLabelToTheLeftEdgeAndPutTheCaretAtTheEnd) {
  // The caret goes to the end: "D:\宛先" is D, :, \, 宛, 先, five UTF-16 units, hence (5, 5).
  Open(ed::kCopyTo, ed::RoleSelector::kByCaption, "D:\\宛先");
  EXPECT_FALSE(Visible(IDC_EXE_LABEL));
  ASSERT_TRUE(Visible(IDC_EXE_DEST_LABEL));
  EXPECT_EQ(win::GetWindowTextUtf8(Item(IDC_EXE_DEST_LABEL)), "↑キーで履歴表示／↓キーでジャンプフォルダ");
  const RECT left = RectIn(dialog.hwnd(), Item(IDC_EXE_DEST_LABEL));
  const RECT right = RectIn(dialog.hwnd(), Item(IDC_EXE_LABEL));
  const RECT input = RectIn(dialog.hwnd(), Item(IDC_EXE_EDIT));
  EXPECT_LT(left.left, right.left);
  // The label starts to the right of the field's left edge, not left of it.
  EXPECT_GT(left.left, input.left);  // under the field, not beyond its start
  EXPECT_EQ(EditSelection(), (std::pair<DWORD, DWORD>{5, 5}));
}

// Each role through the real dialog: keys typed into the focused input, then Enter or OK; the text the
// dialog answers is what the input shows.
TEST_F(ExeDlgTest, EveryRoleAnswersWhatWasTyped) {
  // Traced rows: Run prefills " \"C:\tmp\readme.txt\"", and Home followed by "notepad" puts the
  // command in front; Rename selects "報告.old", so typing replaces it and keeps ".txt"; CopyTo's
  // caret sits at the end, so "\Sub" is appended.
  const struct {
    std::string_view caption;
    std::string_view prefill;  // given to the input the role shows
    std::vector<UINT> keys;    // pressed before typing
    std::string_view typed;
    bool click_ok;
    std::string_view answer;
  } roles[] = {
      {ed::kRun, " \"C:\\tmp\\readme.txt\"", {VK_HOME}, "notepad", false, "notepad \"C:\\tmp\\readme.txt\""},
      {ed::kCopyTo, "D:\\宛先", {}, "\\Sub", true, "D:\\宛先\\Sub"},
      {ed::kMoveTo, "", {}, "E:\\移動先", false, "E:\\移動先"},
      {ed::kRename, "報告.old.txt", {}, "新しい報告", false, "新しい報告.txt"},
      {ed::kRename, "報告.old.txt", {VK_END, VK_END}, "md", true, "報告.old.md"},  // End: caret to the end, End: the
                                                                                   // extension
      {ed::kMergedName, "", {}, "big file.bin", false, "big file.bin"},
      {ed::kChangeExtensions, "", {}, "md", false, "md"},
      {ed::kMakeFolder, "", {}, "New 😀 Folder", true, "New 😀 Folder"},
      {ed::kJumpName, "", {}, "F KARVOフォルダ", false, "F KARVOフォルダ"},
      {ed::kChangePath, "", {}, "C:\\Windows\\Temp", false, "C:\\Windows\\Temp"},
      {ed::kFilter, "", {}, "*.txt;*.MD", true, "*.txt;*.MD"},
  };
  for (const auto& role : roles) {
    SCOPED_TRACE(std::string(role.caption) + " typing " + std::string(role.typed));
    // A fresh modal dialog for each row, separate from the fixture's modeless one.
    TExeDlg modal{prompter};
    modal.caption = role.caption;
    modal.selector = ed::SelectorOfRole(role.caption);
    // PlanShow decides which input the role shows, and the prefill goes to that input's text, edit
    // or drop-down.
    const bool edit_field = ed::PlanShow(role.caption, modal.selector, role.prefill).input == ed::Input::kEditField;
    (edit_field ? modal.edit_text : modal.combo_text) = role.prefill;
    // The script runs when a window with this caption opens inside driver.Run; it types and then
    // confirms with OK or Enter, as the row says.
    testing::DialogDriver driver;
    driver.Expect(std::string(role.caption), [&](testing::OpenDialog& shown) {
      for (UINT key : role.keys) shown.Press(key);
      shown.Type(role.typed);
      EXPECT_EQ(shown.FocusText(), role.answer);
      if (role.click_ok) {
        shown.Click("OK");
      } else {
        shown.Press(VK_RETURN);
      }
    });
    INT_PTR result = 0;
    driver.Run([&] { result = modal.RunModal(nullptr); });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(modal.Text(), role.answer);
  }
  // No row typed a refused character, so no message was shown.
  EXPECT_TRUE(prompter.asked().empty());
}

// The first selection is the name without its last extension, (0, 6). Home with a selection moves
// the caret to 0; End with nothing selected selects "txt" (7, 10); End again puts the caret at 10;
// Home then selects the name again. None of this changes the text.
TEST_F(ExeDlgTest, RenameSelectsTheNameAndHomeAndEndPickItsParts) {
  Open(ed::kRename, ed::RoleSelector::kByCaption, "報告.old.txt");
  EXPECT_EQ(EditSelection(), (std::pair<DWORD, DWORD>{0, 6}));
  Key(IDC_EXE_EDIT, VK_HOME);  // something selected: caret to the start
  EXPECT_EQ(EditSelection(), (std::pair<DWORD, DWORD>{0, 0}));
  Key(IDC_EXE_EDIT, VK_END);  // nothing selected: the extension
  EXPECT_EQ(EditSelection(), (std::pair<DWORD, DWORD>{7, 10}));
  Key(IDC_EXE_EDIT, VK_END);
  EXPECT_EQ(EditSelection(), (std::pair<DWORD, DWORD>{10, 10}));
  Key(IDC_EXE_EDIT, VK_HOME);
  EXPECT_EQ(EditSelection(), (std::pair<DWORD, DWORD>{0, 6}));
  EXPECT_EQ(dialog.EditText(), "報告.old.txt");
}

TEST_F(ExeDlgTest, NewFolderNameRefusesNineCharactersWithAMessage) {
  Open(ed::kMakeFolder, ed::RoleSelector::kEditField);
  HWND edit = Item(IDC_EXE_EDIT);
  // The string holds 12 characters: a, b and c are kept and the other 9 are refused, each with its
  // own message, which leaves "abc" and 9 prompts.
  for (wchar_t ch : std::wstring_view(L"a\\b/:*?<>\"|c")) SendMessageW(edit, WM_CHAR, ch, 1);
  EXPECT_EQ(dialog.EditText(), "abc");
  ASSERT_EQ(prompter.asked().size(), 9u);
  EXPECT_EQ(prompter.asked()[0].text, "ファイル名に次の文字は、使えません。\r\n　　　　　　　\\/:*?<>\"|");

  // Other roles take them.
  DestroyWindow(dialog.hwnd());
  // The extension role takes '*' without a message, so the count stays at 9.
  Open(ed::kChangeExtensions, ed::RoleSelector::kEditField);
  SendMessageW(Item(IDC_EXE_EDIT), WM_CHAR, L'*', 1);
  EXPECT_EQ(dialog.EditText(), "*");
  EXPECT_EQ(prompter.asked().size(), 9u);
}

TEST_F(ExeDlgTest, UpInTheCommandLineChoosesFromTheHistory) {
  // Five history slots, two of them empty: the drop-down lists only the 3 filled ones.
  std::vector<std::string> history = {"newest", "middle", "oldest", "", ""};
  int saves = 0;
  std::vector<std::string> shown;
  std::optional<size_t> preselected;
  dialog.command_history = &history;
  dialog.combo_items = history;
  dialog.combo_text = " \"C:\\tmp\\readme.txt\"";
  dialog.history_changed = [&] { ++saves; };
  // The chooser gets the lines oldest first, so the newest is at the bottom and index 2 is
  // preselected; returning 1 picks "middle". That line then moves to the front while the history
  // keeps its five slots, the drop-down text becomes "middle" in place of the prefill, and
  // history_changed runs once.
  dialog.choose_from_history = [&](HWND, std::string_view caption, const std::vector<std::string>& lines,
                                   std::optional<size_t> selected) -> std::optional<size_t> {
    EXPECT_EQ(caption, "コマンド履歴");
    shown = lines;
    preselected = selected;
    return 1;  // "middle"
  };
  Open(ed::kRun, ed::RoleSelector::kByCaption);
  EXPECT_EQ(SendMessageW(Item(IDC_EXE_COMBO), CB_GETCOUNT, 0, 0), 3);
  Key(IDC_EXE_COMBO, VK_UP);
  EXPECT_EQ(shown, (std::vector<std::string>{"oldest", "middle", "newest"}));
  EXPECT_EQ(preselected, 2u);
  EXPECT_EQ(history, (std::vector<std::string>{"middle", "newest", "oldest", "", ""}));
  EXPECT_EQ(dialog.ComboText(), "middle");
  EXPECT_EQ(saves, 1);
  SendMessageW(dialog.hwnd(), WM_COMMAND, IDOK, 0);
  EXPECT_EQ(dialog.result(), IDOK);
  EXPECT_EQ(dialog.ComboText(), "middle");
}

TEST_F(ExeDlgTest, UpOpensTheRealHistoryListWhoseChoiceBecomesTheCommand) {
  std::vector<std::string> history = {"newest", "middle", "oldest", "", ""};
  TExeDlg modal{prompter};
  modal.caption = ed::kRun;
  modal.command_history = &history;
  modal.combo_items = history;
  testing::DialogDriver driver;
  // Pressing Up opens the history list while the key is still being handled, so the second script
  // below answers it before Press returns.
  driver.Expect("ファイルの実行", [](testing::OpenDialog& shown) {
    shown.Press(VK_UP);  // the history list opens and is answered while this key is handled
    EXPECT_EQ(shown.FocusText(), "middle");
    shown.Press(VK_RETURN);
  });
  driver.Expect("コマンド履歴", [](testing::OpenDialog& list) {
    // The newest line sits at the bottom, at index 2; Up moves to index 1, "middle", and Return
    // closes the list with it.
    EXPECT_EQ(list.FocusText(), "");  // the list box has the focus, the newest line at the bottom selected
    EXPECT_EQ(SendMessageW(list.Focus(), LB_GETCURSEL, 0, 0), 2);
    list.Press(VK_UP);
    list.Press(VK_RETURN);
  });
  INT_PTR result = 0;
  driver.Run([&] { result = modal.RunModal(nullptr); });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(modal.Text(), "middle");
  EXPECT_EQ(history, (std::vector<std::string>{"middle", "newest", "oldest", "", ""}));
}

TEST_F(ExeDlgTest, DestinationKeysOfferTheCopyHistoryAndTheJumpFolders) {
  // Up shows the two filled copy destinations reversed, [D:\a, D:\b], with index 1 preselected;
  // the answer 0 picks "D:\a", which then moves to the front. Down shows the jump folders
  // reversed, so 0 is "C:\j2".
  dialog.copy_destinations = {"D:\\b", "D:\\a", ""};
  dialog.jump_folders = {"C:\\j1", "C:\\j2"};
  std::vector<std::pair<std::string, std::optional<size_t>>> asked;
  dialog.choose_from_history = [&](HWND, std::string_view caption, const std::vector<std::string>&,
                                   std::optional<size_t> selected) -> std::optional<size_t> {
    asked.emplace_back(caption, selected);
    return 0;
  };
  Open(ed::kCopyTo, ed::RoleSelector::kByCaption);
  Key(IDC_EXE_EDIT, VK_UP);
  EXPECT_EQ(dialog.EditText(), "D:\\a");
  EXPECT_EQ(dialog.copy_destinations, (std::vector<std::string>{"D:\\a", "D:\\b", ""}));
  Key(IDC_EXE_EDIT, VK_DOWN);
  EXPECT_EQ(dialog.EditText(), "C:\\j2");  // the list is shown in reverse order
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], (std::pair<std::string, std::optional<size_t>>{"コピー履歴", 1}));
  EXPECT_EQ(asked[1], (std::pair<std::string, std::optional<size_t>>{"ジャンプ登録フォルダ", 0}));
}

}  // namespace
}  // namespace karvo
