// A real pane window under Wine: mouse messages on its line area and column header move the cursor,
// mark entries, enter folders, sort and resize columns, and fire the pane's events; its painting shows
// the cursor styles and the inactive pane.
#include "karvo/panes/win/pane_window.h"

#include <windows.h>
#include <gtest/gtest.h>

#include "platform/win/handles.h"
#include "platform/win/wide.h"
#include "tests/support/pane_names.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/win/temp_folder.h"

namespace karvo {
namespace {

using Names = std::vector<std::string>;

// Counts each pane event it receives so that tests can check how many times a click or drag fired
// one. SetUp attaches it with pane.SetEvents and TearDown detaches it before the windows go.
class CountingEvents final : public PaneEvents {
 public:
  void OnMarkChange(TKVFLIST&) override { ++marks; }
  void OnSortChange(TKVFLIST&) override { ++sorts; }
  void OnSectionChange(TKVFLIST&) override { ++sections; }
  void OnChangeFolda(TKVFLIST&) override { ++folders; }
  int marks = 0;
  int sorts = 0;
  int sections = 0;
  int folders = 0;
};

// Drains this thread's queue so that posted and timer messages run before a check. The
// drag-marking test relies on this because its scrolling happens only on the timer.
void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Creates or truncates the file and fills it with `size` bytes of 'x'. The UniqueFile closes the
// handle when it leaves scope, so the file is complete before the pane lists it.
void Touch(const std::string& path, int size) {
  win::UniqueFile file(CreateFileW(win::WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  std::string bytes(static_cast<size_t>(size), 'x');
  DWORD written = 0;
  WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

class PaneWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder holds one file, so entering it in the double-click test lists exactly "..",
    // "inner.txt".
    CreateDirectoryW(win::WidePath(temp.File("sub")).c_str(), nullptr);
    Touch(temp.File("sub\\inner.txt"), 1);
    // Sizes follow the names, so that size order reverses name order.
    const char* names[] = {"a.txt", "b.doc", "c.exe", "d.zip", "e.jpg", "f.ini", "g.bak", "h.dat",
                           "i.txt", "j.txt", "k.txt", "l.txt", "m.txt", "n.txt", "o.txt", "p.txt"};
    // Sizes start at 1000 and drop by one per file: a.txt is 1000 bytes and p.txt is 985.
    int size = 1000;
    for (const char* name : names) Touch(temp.File(name), size--);
    parent = CreateWindowExW(0, L"STATIC", L"pane test", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(parent);
    pane.SetEvents(&events);
    pane.Initialising = false;
    ASSERT_TRUE(view.Create(parent));
    view.SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), 13);
    view.SetOnPress([this] { ++presses; });
    view.SetOnDoubleClick([this] { ++double_clicks; });
    // The view is sized to the parent's 600 by 400 client area, so row and column positions are
    // stable across tests.
    SetWindowPos(view.hwnd(), nullptr, 0, 0, 600, 400, SWP_NOZORDER);
    // Row indexes used below follow this order: 0 is "..", 1 is sub, 2 is a.txt, 4 is c.exe, 9 is
    // h.dat and 17 is p.txt.
    testing::Load(pane, temp.path());  // "..", sub, a.txt ... p.txt
    Pump();
  }
  void TearDown() override {
    // Events are detached first, so tearing down the view cannot report into the fixture.
    pane.SetEvents(nullptr);
    view.Destroy();
    DestroyWindow(parent);
    // Moves the process's current directory out of the temporary folder, in case entering a folder
    // left it there.
    wchar_t temp_path[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp_path);
    SetCurrentDirectoryW(temp_path);
  }

  // Gives the vertical middle of a row in line-area coordinates, relative to the top shown line.
  // For example, with LineHeight 16 and TopLine 0, row 4 gives 4*16+8 = 72.
  int RowY(int index) const { return (index - pane.TopLine) * pane.LineHeight + pane.LineHeight / 2; }
  // Gives a point halfway to the extension column's left edge. Presses here move the cursor, while
  // IconX, half the icon cell's width, is used where the tests drag-mark.
  int TextX() const { return view.Columns().Left(kExtColumn) / 2; }
  int IconX() const { return view.Columns().IconCell() / 2; }
  // Sends the message straight to the line-area child, so it is handled before the call returns
  // and no real mouse is needed; the coordinates are packed into lParam.
  void Send(UINT message, int x, int y, WPARAM keys = 0) {
    SendMessageW(view.LineArea(), message, keys, MAKELPARAM(x, y));
  }
  // A press followed by a release at the same point. Only the press carries MK_LBUTTON, as a real
  // click would; Shift or Ctrl in `keys` go with both.
  void Click(int index, WPARAM keys = 0, int x = -1) {
    if (x < 0) x = TextX();
    Send(WM_LBUTTONDOWN, x, RowY(index), MK_LBUTTON | keys);
    Send(WM_LBUTTONUP, x, RowY(index), keys);
  }
  Names Marked() const { return testing::MarkedNames(pane); }
  // More files than a page holds.
  void AddFilesAndReload(int count) {
    // Adds files named z0.txt, z1.txt and so on, one byte each, then reloads so the list runs past
    // one page.
    for (int i = 0; i < count; ++i) {
      std::string name = "z";
      name.append(std::to_string(i)).append(".txt");
      Touch(temp.File(name), 1);
    }
    pane.LoadDirectory();
  }
  std::string CursorName() const { return std::string(pane.CursorItem()->Name()); }
  void SendToHeader(UINT message, int x, WPARAM keys = 0) {
    // The y of 5 lands inside the header; the view's horizontal scroll is added to the x given.
    SendMessageW(view.Header(), message, keys, MAKELPARAM(x + view.HorizontalScroll(), 5));
  }

  testing::TempFolder temp;
  testing::ScriptedPrompter prompter;
  NetworkStatus network_status;
  CountingEvents events;
  // The pane is declared before the view because the view is built from a reference to it; members
  // are destroyed in reverse order, so the pane outlives the view.
  TKVFLIST pane{{SystemFolders(), SystemDrives(), SystemNetwork(), prompter, SystemClock(), network_status}};
  PaneWindow view{pane};
  HWND parent = nullptr;
  int presses = 0;
  int double_clicks = 0;
};

TEST_F(PaneWindowTest, ClicksMoveTheCursorAndMarkWithShiftAndCtrlButNeverTheParent) {
  // Row 4 is c.exe, because ".." and sub take rows 0 and 1.
  Click(4);
  EXPECT_EQ(CursorName(), "c.exe");
  EXPECT_EQ(presses, 1) << "each press reaches the main window";
  // Shift from the cursor at row 4 to row 7 marks rows 4 to 7, c.exe through f.ini, which is 4
  // files.
  Click(7, MK_SHIFT);
  EXPECT_EQ(Marked(), (Names{"c.exe", "d.zip", "e.jpg", "f.ini"}));
  EXPECT_EQ(CursorName(), "c.exe") << "Shift leaves the cursor";
  EXPECT_EQ(pane.MarkFiles, 4);

  Click(0, MK_CONTROL);
  EXPECT_EQ(Marked(), (Names{"c.exe", "d.zip", "e.jpg", "f.ini"})) << "Ctrl on \"..\" toggles nothing";
  // Row 9 is h.dat; Ctrl adds it to the marks without clearing the others.
  Click(9, MK_CONTROL);
  EXPECT_EQ(Marked(), (Names{"c.exe", "d.zip", "e.jpg", "f.ini", "h.dat"}));

  // A plain press on a marked row keeps the marks for a drag; the release clears them.
  Send(WM_LBUTTONDOWN, TextX(), RowY(5), MK_LBUTTON);
  EXPECT_EQ(Marked().size(), 5u);
  Send(WM_LBUTTONUP, TextX(), RowY(5));
  EXPECT_EQ(Marked(), Names{});
  // Only a lower bound is checked, since each marking step may report more than once.
  EXPECT_GE(events.marks, 5);
}

TEST_F(PaneWindowTest, DraggingFromTheIconColumnMarksTheRowsPassed) {
  // Starting on ".." in the icon column, the drag passes rows 1 to 4 and marks them, but the
  // cursor does not follow.
  Send(WM_LBUTTONDOWN, IconX(), RowY(0), MK_LBUTTON);
  Send(WM_MOUSEMOVE, IconX(), RowY(4), MK_LBUTTON);
  Send(WM_LBUTTONUP, IconX(), RowY(4));
  EXPECT_EQ(Marked(), (Names{"sub", "a.txt", "b.doc", "c.exe"})) << "\"..\" stays unmarked";
  EXPECT_EQ(CursorName(), "..");
}

TEST_F(PaneWindowTest, DoubleClickOnAFolderEntersItAndTellsTheMainWindow) {
  // The order down, up, double-click, up is what Windows delivers for a double click. Row 1 is the
  // folder sub.
  Send(WM_LBUTTONDOWN, TextX(), RowY(1), MK_LBUTTON);
  Send(WM_LBUTTONUP, TextX(), RowY(1));
  Send(WM_LBUTTONDBLCLK, TextX(), RowY(1), MK_LBUTTON);
  Send(WM_LBUTTONUP, TextX(), RowY(1));
  EXPECT_EQ(double_clicks, 1);
  EXPECT_EQ(testing::ListedNames(pane), (Names{"..", "inner.txt"}));
  EXPECT_EQ(pane.Directory(), temp.File("sub"));
}

TEST_F(PaneWindowTest, AnInactivePaneOnlyPassesThePressOn) {
  pane.SetActive(false);
  // Row 5 with Ctrl would mark d.zip in an active pane; here the cursor stays at 0 and nothing is
  // marked.
  Click(5, MK_CONTROL);
  EXPECT_EQ(pane.Cursor, 0);
  EXPECT_EQ(Marked(), Names{});
  EXPECT_EQ(presses, 1);
}

TEST_F(PaneWindowTest, HeaderClicksSortAndReverseAndABoundaryDragResizesTheColumn) {
  const ColumnLayout& columns = view.Columns();
  // The x halfway between the size column's edges is a press on that section and not on a
  // boundary.
  const int size_section = (columns.Left(kSizeColumn) + columns.Right(kSizeColumn)) / 2;
  SendToHeader(WM_LBUTTONDOWN, size_section, MK_LBUTTON);
  SendToHeader(WM_LBUTTONUP, size_section);
  EXPECT_EQ(pane.FSort, stSize);
  EXPECT_EQ(events.sorts, 1);
  // Rows 0 and 1 stay "..", sub, so the first file row is index 2. Ascending size puts p.txt (985
  // bytes) there.
  EXPECT_EQ(pane.Item(2).Name(), "p.txt") << "smallest file first";
  SendToHeader(WM_LBUTTONDOWN, size_section, MK_LBUTTON);
  SendToHeader(WM_LBUTTONUP, size_section);
  EXPECT_EQ(pane.SortAsc, 0);
  // The second click on the same section reverses the order, so a.txt (1000 bytes) comes first.
  EXPECT_EQ(pane.Item(2).Name(), "a.txt");
  EXPECT_EQ(events.sorts, 2);

  // One pixel inside the name column's right edge counts as its boundary. Dragging 40 pixels right
  // widens that column by exactly 40 and fires one section event.
  const int boundary = columns.Right(kNameColumn) - 1;
  const int old_width = columns.Width(kNameColumn);
  SendToHeader(WM_LBUTTONDOWN, boundary, MK_LBUTTON);
  SendToHeader(WM_MOUSEMOVE, boundary + 40, MK_LBUTTON);
  SendToHeader(WM_LBUTTONUP, boundary + 40);
  EXPECT_EQ(events.sections, 1);
  EXPECT_EQ(view.Columns().Width(kNameColumn), old_width + 40);
  EXPECT_EQ(view.StoredColumnWidths().extension, 48) << "the other widths stay as stored";
}

TEST_F(PaneWindowTest, ScrollingColumnsAndHidingTheBarsKeepTheViewInRange) {
  // At 250 pixels wide the columns no longer fit, so horizontal scrolling has room to move.
  SetWindowPos(view.hwnd(), nullptr, 0, 0, 250, 200, SWP_NOZORDER);
  view.ScrollColumns(50);
  EXPECT_EQ(view.HorizontalScroll(), 50);
  view.ScrollColumns(10000);
  const RECT area = view.LineAreaRect();
  // Scrolling clamps at the total column width minus the line area's width, so the last column
  // ends at the right edge.
  EXPECT_EQ(view.HorizontalScroll(), view.Columns().Total() - (area.right - area.left));
  view.ScrollColumns(-10000);
  EXPECT_EQ(view.HorizontalScroll(), 0);

  const int with_bars = view.LineAreaRect().bottom;
  // Hiding the bars gives their space to the line area. The pane's LineAreaHeight must follow, or
  // its page size would be wrong.
  view.SetBarDisp(false);
  EXPECT_GT(view.LineAreaRect().bottom, with_bars);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(view.hwnd(), 2)));
  EXPECT_EQ(pane.LineAreaHeight(), view.LineAreaRect().bottom - view.LineAreaRect().top);
}

