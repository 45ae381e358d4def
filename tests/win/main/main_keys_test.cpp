// Key messages to the real main window under Wine, through its message loop's preview into the key
// handling: cursor keys, marking, sorting, switching panes, Enter into a folder and out again, Tab bound
// to a command, drive digits, Esc, a menu shortcut, and Ctrl+Shift+F5 bound in the dialog and run.
#include <windows.h>
// commctrl.h builds on the types of windows.h.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "karvo/main/win/key_assign_ids.h"
#include "karvo/main/win/key_handling.h"
#include "karvo/main/win/main_form.h"
#include "platform/app_locations.h"
#include "platform/text/codepage.h"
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

// In the key dialog: both modifier boxes, the row of F5, a command of the group shown, then a button.
void ChooseForCtrlShiftF5(testing::OpenDialog& dialog, std::string_view command, int button) {
  dialog.Click(IDC_SHIFT_CHECK);
  dialog.Click(IDC_CTRL_CHECK);
  LVITEMW item{};
  // Selected and focused are set together through the state mask, which moves the list view's
  // selection to F5; the row index is the one KeyIndexOfName gives for F5, dereferenced because
  // the key must be known.
  item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(dialog.Item(IDC_KEY_VIEW), LVM_SETITEMSTATE, static_cast<WPARAM>(*KeyIndexOfName("F5")),
               reinterpret_cast<LPARAM>(&item));
  HWND list = dialog.Item(IDC_COMMAND_LIST);
  // Searches the whole list from the top (-1) for the command's exact caption, converted to UTF-16
  // because the list box holds wide strings.
  const LRESULT row = SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(win::Wide(command).c_str()));
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
  // LB_SETCURSEL raises no notification of its own, so the selection change the dialog listens for
  // is sent by hand, as a click in the list would raise it.
  SendMessageW(dialog.hwnd(), WM_COMMAND, MAKEWPARAM(IDC_COMMAND_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  dialog.Click(button);
}

// EnumChildWindows: the first pane window.
BOOL CALLBACK FindPaneList(HWND child, LPARAM found) {
  // A class name longer than 63 characters is cut short, which cannot equal the pane class in any
  // case.
  wchar_t name[64] = {};
  GetClassNameW(child, name, 64);
  // TRUE keeps the enumeration going; FALSE at the first match stops it, so the first pane found
  // is the one kept.
  if (std::wstring_view(name) != L"TKVFLIST") return TRUE;
  *reinterpret_cast<HWND*>(found) = child;
  return FALSE;
}

// The key file read at start, written in Shift-JIS by SetUp: the arrows, Space, Backspace, N_SC
// (pressed below as N with Shift and Ctrl for the name sort), and Tab, F1 and the digit 9 all
// bound to the same help command.
const char kTestKeys[] =
    "[KEY_SET]\r\n↑=カーソル↑移動\r\n↓=カーソル↓移動\r\n→=カーソル→移動\r\n←=カーソル←移動\r\n"
    "SPACE=マーク\r\nBS=親フォルダに移動\r\nN_SC=名前ソート\r\nTAB=ヘルプ\r\nF1=ヘルプ\r\n9=ヘルプ\r\n";

class MainKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installation_.Settle();
    // The key file is in place before any window exists, so the key handling built in Start reads
    // it on its first load.
    SystemFileSystem().WriteFileAtomic(program_.File("karvo.def"), Utf8ToSjis(kTestKeys));
    // left is created before left\sub because CreateDirectoryW makes only the last level of a
    // path.
    for (const char* name : {"left", "left\\sub", "right", "last"}) {
      CreateDirectoryW(win::Wide(folders_.File(name)).c_str(), nullptr);
    }
    // b.txt is made before a.txt, yet the pane is expected to list a.txt first, so the order
    // checked below is not the order of creation.
    for (const char* name : {"left\\b.txt", "left\\a.txt", "left\\sub\\inner.txt"}) {
      CloseHandle(
          CreateFileW(win::Wide(folders_.File(name)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    }
  }
  void TearDown() override {
    // The key handling goes first since it was built on the form; the menu is detached from the
    // window before it is destroyed, and the form goes last.
    keys_.reset();
    if (form_ && form_->hwnd()) SetMenu(form_->hwnd(), nullptr);
    if (menu_) DestroyMenu(menu_);
    form_.reset();
  }

  TKVFORM& Start() {
    MainFormOptions options;
    options.arguments = {folders_.File("left"), folders_.File("right")};
    options.quit_on_destroy = false;
    // Returns the check flag it is given instead of showing a tip.
    options.show_tips = [](HWND, int, bool check) { return check; };
    form_ = std::make_unique<TKVFORM>(testing::SystemMainFormServices(prompter_, registry_, roles_.roles),
                                      std::move(options));
    roles_.Bind(*form_);
    // Digits count drive letters from A, so 3 stands for C:, the only button here, and 9 for I:,
    // which has none.
    roles_.drive_buttons = {{"C:", DriveKind::kFixed, folders_.File("last")}};
    keys_ =
        std::make_unique<MainKeyHandling>(*form_, roles_.roles, SystemFileSystem(), prompter_, ProgramKeyFilePaths());
    // The roles point at the key handling only once it exists, and before Create runs.
    roles_.roles.keys = keys_.get();
    CommandRouter& commands = form_->Commands();
    // Mark and parent folder act on the real pane so cursor and folder changes can be seen; the
    // other handlers only record their name in calls_.
    commands.Register(command::kMark, [this] { form_->ActiveList().ToggleMark(true); });
    commands.Register(command::kParentFolder, [this] { form_->ActiveList().GoUp(false); });
    commands.Register(command::kSortByName, [this] { calls_.push_back("SortByName"); });
    commands.Register(command::kHelp, [this] { calls_.push_back("Help"); });
    commands.Register(command::kCopy, [this] { calls_.push_back("Copy"); });
    // Create follows the registrations, and the menu is attached only after it, since SetMenu
    // needs the window handle.
    EXPECT_TRUE(form_->Create());
    menu_ = CreateMenu();
    HMENU help = CreatePopupMenu();
    // Item 900 gets no key text here; the "\tF1" expected later is added by SetMenus from the key
    // bound to help.
    AppendMenuW(help, MF_STRING, 900, win::Wide("ヘルプ(&H)").c_str());
    AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"Help");
    SetMenu(form_->hwnd(), menu_);
    keys_->SetMenus(menu_, nullptr);
    form_->Show(SW_SHOWNORMAL);
    Pump();
    return *form_;
  }

  // The program's message loop: the preview first, as karvo_main.cpp runs it.
  void Pump(int milliseconds = 100) { testing::PumpMessages(milliseconds, Preview()); }
  // A key press and release as the keyboard sends them, with Shift and Ctrl held as given.
  void Key(UINT code, bool shift = false, bool ctrl = false) {
    // The key goes through the same preview the loop uses, so it reaches PreviewMessage first
    // rather than going straight to the window procedure.
    testing::PressKey(code, shift, ctrl, form_->hwnd(), Preview());
  }
  testing::MessagePreview Preview() {
    return [this](MSG& message) { return form_->PreviewMessage(message); };
  }
  void CursorMarkSortPanesAndFolders();
  void TabDigitsEscapeAndMenuShortcut();
  void DialogBindingRunsAndCancelKeepsIt();
  // The cursor item is dereferenced unchecked, so the active pane must have one.
  std::string Cursor() { return std::string(form_->ActiveList().CursorItem()->Name()); }
  std::string MenuText(UINT id) {
    wchar_t text[128] = {};
    GetMenuStringW(menu_, id, text, 128, MF_BYCOMMAND);
    return win::Utf8(text);
  }

  testing::TestInstallation installation_{"keys-test"};
  const testing::TempFolder& program_ = installation_.program();
  ValueStore& registry_ = installation_.registry();
  testing::TempFolder folders_;
  testing::ScriptedPrompter prompter_;
  testing::TestRoles roles_;
  std::unique_ptr<TKVFORM> form_;
  std::unique_ptr<MainKeyHandling> keys_;
  HMENU menu_ = nullptr;
  std::vector<std::string> calls_;
};

void MainKeysTest::CursorMarkSortPanesAndFolders() {
  TKVFORM& form = *form_;
  ASSERT_EQ(form.ActiveList().Directory(), folders_.File("left"));
  ASSERT_EQ(form.ActiveList().Count(), 4);  // "..", sub, a.txt, b.txt
  // Only the size of the rebuilt KVKey data is checked, not its bytes.
  EXPECT_EQ(SystemFileSystem().ReadFile(program_.File("KFKey.Dat"))->size(), 27600u) << "first start: keys rebuilt";

  // From ".." at index 0, two steps down land on a.txt at index 2; Space marks it and moves the
  // cursor one row on, to b.txt.
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(Cursor(), "a.txt");
  Key(VK_SPACE);
  EXPECT_TRUE(form.ActiveList().Marked(2));
  EXPECT_EQ(Cursor(), "b.txt");
  // Two steps up from b.txt at index 3 lead back to sub at index 1, where the Enter below opens
  // it.
  Key(VK_UP);
  Key(VK_UP);
  Key('N', true, true);
  EXPECT_EQ(calls_, std::vector<std::string>{"SortByName"});

  Key(VK_RETURN);
  EXPECT_EQ(form.ActiveList().Directory(), folders_.File("left\\sub"));
  Key(VK_BACK);
  EXPECT_EQ(form.ActiveList().Directory(), folders_.File("left"));
  // Enter into sub again, then Enter on its top row ".." goes back up, and the cursor is put on
  // sub, the folder just left.
  Key(VK_RETURN);
  form.ActiveList().CursorTop();
  Key(VK_RETURN);  // ".."
  EXPECT_EQ(form.ActiveList().Directory(), folders_.File("left"));
  EXPECT_EQ(Cursor(), "sub");

  // The right arrow moves to the other pane, so RightActive turns 1, and the left arrow back to 0.
  Key(VK_RIGHT);
  EXPECT_EQ(form.RightActive, 1);
  Key(VK_LEFT);
  EXPECT_EQ(form.RightActive, 0);
}

void MainKeysTest::TabDigitsEscapeAndMenuShortcut() {
  TKVFORM& form = *form_;
  calls_.clear();
  // Stays null if no pane class is found, which the assertion below catches.
  HWND list = nullptr;
  EnumChildWindows(form.hwnd(), FindPaneList, reinterpret_cast<LPARAM>(&list));
  ASSERT_TRUE(list);
  SetFocus(list);
  ASSERT_EQ(GetFocus(), list);
  Key(VK_TAB);
  EXPECT_EQ(calls_, std::vector<std::string>{"Help"}) << "Tab reaches its binding while the list has the focus";

  // With the drive table set in Start, 3 opens C:'s last folder; 9 finds no drive I: and falls
  // through to its key binding.
  Key('3');
  EXPECT_EQ(form.ActiveList().Directory(), folders_.File("last")) << "digit 3: drive C's last folder";
  calls_.clear();
  Key('9');
  EXPECT_EQ(calls_, std::vector<std::string>{"Help"}) << "no drive I: on to the binding of 9";

  // With the copy bar shown, Esc asks the copy to cancel and nothing else is recorded.
  roles_.calls.clear();
  form.ShowCopyBar(true);
  Key(VK_ESCAPE);
  EXPECT_EQ(roles_.calls, std::vector<std::string>{"RequestCopyCancel"});
  form.ShowCopyBar(false);

  EXPECT_EQ(MenuText(900), "ヘルプ(&H)\tF1");
  calls_.clear();
  // F1 goes to menu item 900, which has no handler here, so calls_ must stay empty.
  Key(VK_F1);
  EXPECT_TRUE(calls_.empty()) << "a menu shortcut runs its item, not the key binding";
}

void MainKeysTest::DialogBindingRunsAndCancelKeepsIt() {
  calls_.clear();
  testing::DialogDriver bind;
  bind.Expect("キー設定", [](testing::OpenDialog& dialog) { ChooseForCtrlShiftF5(dialog, "ファイルのコピー", IDOK); });
  // Run invokes the command while the driver answers the dialog registered above.
  bind.Run([&] { ASSERT_TRUE(form_->InvokeCommand("キー割り当て(&K)...")); });
  // Each slot starts at its slot index times 100 bytes; the 16 bytes read there are the eight
  // full-width characters of the command name at two bytes each in Shift-JIS.
  const std::string bytes = *SystemFileSystem().ReadFile(program_.File("KFKey.Dat"));
  EXPECT_EQ(bytes.substr(static_cast<size_t>(SlotIndex(*KeyIndexOfName("F5"), true, true)) * 100, 16),
            Utf8ToSjis("ファイルのコピー"));
  Key(VK_F5, true, true);
  EXPECT_EQ(calls_, std::vector<std::string>{"Copy"});

  testing::DialogDriver unbind;
  // Another command is chosen but Cancel is pressed, so the second Ctrl+Shift+F5 still runs Copy.
  unbind.Expect("キー設定", [](testing::OpenDialog& dialog) { ChooseForCtrlShiftF5(dialog, "なし", IDCANCEL); });
  unbind.Run([&] { form_->InvokeCommand("キー割り当て(&K)..."); });
  Key(VK_F5, true, true);
  EXPECT_EQ(calls_, (std::vector<std::string>{"Copy", "Copy"})) << "Cancel kept the binding";
}

// One main window per test process: Wine here does not take a second main window in the same process
// well, so the scenarios run one after the other on the same window.
TEST_F(MainKeysTest, KeysDriveTheMainWindow) {
  // Start runs once, and each scenario begins where the previous one left the panes and the key
  // bindings.
  Start();
  {
    SCOPED_TRACE("cursor, marks, sort, folders and panes");
    CursorMarkSortPanesAndFolders();
  }
  {
    SCOPED_TRACE("Tab, digits, Esc and a menu shortcut");
    TabDigitsEscapeAndMenuShortcut();
  }
  {
    SCOPED_TRACE("the key dialog");
    DialogBindingRunsAndCancelKeepsIt();
  }
}

}  // namespace
}  // namespace karvo
