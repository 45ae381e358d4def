// The menus and the tool bar of the program as karvo.exe wires it: every enabled item of the real main
// menu runs its command through WM_COMMAND, the items of unbuilt commands are disabled until a handler
// comes, the shortcut texts come from the key slots, the check marks and tool buttons follow the active
// pane, a hidden column is hidden on one pane only, the bars and the log pane toggle, the resident-exit
// item, and the tool bar dialog through the shared dialog driver.
#include "karvo/main/win/command_menus.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "karvo/main/key_bindings.h"
#include "karvo/main/menu_texts.h"
#include "karvo/main/tool_bar_model.h"
#include "karvo/main/win/main_form.h"
#include "karvo/main/win/menu_dialogs_ids.h"
#include "karvo/main/win/program_subsystems.h"
#include "platform/dpi_scale.h"
#include "platform/win/wide.h"
#include "platform/win/window_geometry.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/win/dialog_driver.h"
#include "tests/support/win/message_pump.h"
#include "tests/support/win/running_program.h"
#include "tests/support/win/temp_folder.h"
#include "tests/support/win/test_installation.h"

namespace karvo {
namespace {

std::string ItemText(HMENU menu, UINT id) {
  wchar_t text[256] = {};
  GetMenuStringW(menu, id, text, 256, MF_BYCOMMAND);
  return win::Utf8(text);
}

class CommandMenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installation_.Settle();
    ASSERT_TRUE(installation_.InstallDefaultKeys());
    for (const char* name : {"left", "right"}) {
      CreateDirectoryW(win::Wide(folder_.File(name)).c_str(), nullptr);
      for (const char* file : {"\\a.txt", "\\b.txt"})
        CloseHandle(CreateFileW(win::Wide(folder_.File(name) + file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                0, nullptr));
    }
    program_ = std::make_unique<testing::RunningProgram>(
        prompter_, installation_.registry(), std::vector<std::string>{folder_.File("left"), folder_.File("right")});
    ASSERT_TRUE(program_->created());
    form_ = &program_->form();
    menus_ = &program_->subsystems().Menus();
    form_->ActiveList().LocateName("a.txt", false);
  }
  void TearDown() override { program_.reset(); }