TEST_F(PaneWindowTest, FittedColumnsFollowTheWidestNameAndExtensionButKeepAHiddenColumn) {
  PaneDisplay display;
  display.fit_columns = true;
  view.ApplyDisplay(display);
  pane.LoadDirectory();
  const int name = view.Columns().Width(kNameColumn);
  // With fitting on, the name width comes from the one-letter names listed, so it lands between
  // these bounds.
  EXPECT_GT(name, 26);
  EXPECT_LT(name, 140) << "one-letter names need less than the default";
  EXPECT_GT(view.Columns().Width(kExtColumn), 10);
  EXPECT_LT(view.Columns().Width(kExtColumn), 48);

  // The second width, the extension's, is 0. A fitted reload keeps it hidden, while the name width
  // stays the fitted one and not the 140 given.
  view.SetColumnWidths({140, 0, 60, 70, 70, 40});
  pane.LoadDirectory();
  EXPECT_EQ(view.Columns().Width(kExtColumn), 0);
  EXPECT_EQ(view.Columns().Width(kNameColumn), name);
}

TEST_F(PaneWindowTest, DragMarkingBelowTheAreaScrollsAndMarksOnTheTimer) {
  // Forty more files make the list longer than a page, so there is something to scroll to.
  AddFilesAndReload(40);
  RECT lines{};
  GetWindowRect(view.LineArea(), &lines);
  Send(WM_LBUTTONDOWN, IconX(), RowY(2), MK_LBUTTON);
  // SetCursorPos puts the system cursor 30 pixels below the line area; no further mouse message is
  // sent, so the scrolling in the loop comes from the timer alone.
  SetCursorPos(lines.left + 5, lines.bottom + 30);
  const DWORD until = GetTickCount() + 300;
  // The loop pumps for at most 300 ms and stops early once three rows have scrolled.
  while (GetTickCount() < until && pane.TopLine < 3) {
    Pump();
    Sleep(5);
  }
  // The release is in line-area client coordinates, 30 pixels below its bottom.
  Send(WM_LBUTTONUP, IconX(), lines.bottom - lines.top + 30);
  ASSERT_GE(pane.TopLine, 3);
  // The bottom shown row is the last one marked; the row just below it must stay unmarked.
  const int last_shown = pane.TopLine + pane.LinesPerPage() - 1;
  EXPECT_TRUE(pane.Marked(2));
  EXPECT_TRUE(pane.Marked(last_shown)) << "the row scrolled in is marked";
  EXPECT_FALSE(pane.Marked(last_shown + 1));
}

