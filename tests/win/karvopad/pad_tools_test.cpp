// KarvoPad's tool bar and print settings in the real window: a mouse click on a button reaches its
// command (split, undo, the clipboard trio, find and the next hit, save, new window), the save button
// follows "上書き保存", and the print dialog's settings go to "StringsPrinter1" "Property" of the
// print settings file, come back at the next start and fall back to the defaults when broken.
#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/print_settings.h"
#include "editor/win/editor_dialog_ids.h"
#include "editor/win/print_dialog_ids.h"
#include "karvopad/win/pad_window.h"
#include "platform/file_system.h"
#include "platform/settings/ini_document.h"
#include "platform/win/wide.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/win/dialog_driver.h"
#include "tests/support/win/spooled_printer.h"
#include "tests/support/win/temp_folder.h"
#include "tests/support/win/test_installation.h"

namespace karvo {
namespace {

// Reads the whole file through the system file system; a file that cannot be read gives
// "(unreadable)", so a test can compare one string whether or not the file exists.
std::string Bytes(const std::string& path) { return SystemFileSystem().ReadFile(path).value_or("(unreadable)"); }

// Each test builds its own PadWindow on the fixture's prompter and file system. The launch
// callback only records what would start, so no second process ever runs.
class PadToolsTest : public ::testing::Test {
 protected:
  // The launcher records only the first argument and reports success. The window is shown without
  // being activated, so the tool bar and editor have real on-screen rectangles for the clicks and
  // rectangle checks below.
  std::unique_ptr<PadWindow> NewPad() {
    auto pad =
        std::make_unique<PadWindow>(prompter_, SystemFileSystem(), [this](const std::string& a, const std::string&) {
          launches_.push_back(a);
          return true;
        });
    EXPECT_TRUE(pad->Create());
    ShowWindow(pad->hwnd(), SW_SHOWNOACTIVATE);
    return pad;
  }
  // The button whose hint is `hint`, as the tool bar shows it.
  static size_t ButtonOf(PadWindow& pad, std::string_view hint) {
    // Separators are items too, so the index returned counts them; it is the index ButtonRect and
    // Enabled expect.
    for (size_t i = 0; i < pad.ToolBar().Count(); ++i)
      if (pad.ToolBar().Item(i).hint == hint) return i;
    // The failure is recorded but the test goes on with button 0, so later expectations fail too
    // rather than crashing.
    ADD_FAILURE() << "no button " << hint;
    return 0;
  }
  // A left click in the middle of the button, as the mouse gives it to the tool bar control.
  static void ClickButton(PadWindow& pad, std::string_view hint) {
    const RECT r = pad.ToolBar().ButtonRect(ButtonOf(pad, hint));
    // The centre of the button, e.g. a rect of left 24, right 47, top 2, bottom 24 gives (35, 13),
    // in the bar's client coordinates as mouse messages carry them.
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    HWND bar = pad.ToolBar().Bar();
    // The move comes first so the bar sees the pointer over the button before the press, as a real
    // click would give it.
    SendMessageW(bar, WM_MOUSEMOVE, 0, at);
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(bar, WM_LBUTTONUP, 0, at);
    // Draining the queue lets anything the click posted be dispatched, so the command has run
    // before the caller checks its effect.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }

  // Declared first, the installation is built before the other members and torn down after them.
  testing::TestInstallation installation_{"karvopad-tools"};
  testing::TempFolder folder_;
  testing::ScriptedPrompter prompter_;
  std::vector<std::string> launches_;
};

TEST_F(PadToolsTest, TheToolBarHoldsTheElevenButtonsEachOnAMenuItem) {
  auto pad = NewPad();
  std::vector<std::string> hints;
  for (size_t i = 0; i < pad->ToolBar().Count(); ++i) {
    if (pad->ToolBar().Item(i).kind == win::ToolItemKind::kSeparator) continue;
    hints.push_back(pad->ToolBar().Item(i).hint);
    // ToolItems() is indexed with the same i as the tool bar, separators included, so the two
    // lists run in parallel.
    EXPECT_NE(pad->MenuItemId(pad->ToolItems()[i]), 0u) << "button " << hints.back() << " runs no menu item";
    EXPECT_GE(pad->ToolBar().Item(i).glyph, 0) << hints.back();
  }
  EXPECT_EQ(hints, (std::vector<std::string>{"新規作成", "開く", "上書き保存", "元に戻す", "コピー", "切り取り",
                                             "貼り付け", "検索", "置換", "下候補", "２つに分割"}));
  RECT bar{}, edit{};
  GetWindowRect(pad->ToolBar().hwnd(), &bar);
  GetWindowRect(pad->editor().hwnd(), &edit);
  EXPECT_GT(bar.bottom, bar.top);
  // Compared in screen coordinates, the editor's top edge may touch the bar's bottom edge but not
  // go above it.
  EXPECT_LE(bar.bottom, edit.top) << "the text starts below the tool bar";
}

TEST_F(PadToolsTest, ClicksReachTheirCommands) {
  auto pad = NewPad();
  edit::TEditor& e = pad->editor();

  ClickButton(*pad, "２つに分割");
  // The split button toggles: one click splits, the second joins again.
  EXPECT_TRUE(e.Split());
  ClickButton(*pad, "２つに分割");
  EXPECT_FALSE(e.Split());

  e.InsertText("abc");
  ClickButton(*pad, "元に戻す");
  // One undo removes the whole "abc" inserted just before.
  EXPECT_EQ(e.Lines().Text(), "");

  e.InsertText("abc def abc");
  e.SelectAll();
  ClickButton(*pad, "コピー");
  ClickButton(*pad, "切り取り");
  EXPECT_EQ(e.Lines().Text(), "");
  ClickButton(*pad, "貼り付け");
  ClickButton(*pad, "貼り付け");
  // Cut empties the text but keeps "abc def abc" on the clipboard, so each paste adds it again,
  // giving the text twice.
  EXPECT_EQ(e.Lines().Text(), "abc def abcabc def abc");

  e.SetCaret(0, 0);
  testing::DialogDriver driver;
  driver.Expect("検索", [](testing::OpenDialog& dialog) {
    dialog.Type("abc");
    dialog.Press(VK_RETURN);
  });
  // The driver answers the find dialog that the click opens; Run returns after the click and the
  // dialog are done.
  driver.Run([&] { ClickButton(*pad, "検索"); });
  EXPECT_EQ(e.SelText(), "abc");
  // The hit "abc" at columns 0 to 3 is selected with the caret at its end, column 3.
  EXPECT_EQ(e.Col(), 3u) << "the first hit is selected";
  ClickButton(*pad, "下候補");
  // In "abc def abcabc def abc" the next "abc" after column 3 starts at 8, so the caret ends at
  // 11.
  EXPECT_EQ(e.Col(), 11u) << "the next hit";

  ClickButton(*pad, "新規作成");
  // A new window is a launch with an empty first argument, nothing more.
  EXPECT_EQ(launches_, (std::vector<std::string>{""}));
}

TEST_F(PadToolsTest, TheSaveButtonFollowsTheSaveItemAndSaves) {
  const std::string path = folder_.File("a.txt");
  ASSERT_TRUE(SystemFileSystem().WriteFileAtomic(path, "one\r\n"));
  auto pad = NewPad();
  const size_t save = ButtonOf(*pad, "上書き保存");
  EXPECT_FALSE(pad->ToolBar().Enabled(save)) << "nothing loaded yet";
  ASSERT_TRUE(pad->OpenFile(path));
  EXPECT_TRUE(pad->ToolBar().Enabled(save));
  pad->editor().InsertText("x");
  ClickButton(*pad, "上書き保存");
  // The "x" went in at the caret, the start of the file, and the CR LF line end is written back as
  // read.
  EXPECT_EQ(Bytes(path), "xone\r\n");
  EXPECT_FALSE(pad->editor().Modified());
}

TEST_F(PadToolsTest, PrintSettingsGoThroughTheDialogToTheFileAndBack) {
  const std::string file = PadWindow::PrintFilePath();
  ASSERT_EQ(file.substr(file.size() - 3), "ini") << file;
  ASSERT_NE(file[file.size() - 4], '.') << "no dot before ini: " << file;
  {
    auto pad = NewPad();
    EXPECT_EQ(pad->PrintSetup(), PrintSettings{}) << "no file: the defaults";

    // A number out of range is said and keeps the dialog open; cancelling changes nothing.
    prompter_.Then(PromptAnswer::Ok);
    testing::DialogDriver driver;
    driver.Expect("印刷の設定", [](testing::OpenDialog& dialog) {
      EXPECT_EQ(dialog.Text(IDC_PRINT_HEADER), "%F %y/%m/%d");
      EXPECT_EQ(dialog.Text(IDC_PRINT_FOOTER), "- %p -");
      // The points field's text is replaced by 99, which the message below says is outside 4 to
      // 72.
      SetFocus(dialog.Item(IDC_PRINT_POINTS));
      dialog.Press('A', false, true);
      dialog.Type("99");
      dialog.Click(IDOK);
      // OK with a bad number leaves the dialog on screen; only the cancel below closes it.
      EXPECT_TRUE(dialog.Shown());
      dialog.Click(IDCANCEL);
    });
    driver.Run([&] { EXPECT_FALSE(pad->AskPrintSettings()); });
    ASSERT_EQ(prompter_.asked().size(), 1u);
    EXPECT_EQ(prompter_.asked()[0].text, "4 から 72 までの数を入力してください。");
    // Still unreadable: the cancelled dialog created no settings file.
    EXPECT_EQ(Bytes(file), "(unreadable)") << "nothing written";

    driver.Expect("印刷の設定", [](testing::OpenDialog& dialog) {
      // The dialog opens with the header field focused and its text selected, so typing replaces
      // the "%F %y/%m/%d" checked above.
      dialog.Type("頁 %p");  // the header is focused with its text selected
      SetFocus(dialog.Item(IDC_PRINT_FOOTER));
      dialog.Press('A', false, true);
      dialog.Type("%F");
      // The sample shows "%p" as page 1 while the field is being typed in, before OK.
      EXPECT_EQ(dialog.Text(IDC_PRINT_SAMPLE_HEADER), "ヘッダー: 頁 1") << "the sample follows the typing";
      SetFocus(dialog.Item(IDC_PRINT_POINTS));
      dialog.Press('A', false, true);
      dialog.Type("12");
      SetFocus(dialog.Item(IDC_PRINT_MARGIN));
      dialog.Press('A', false, true);
      dialog.Type("20");
      dialog.Press(VK_RETURN);
    });
    driver.Run([&] { EXPECT_TRUE(pad->AskPrintSettings()); });
    EXPECT_EQ(pad->PrintSetup().header, "頁 %p");
  }
  // The first pad is gone at the end of the block above; the file is read from disk after that.
  const IniDocument ini = IniDocument::Parse(Bytes(file));
  // Each text is written with its length in bytes before a colon: "頁 %p" is 3 bytes for 頁 in UTF-8
  // plus 3 for " %p", so 6; "%F" is 2.
  EXPECT_EQ(ini.Get("StringsPrinter1", "Property"), "1,12,20,6:頁 %p2:%F");

  PrintSettings expected;
  expected.header = "頁 %p";
  expected.footer = "%F";
  expected.font_points = 12;
  expected.margin_points = 20;
  // The temporary pad lives only for this statement and reads the file when it is built.
  EXPECT_EQ(NewPad()->PrintSetup(), expected) << "read at the next start";

  IniDocument broken = ini;
  // "99:cut" claims 99 bytes where only 3 follow, which makes the value broken.
  broken.Set("StringsPrinter1", "Property", "1,12,20,99:cut");
  // An unrelated section, to check that writing the file would keep what it does not own.
  broken.Set("Other", "Kept", "yes");
  ASSERT_TRUE(SystemFileSystem().WriteFileAtomic(file, broken.Serialize()));
  auto pad = NewPad();
  EXPECT_EQ(pad->PrintSetup(), PrintSettings{}) << "a broken value gives the defaults";
  testing::DialogDriver driver;
  driver.Expect("印刷の設定", [](testing::OpenDialog& dialog) {
    // The defaults equal what the broken value already gave, so OK changes nothing.
    dialog.Click(IDC_PRINT_DEFAULTS);
    dialog.Click(IDOK);
  });
  driver.Run([&] { EXPECT_TRUE(pad->AskPrintSettings()); });
  // Nothing changed, so nothing was written and the broken value is still on disk.
  EXPECT_EQ(IniDocument::Parse(Bytes(file)).Get("StringsPrinter1", "Property"), "1,12,20,99:cut")
      << "unchanged settings are not written";
  EXPECT_EQ(IniDocument::Parse(Bytes(file)).Get("Other", "Kept"), "yes");
}

// "印刷(&P)..." end to end: the settings dialog, then the system's print dialog, then the printer; the
// text size chosen in the first dialog decides how many pages the same text takes.
TEST_F(PadToolsTest, PrintingUsesTheChosenTextSize) {
  // Printing goes to a spooled file in the test folder, whose pages the printer object counts.
  testing::SpooledPrinter printer(folder_.File("job.ps"));
  ASSERT_TRUE(printer.ready()) << printer.problem() << " (scripts/lib.sh karvo_start_printer sets one up)";
  std::string lines;
  for (int i = 1; i <= 400; ++i) lines += "line " + std::to_string(i) + "\r\n";
  ASSERT_TRUE(SystemFileSystem().WriteFileAtomic(folder_.File("long.txt"), lines));
  auto pad = NewPad();
  ASSERT_TRUE(pad->OpenFile(folder_.File("long.txt")));
  // Each call answers the settings dialog with the given size and the system print dialog with
  // Enter, then returns the pages of the new job.
  auto print_with = [&](const char* points) {
    testing::DialogDriver driver;
    driver.Expect("印刷の設定", [points](testing::OpenDialog& dialog) {
      SetFocus(dialog.Item(IDC_PRINT_POINTS));
      dialog.Press('A', false, true);
      dialog.Type(points);
      dialog.Press(VK_RETURN);
    });
    driver.Expect("印刷", [](testing::OpenDialog& dialog) { dialog.Press(VK_RETURN); });
    driver.Run([&] { EXPECT_TRUE(pad->RunMenuItem("印刷(&P)...")); });
    return printer.PageCount();
  };
  const int at10 = print_with("10");
  EXPECT_GE(at10, 5) << "400 lines at 10 points";
  EXPECT_LE(at10, 8);
  // Double the points gives roughly double the pages; one page less is allowed for the last,
  // partly filled page.
  EXPECT_GE(print_with("20"), 2 * at10 - 1) << "twice the size, about twice the pages";
}

}  // namespace
}  // namespace karvo