  // What opening the item's menu does before it shows.
  void OpenMenus() { SendMessageW(form_->hwnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menus_->MainMenu()), 0); }
  bool Enabled(std::string_view caption) {
    OpenMenus();
    const UINT state = GetMenuState(menus_->MainMenu(), menus_->MainItemId(caption), MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && !(state & MF_GRAYED);
  }
  bool Checked(std::string_view caption) {
    OpenMenus();
    return GetMenuState(menus_->MainMenu(), menus_->MainItemId(caption), MF_BYCOMMAND) & MF_CHECKED;
  }
  void Choose(std::string_view caption) {
    const UINT id = menus_->MainItemId(caption);
    ASSERT_NE(id, 0u) << caption;
    SendMessageW(form_->hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
  }
  // The down state of the first tool button that shows `state`.
  bool ButtonDown(MenuState state) {
    ToolBarWindow& bar = menus_->ToolBar();
    for (size_t i = 0; i < bar.Buttons().size(); ++i)
      if (bar.Buttons()[i].state == state) return bar.Down(i);
    ADD_FAILURE() << "no button for that state";
    return false;
  }

  testing::TestInstallation installation_{"menus-test"};
  testing::TempFolder folder_;
  testing::ScriptedPrompter prompter_;
  std::unique_ptr<testing::RunningProgram> program_;
  TKVFORM* form_ = nullptr;
  CommandMenus* menus_ = nullptr;
};

TEST_F(CommandMenusTest, EveryEnabledItemRunsItsCommandAndUnbuiltOnesWaitForTheirHandler) {
  ASSERT_EQ(GetMenu(form_->hwnd()), menus_->MainMenu());
  CommandRouter& router = form_->Commands();
  // Every handler the program has is replaced by one that records which command or item ran, so that
  // no item does its real work here (exit, shut down, dialogs).
  std::vector<std::string> ran;
  OpenMenus();
  std::vector<const MenuEntry*> enabled;
  for (const MenuEntry& entry : menus_->MainEntries()) {
    if (entry.id == 0 || entry.item->state == MenuState::kResidentOnly) continue;
    const MenuItemDef& item = *entry.item;
    const bool shown_enabled =
        !(GetMenuState(menus_->MainMenu(), static_cast<UINT>(entry.id), MF_BYCOMMAND) & MF_GRAYED);
    if (item.command != kByCaption) {
      EXPECT_EQ(shown_enabled, router.Has(item.command)) << item.caption;
      if (router.Has(item.command)) {
        const std::string name(CommandName(item.command));
        router.Register(item.command, [&ran, name] { ran.push_back(name); });
      }
    } else {
      EXPECT_EQ(shown_enabled, router.Has(item.caption)) << item.caption;
      if (router.Has(item.caption)) {
        const std::string name(item.caption);
        router.RegisterItem(item.caption, [&ran, name] { ran.push_back(name); });
      }
    }
    if (shown_enabled) enabled.push_back(&entry);
  }
  EXPECT_GT(enabled.size(), 50u);
  for (const MenuEntry* entry : enabled) {
    const MenuItemDef& item = *entry->item;
    ran.clear();
    SendMessageW(form_->hwnd(), WM_COMMAND, MAKEWPARAM(entry->id, 0), 0);
    const std::string expected(item.command != kByCaption ? CommandName(item.command) : item.caption);
    EXPECT_EQ(ran, std::vector<std::string>{expected}) << item.caption;
  }

  // Built areas are on, areas still to come are off until their handler registers.
  EXPECT_TRUE(Enabled("名前変更(&N)"));
  EXPECT_TRUE(Enabled("キー割り当て(&K)..."));
  EXPECT_TRUE(Enabled("ツールバー(&T)"));
  EXPECT_TRUE(Enabled("環境設定(&S)..."));
  EXPECT_TRUE(Enabled("エイリアス編集(&Z)..."));
  // The first item whose command has no handler yet turns on when one registers.
  const MenuItemDef* unbuilt = nullptr;
  for (const MenuEntry& entry : menus_->MainEntries()) {
    if (entry.id == 0 || entry.item->state == MenuState::kResidentOnly || entry.item->command == kByCaption ||
        router.Has(entry.item->command))
      continue;
    unbuilt = entry.item;
    break;
  }
  ASSERT_NE(unbuilt, nullptr);
  EXPECT_FALSE(Enabled(unbuilt->caption));
  ran.clear();
  router.Register(unbuilt->command, [&ran] { ran.push_back("unbuilt"); });
  EXPECT_TRUE(Enabled(unbuilt->caption));
  Choose(unbuilt->caption);
  EXPECT_EQ(ran, std::vector<std::string>{"unbuilt"});

  // The file-operation items follow the active pane: not on "..".
  form_->ActiveList().CursorTop();
  form_->RefreshPaneStatus(form_->ActiveList());
  EXPECT_EQ(form_->ActiveList().CursorItem()->Name(), "..");
  EXPECT_FALSE(Enabled("ファイルのコピー(&C)"));
  EXPECT_FALSE(Enabled("名前変更(&N)"));
  EXPECT_TRUE(Enabled("フォルダの作成(&K)"));
}

TEST_F(CommandMenusTest, ShortcutTextsComeFromTheKeySlotsAndPopupItemsRunTheirCommands) {
  // Each item shows the key of the slot its caption names, as the key rules give it.
  const KeySlots& slots = program_->subsystems().Keys().Bindings().Slots();
  std::vector<MenuShortcutItem> items;
  for (const MenuEntry& entry : menus_->MainEntries())
    if (entry.id) items.push_back({std::string(entry.item->caption), entry.item->tag, std::nullopt});
  AssignMenuShortcuts(items, slots);
  int with_shortcut = 0;
  size_t i = 0;
  for (const MenuEntry& entry : menus_->MainEntries()) {
    if (!entry.id) continue;
    const MenuShortcutItem& item = items[i++];
    std::string expected = item.caption;
    if (item.shortcut) expected.append("\t").append(ShortcutText(*item.shortcut));
    if (entry.item->state == MenuState::kResidentOnly) continue;  // out of the menu unless resident
    EXPECT_EQ(ItemText(menus_->MainMenu(), static_cast<UINT>(entry.id)), expected);
    with_shortcut += item.shortcut.has_value();
  }
  EXPECT_GT(with_shortcut, 20) << "the default keys bind most menu commands";

  // The pane pop-up menu's items run the same commands under their own captions.
  std::vector<int> ran;
  form_->Commands().Register(command::kRename, [&ran] { ran.push_back(command::kRename); });
  form_->Commands().Register(command::kMarkAll, [&ran] { ran.push_back(command::kMarkAll); });
  for (std::string_view caption : {"名前の変更", "全ﾌｧｲﾙﾏｰｸ"})
    SendMessageW(form_->hwnd(), WM_COMMAND, MAKEWPARAM(menus_->PopupItemId(caption), 0), 0);
  EXPECT_EQ(ran, (std::vector<int>{command::kRename, command::kMarkAll}));
  // Its items are grayed while their command has no handler.
  for (auto [caption, command] : {std::pair{"ﾌｧｲﾙ分割", command::kSplitFile}, {"ﾌｧｲﾙ圧縮", command::kPack}}) {
    const bool grayed = GetMenuState(menus_->PopupMenu(), menus_->PopupItemId(caption), MF_BYCOMMAND) & MF_GRAYED;
    EXPECT_EQ(grayed, !form_->Commands().Has(command)) << caption;
  }
}

// The shell's context menu as a test sees it: where it was asked for.
class RecordingShell final : public ShellRole {
 public:
  void InstallDropTargets(HWND) override {}
  void ShowProperties() override {}
  void ShowContextMenu(int x, int y) override { asked.push_back({x, y}); }
  std::vector<POINT> asked;
};

bool popup_menu_shown = false;

void CALLBACK CloseShownPopupMenu(HWND, UINT, UINT_PTR, DWORD) {
  const HWND menu = FindWindowW(L"#32768", nullptr);
  if (menu && IsWindowVisible(menu)) {
    popup_menu_shown = true;
    EndMenu();
  }
}

// Whether a pop-up menu showed while `action` ran; the menu is closed as soon as it shows.
bool PopupMenuShown(const std::function<void()>& action) {
  popup_menu_shown = false;
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, CloseShownPopupMenu);
  action();
  KillTimer(nullptr, timer);
  return popup_menu_shown;
}

TEST_F(CommandMenusTest, ARightClickOnAPaneOpensThePopupMenuOrTheShellsContextMenu) {
  RecordingShell shell;
  ShellRole* const program_shell = program_->roles().shell;
  program_->roles().shell = &shell;
  PaneWindow& list = form_->ListWindow(form_->ActiveList());
  RECT area{};
  GetWindowRect(list.LineArea(), &area);
  const POINT at{area.left + 20, area.top + 30};
  const auto right_click = [&] {
    SendMessageW(form_->hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.LineArea()), MAKELPARAM(at.x, at.y));
  };
  // "Context" on, but no shell context menu yet: the pop-up menu.
  form_->Settings().key_info.context_menu = true;
  EXPECT_TRUE(PopupMenuShown(right_click));
  // With the shell's menu there, it is asked for at the point in the line area.
  form_->Commands().Register(command::kContextMenu, [] {});
  EXPECT_FALSE(PopupMenuShown(right_click));
  ASSERT_EQ(shell.asked.size(), 1u);
  EXPECT_EQ(shell.asked[0].x, 20);
  EXPECT_EQ(shell.asked[0].y, 30);
  // "Context" off: the pop-up menu again.
  form_->Settings().key_info.context_menu = false;
  EXPECT_TRUE(PopupMenuShown(right_click));
  EXPECT_EQ(shell.asked.size(), 1u);
  // Not on a pane: nothing.
  EXPECT_FALSE(PopupMenuShown([&] {
    SendMessageW(form_->hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(form_->hwnd()), MAKELPARAM(at.x, at.y));
  }));
  program_->roles().shell = program_shell;
}