// The colour at x, y after painting the line area into a bitmap.
COLORREF PaintedPixel(PaneWindow& view, int x, int y) {
  const RECT area = view.LineAreaRect();
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, area.right - area.left, area.bottom - area.top);
  // The old object is put back before DeleteObject, because a bitmap still selected into a DC is
  // not deleted.
  const HGDIOBJ old = SelectObject(memory, bitmap);
  view.PaintLines(memory, area.right - area.left, area.bottom - area.top);
  const COLORREF color = GetPixel(memory, x, y);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return color;
}

TEST_F(PaneWindowTest, PaintShowsTheBarOrTheUnderlineOnlyInTheActivePane) {
  PaneDisplay display;
  display.look.colors.window = RGB(0, 0, 128);
  display.look.colors.cursor = RGB(255, 255, 0);
  display.fixed_icon = true;
  view.ApplyDisplay(display);
  pane.MoveCursor(3);
  const int line = pane.LineHeight;
  // Two pixels into the date column falls between texts, so the pixel shows the background, bar or
  // underline and not a glyph.
  const int x = view.Columns().Left(kDateColumn) + 2;  // between texts
  // With TopLine 0, the cursor on row 3 starts at 3 * LineHeight.
  const int cursor_top = 3 * line;
  EXPECT_EQ(PaintedPixel(view, x, cursor_top + 1), RGB(255, 255, 0)) << "bar";
  EXPECT_EQ(PaintedPixel(view, x, 1 * line + 1), RGB(0, 0, 128));
  pane.SetActive(false);
  EXPECT_EQ(PaintedPixel(view, x, cursor_top + 1), RGB(0, 0, 128)) << "no cursor in the inactive pane";

  display.look.kf_mode = false;
  view.ApplyDisplay(display);
  pane.SetActive(true);
  // With kf_mode off, the cursor becomes an underline on the row's last pixel line, and the row's
  // top keeps the window colour.
  EXPECT_EQ(PaintedPixel(view, x, cursor_top + line - 1), RGB(255, 255, 0)) << "underline";
  EXPECT_EQ(PaintedPixel(view, x, cursor_top + 1), RGB(0, 0, 128));
  pane.SetMark(5, true);
  EXPECT_EQ(PaintedPixel(view, x, 5 * line + 1), RGB(255, 255, 0)) << "a marked row is highlighted";
  pane.SetActive(false);
  EXPECT_EQ(PaintedPixel(view, x, cursor_top + line - 1), RGB(0, 0, 128));
  // Once the pane is inactive, a marked row turns gray instead of taking the cursor colour.
  EXPECT_EQ(PaintedPixel(view, x, 5 * line + 1), RGB(128, 128, 128));
}

TEST_F(PaneWindowTest, TheWheelScrollsThePaneUnderTheMouse) {
  AddFilesAndReload(40);
  RECT lines{};
  GetWindowRect(view.LineArea(), &lines);
  SetCursorPos(lines.left + 20, lines.top + 20);
  // The wheel goes to the view, which scrolls only if the system cursor is over its line area. The
  // negative delta is cast to WORD to fit the high word; one notch down moves TopLine to 5.
  SendMessageW(view.hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_EQ(pane.TopLine, 5);
  SendMessageW(view.hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  EXPECT_EQ(pane.TopLine, 0);
  SetCursorPos(lines.right + 100, lines.bottom + 100);  // outside the pane: nothing moves
  SendMessageW(view.hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_EQ(pane.TopLine, 0);
}

}  // namespace
}  // namespace karvo