TEST_F(CommandMenusTest, ColumnAndSortChecksFollowTheActivePaneInTheMenuAndOnTheButtons) {
  TKVFLIST& left = form_->Pane(PaneSide::kLeft);
  TKVFLIST& right = form_->Pane(PaneSide::kRight);
  ASSERT_EQ(&form_->ActiveList(), &left);
  ASSERT_FALSE(menus_->ToolBar().Buttons().empty()) << "the built-in tool bar";
  EXPECT_TRUE(Checked("日付(&D)"));
  EXPECT_TRUE(ButtonDown(MenuState::kDateColumn));

  // Hiding the date column on the left pane leaves the right pane's.
  Choose("日付(&D)");
  EXPECT_EQ(form_->ListWindow(left).Columns().Width(kDateColumn), 0);
  EXPECT_GT(form_->ListWindow(right).Columns().Width(kDateColumn), 0);
  EXPECT_FALSE(Checked("日付(&D)"));
  EXPECT_FALSE(ButtonDown(MenuState::kDateColumn));
  form_->ActivatePane(PaneSide::kRight);
  EXPECT_TRUE(Checked("日付(&D)"));
  EXPECT_TRUE(ButtonDown(MenuState::kDateColumn));
  form_->ActivatePane(PaneSide::kLeft);
  EXPECT_FALSE(Checked("日付(&D)"));
  // Shown again, the column is as wide as "99/99/99" and a margin; the size column gets 70 pixels.
  Choose("日付(&D)");
  EXPECT_GT(form_->ListWindow(left).Columns().Width(kDateColumn), 20);
  EXPECT_TRUE(Checked("日付(&D)"));
  Choose("サイズ(&S)");
  Choose("サイズ(&S)");
  EXPECT_EQ(form_->ListWindow(left).StoredColumnWidths().size, 70);

  // The sort key and direction of each pane; the buttons act as the menu does.
  left.SetSortKey(stExt);
  right.SetSortKey(stDate);
  Choose("降順(&D)");
  EXPECT_EQ(left.SortAsc, 0);
  EXPECT_EQ(right.SortAsc, 1);
  EXPECT_TRUE(Checked("拡張子ソート(&E)"));
  EXPECT_TRUE(Checked("降順(&D)"));
  EXPECT_TRUE(ButtonDown(MenuState::kSortExt));
  EXPECT_TRUE(ButtonDown(MenuState::kDescending));
  form_->ActivatePane(PaneSide::kRight);
  EXPECT_TRUE(Checked("日付ソート(&D)"));
  EXPECT_FALSE(Checked("拡張子ソート(&E)"));
  EXPECT_TRUE(Checked("昇順(&U)"));
  EXPECT_TRUE(ButtonDown(MenuState::kSortDate));
  EXPECT_TRUE(ButtonDown(MenuState::kAscending));
  ToolBarWindow& bar = menus_->ToolBar();
  for (size_t i = 0; i < bar.Buttons().size(); ++i)
    if (bar.Buttons()[i].state == MenuState::kSortSize) bar.Click(i);
  EXPECT_EQ(right.FSort, stSize);
  EXPECT_TRUE(Checked("サイズソート(&S)"));
  right.SetSortKey(stNone);
  EXPECT_FALSE(Checked("ソート無し")) << "with no key no key check is set";

  // With the tool bar off the menu keeps the checks, and they still follow the pane.
  Choose("ツールバー(&T)");
  EXPECT_EQ(form_->Settings().info.tool_bar, 0);
  EXPECT_TRUE(menus_->ToolBar().Buttons().empty());
  EXPECT_TRUE(form_->Layout().tool_band.empty());
  EXPECT_FALSE(Checked("ツールバー(&T)"));
  form_->ActivatePane(PaneSide::kLeft);
  EXPECT_TRUE(Checked("拡張子ソート(&E)"));
  Choose("時間(&T)");
  EXPECT_FALSE(Checked("時間(&T)"));
  EXPECT_EQ(form_->ListWindow(left).Columns().Width(kTimeColumn), 0);
  Choose("ツールバー(&T)");
  EXPECT_FALSE(menus_->ToolBar().Buttons().empty());
  EXPECT_FALSE(ButtonDown(MenuState::kTimeColumn));
  EXPECT_FALSE(form_->Layout().tool_band.empty());
}

TEST_F(CommandMenusTest, BarsLogPaneAndTheResidentExitItem) {
  Choose("ドライブバー(&R)");
  EXPECT_EQ(form_->Settings().info.drive_bar, 0);
  EXPECT_TRUE(form_->Layout().left.drive_bar.empty());
  EXPECT_FALSE(Checked("ドライブバー(&R)"));
  Choose("ドライブバー(&R)");
  EXPECT_FALSE(form_->Layout().left.drive_bar.empty());

  Choose("スクロールバー(&C)");
  EXPECT_FALSE(form_->ListWindow(form_->Pane(PaneSide::kLeft)).BarDisp());
  EXPECT_FALSE(form_->ListWindow(form_->Pane(PaneSide::kRight)).BarDisp());
  EXPECT_EQ(form_->Settings().first_show.scroll_bars, 0);
  EXPECT_FALSE(Checked("スクロールバー(&C)"));

  // "状況表示" off and on gives the log pane its last height back.
  form_->Settings().info.command_bar_size = 120;
  Choose("状況表示");
  EXPECT_FALSE(Checked("状況表示"));
  EXPECT_TRUE(form_->Layout().log.empty());
  Choose("状況表示");
  EXPECT_TRUE(Checked("状況表示"));
  EXPECT_EQ(form_->Layout().copy_panel.height, ScaleToDpi(120, WindowDpi(form_->hwnd())));

  // Dragging the splitter above the log pane down stops at 70 pixels, and that height is kept: off and
  // on again, the log pane has it.
  const HWND splitter = FindWindowExW(form_->hwnd(), nullptr, L"TKVSplitterH", nullptr);
  ASSERT_NE(splitter, nullptr);
  const auto drag = [&](int by) {
    RECT rect{};
    GetWindowRect(splitter, &rect);
    SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    SendMessageW(splitter, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 + by);
    SendMessageW(splitter, WM_MOUSEMOVE, MK_LBUTTON, 0);
    SendMessageW(splitter, WM_LBUTTONUP, 0, 0);
  };
  const int dpi = WindowDpi(form_->hwnd());
  drag(ScaleToDpi(100, dpi));
  EXPECT_EQ(form_->Settings().info.command_bar_size, 70);
  EXPECT_EQ(form_->Layout().copy_panel.height, ScaleToDpi(70, dpi));
  drag(-ScaleToDpi(30, dpi));
  EXPECT_EQ(form_->Settings().info.command_bar_size, 100);
  Choose("状況表示");
  Choose("状況表示");
  EXPECT_EQ(form_->Layout().copy_panel.height, ScaleToDpi(100, dpi));

  // The resident exit is in the file menu only while resident mode is on, with its shortcut; so it is in
  // the launcher's menu bar, which repeats the exit items.
  const struct {
    HMENU menu;
    UINT id;
  } exits[] = {{menus_->MainMenu(), menus_->MainItemId("KARVOの常駐終了(&Q)")},
               {menus_->LauncherMenu(), menus_->LauncherItemId("KARVOの常駐終了(&Q)")}};
  auto present = [](HMENU menu, UINT id) { return GetMenuState(menu, id, MF_BYCOMMAND) != static_cast<UINT>(-1); };
  OpenMenus();
  for (const auto& exit : exits) EXPECT_FALSE(present(exit.menu, exit.id));
  form_->Resident = true;
  OpenMenus();
  for (const auto& exit : exits) {
    EXPECT_TRUE(present(exit.menu, exit.id));
    EXPECT_EQ(ItemText(exit.menu, exit.id), "KARVOの常駐終了(&Q)\tCtrl+Q");  // the default keys' binding
  }
  form_->Resident = false;
  OpenMenus();
  for (const auto& exit : exits) EXPECT_FALSE(present(exit.menu, exit.id));
}

TEST_F(CommandMenusTest, ToolBarDialogAddsRemovesAndStoresTheListAndTheBarIsBuiltAgain) {
  std::vector<std::string> available_after_remove;
  testing::DialogDriver driver;
  driver.Expect(std::string(menu_texts::kToolBarDialogCaption), [&](testing::OpenDialog& dialog) {
    const HWND list = dialog.Item(IDC_TOOL_LIST);
    const HWND available = dialog.Item(IDC_TOOL_AVAILABLE);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 23);
    // "終了" out: it is available again, first in table order.
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    dialog.Click(IDC_TOOL_REMOVE);
    wchar_t text[64] = {};
    SendMessageW(available, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    available_after_remove.push_back(win::Utf8(text));
    // "全て選択" at the end (nothing chosen on the left), then a separator before the first entry.
    const auto at = SendMessageW(available, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(win::Wide("全て選択").c_str()));
    SendMessageW(available, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    dialog.Click(IDC_TOOL_ADD);
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    dialog.Click(IDC_TOOL_SEPARATOR);
    // The new separator goes down one place and stays chosen.
    dialog.Click(IDC_TOOL_DOWN);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
    dialog.Click(IDOK);
  });
  driver.Run([&] { Choose(menu_texts::kToolBarDialogItem); });
  ASSERT_FALSE(available_after_remove.empty());
  EXPECT_EQ(available_after_remove[0], "終了");

  const std::vector<std::string>& tools = form_->Settings().tool_bar.tools;
  ASSERT_EQ(tools.size(), 24u);
  EXPECT_EQ(tools[0], kToolSeparator);  // the built-in list's second entry
  EXPECT_EQ(tools[1], kToolSeparator);
  EXPECT_EQ(tools.back(), "全て選択");
  const std::vector<ToolButton>& buttons = menus_->ToolBar().Buttons();
  ASSERT_FALSE(buttons.empty());
  EXPECT_EQ(buttons.back().hint, "全て選択");
  EXPECT_EQ(buttons.back().glyph, 21);

  // Cancel keeps the list.
  testing::DialogDriver cancel;
  cancel.Expect(std::string(menu_texts::kToolBarDialogCaption), testing::PressEscape());
  cancel.Run([&] { Choose(menu_texts::kToolBarDialogItem); });
  EXPECT_EQ(form_->Settings().tool_bar.tools.size(), 24u);
}

}  // namespace
}  // namespace karvo
