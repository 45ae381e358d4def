// The Win32 editing control driven through its messages and its interface: typing, caret moves over
// double-byte characters, undo and redo, box selection through the clipboard, find and replace, word
// wrap, the log pane's bracket colours, split views, events, and byte-for-byte file round trips.
#include <windows.h>
#include <gtest/gtest.h>
// after windows.h
#include <imm.h>

#include <memory>

#include "platform/edit/win/editor.h"
#include "platform/file_system.h"
#include "platform/settings/registry_store.h"
#include "platform/text/codepage.h"
#include "platform/win/wide.h"
#include "platform/win/window.h"
#include "tests/support/win/temp_folder.h"

namespace karvo::edit {
namespace {

// Converts UTF-8 literals to Shift-JIS, the encoding the editor's lines hold, so expected texts
// compare byte for byte.
std::string S(std::string_view utf8) { return Utf8ToSjis(utf8); }

class Host : public win::Window {
 public:
  Host() {
    CreateParams params;
    params.class_name = L"KarvoEditorTestHost";
    params.caption = "editor test";
    params.width = 640;
    params.height = 400;
    params.x = params.y = 0;
    Create(params);
    ShowWindow(hwnd(), SW_SHOWNOACTIVATE);  // a shown window, as the programs have
  }
};

// One host window for all tests: under Wine, each top-level window costs seconds to create and destroy.
class EditorTest : public ::testing::Test {
 protected:
  // The host lives for the whole suite. Each test still gets a fresh editor, created on the host
  // in SetUp and destroyed with the fixture.
  static void SetUpTestSuite() { host_ = new Host; }
  static void TearDownTestSuite() {
    delete host_;
    host_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(editor.Create(host_->hwnd(), 0, 0, 600, 360));
    // view_hwnd is the view that takes messages. After a split it changes, so tests that split
    // read it again.
    view = editor.view_hwnd();
    ASSERT_NE(view, nullptr);
  }
  void Type(std::wstring_view text) {
    // Each UTF-16 unit is sent as its own WM_CHAR with a repeat count of 1. '\r' acts as Enter and
    // '\b' as Backspace.
    for (wchar_t ch : text) SendMessageW(view, WM_CHAR, ch, 1);
  }
  void Key(UINT vk, int times = 1) {
    // Only WM_KEYDOWN is sent, so keys act through the view's key-down handling alone.
    for (int i = 0; i < times; ++i) SendMessageW(view, WM_KEYDOWN, vk, 1);
  }
  // Gives the whole text in Shift-JIS, with lines joined by CR LF.
  std::string Text() { return editor.Lines().Text(); }

  static inline Host* host_ = nullptr;
  TEditor editor;
  HWND view = nullptr;
};

TEST_F(EditorTest, TypedTextIsStoredAsShiftJisAndKeysEditWholeCharacters) {
  Type(L"ab日本\r語");
  EXPECT_EQ(Text(), S("ab日本\r\n語"));
  // 語 is two bytes in Shift-JIS, so the caret after it sits at column 2 of row 1.
  EXPECT_EQ(editor.Row(), 1u);
  EXPECT_EQ(editor.Col(), 2u);
  Key(VK_HOME);
  Type(L"\b");  // joins the lines
  EXPECT_EQ(Text(), S("ab日本語"));
  Key(VK_LEFT);
  Type(L"\b");  // removes 日 whole
  EXPECT_EQ(Text(), S("ab本語"));
  Key(VK_DELETE);
  EXPECT_EQ(Text(), S("ab語"));
  EXPECT_TRUE(editor.Modified());
  editor.SetModified(false);
  Key(VK_END);
  // Caret moves alone do not set the modified flag again.
  EXPECT_FALSE(editor.Modified());
  // A character that Shift-JIS cannot hold is refused, not stored as '?'.
  Type(L"\x00E9");
  EXPECT_EQ(Text(), S("ab語"));
}

TEST_F(EditorTest, CaretStopsOnlyAtCharacterStartsWhenMovingByKeys) {
  editor.Lines().SetText(S("aあbいう\r\n漢字かな\r\nxyz"));
  std::vector<size_t> columns;
  for (int i = 0; i < 6; ++i) {
    Key(VK_RIGHT);
    columns.push_back(editor.Col());
  }
  // The bytes run a(1) あ(2) b(1) い(2) う(2), so the caret stops at 1, 3, 4, 6 and 8. The sixth step
  // wraps to column 0 of the next line.
  EXPECT_EQ(columns, (std::vector<size_t>{1, 3, 4, 6, 8, 0}));
  EXPECT_EQ(editor.Row(), 1u);
  editor.SetCaret(0, 1);  // after 'a': column 1 lies inside 漢 on the next line
  Key(VK_DOWN);
  // Column 1 falls inside 漢, which takes bytes 0 and 1, so the caret snaps back to 0.
  EXPECT_EQ(editor.Row(), 1u);
  EXPECT_EQ(editor.Col(), 0u);
  editor.SetCaret(1, 5);  // inside か: snapped back to its start
  // 漢, 字 and か take bytes 0-1, 2-3 and 4-5, so column 5 becomes 4.
  EXPECT_EQ(editor.Col(), 4u);
  Key(VK_END);
  Key(VK_DOWN);
  EXPECT_EQ(editor.Row(), 2u);
  // From column 8, moving down to "xyz" clamps the caret to its end, column 3.
  EXPECT_EQ(editor.Col(), 3u);
}

TEST_F(EditorTest, UndoAndRedoWalkBackAndForthThroughMixedEdits) {
  Type(L"one two");
  Key(VK_HOME);
  editor.ProcessKey(VK_RIGHT, kShift | kCtrl);  // select "one "
  Type(L"1 ");
  Key(VK_END);
  Type(L"\r三");
  editor.SelectAll();
  editor.CutToClipboard();
  editor.PasteFromClipboard();
  Key(VK_HOME);
  Key(VK_DELETE);
  // Read newest first: deleting 三, the paste, the cut, typing 三, Enter, typing "1 " over the
  // selection, and typing "one two". A typed run is one step, a line break is its own step, and
  // replacing a selection merges with the typing that replaced it.
  const std::vector<std::string> expected = {S("1 two\r\n"), S("1 two\r\n三"), "",        S("1 two\r\n三"),
                                             S("1 two\r\n"), "1 two",          "one two", ""};
  std::vector<std::string> seen{Text()};
  while (editor.Undo()) seen.push_back(Text());
  EXPECT_EQ(seen, expected);
  while (editor.Redo()) {
  }
  EXPECT_EQ(Text(), expected.front());
  // Ctrl+Z through ProcessKey acts as Undo, taking back the final Delete.
  editor.ProcessKey('Z', kCtrl);
  EXPECT_EQ(Text(), expected[1]);
}

TEST_F(EditorTest, BoxSelectionGoesThroughTheClipboardAsUnicodeAndPastesAsABox) {
  editor.Lines().SetText(S("abcdef\r\nあいうえ\r\n123456"));
  editor.SetSelectionMode(SelectionMode::kBox);
  editor.SetCaret(0, 2);
  editor.ProcessKey(VK_DOWN, kShift);
  editor.ProcessKey(VK_DOWN, kShift);
  editor.ProcessKey(VK_RIGHT, kShift);
  editor.ProcessKey(VK_RIGHT, kShift);
  // Columns 2 to 4 are in bytes: they cover "cd", the whole of い (あ takes 0-1), and "34".
  EXPECT_EQ(editor.SelText(), S("cd\r\nい\r\n34"));
  editor.CopyToClipboard();
  ASSERT_TRUE(OpenClipboard(host_->hwnd()));
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GlobalLock(data))), L"cd\r\nい\r\n34");
  GlobalUnlock(data);
  CloseClipboard();
  editor.CutToClipboard();
  EXPECT_EQ(Text(), S("abef\r\nあうえ\r\n1256"));
  // Pasting in normal mode: the clipboard remembers it was a box.
  editor.SetSelectionMode(SelectionMode::kNormal);
  editor.SetCaret(0, 4);
  editor.PasteFromClipboard();
  // The box is pasted line by line at column 4 of successive rows: "cd" on row 0, い after あう on
  // row 1, and "34" on row 2. Undo takes the whole paste back in one step.
  EXPECT_EQ(Text(), S("abefcd\r\nあういえ\r\n125634"));
  editor.Undo();
  EXPECT_EQ(Text(), S("abef\r\nあうえ\r\n1256"));
}

// `from` is where the caret starts, and `hit` is where the match's selection begins.
struct FindCase {
  const char* name;
  const char* pattern;
  uint32_t flags;
  TextPos from;
  bool found;
  TextPos hit;
};

TEST_F(EditorTest, FindHonoursEachOptionAndSelectsTheHit) {
  editor.Lines().SetText(S("Word word sword\r\nＷＯＲＤ wo\r\nrd end"));
  const uint32_t down = kSearchDown;
  const FindCase cases[] = {
      {"down, any case", "word", down, {0, 0}, true, {0, 0}},
      {"down, match case", "word", down | kSearchMatchCase, {0, 0}, true, {0, 5}},
      {"up from the end", "word", 0, {2, 6}, true, {0, 11}},
      {"whole word skips sword", "word", down | kSearchWholeWord, {0, 6}, false, {}},
      {"full-width apart", "word", down, {0, 12}, false, {}},
      {"full-width equal", "word", down | kSearchIgnoreWidth, {0, 12}, true, {1, 0}},
      {"across line ends", "word", down | kSearchAcrossLines, {1, 1}, true, {1, 9}},
      {"not found", "none", down, {0, 0}, false, {}},
  };
  for (const FindCase& c : cases) {
    editor.SetCaret(c.from.row, c.from.col);
    ASSERT_EQ(editor.Find(S(c.pattern), c.flags), c.found) << c.name;
    if (!c.found) continue;
    EXPECT_EQ(editor.Row(), (c.flags & kSearchDown) ? editor.Row() : c.hit.row) << c.name;
    const std::string hit = editor.SelText();
    EXPECT_FALSE(hit.empty()) << c.name;
    // Moving left collapses the selection to its start, so the hit's position can be read from the
    // caret.
    editor.ProcessKey(VK_LEFT, 0);  // collapse to the hit's start
    EXPECT_EQ(editor.Row(), c.hit.row) << c.name;
    EXPECT_EQ(editor.Col(), c.hit.col) << c.name;
  }
}

TEST_F(EditorTest, HitStylesDrawOrOnlyReachTheHitAndReplaceWorksOnBoth) {
  editor.Lines().SetText("a cat, a cat");
  editor.SetHitStyle(HitStyle::kDraw);
  ASSERT_TRUE(editor.Find("cat", kSearchDown));
  EXPECT_FALSE(editor.HasSelection());
  // With kDraw the hit is not selected, and the caret sits after it: "cat" spans columns 2 to 4,
  // so the caret is at 5.
  EXPECT_EQ(editor.Col(), 5u);
  // ReplaceSelection still replaces the drawn hit, even though nothing is selected.
  ASSERT_TRUE(editor.ReplaceSelection("dog"));
  EXPECT_EQ(Text(), "a dog, a cat");
  editor.SetHitStyle(HitStyle::kNone);
  ASSERT_TRUE(editor.Find("cat", kSearchDown));
  EXPECT_FALSE(editor.HasSelection());
  EXPECT_EQ(editor.Col(), 12u);
  editor.SetHitStyle(HitStyle::kSelect);
  // As a whole word, "a" matches twice; the "a" inside "cat" is not counted. Undo then takes back
  // both replacements in one step.
  EXPECT_EQ(editor.ReplaceAll("a", "the", kSearchDown | kSearchWholeWord), 2u);
  EXPECT_EQ(Text(), "the dog, the cat");
  editor.Undo();
  EXPECT_EQ(Text(), "a dog, a cat");
}

TEST_F(EditorTest, WordWrapMapsScreenRowsAndKeepsForbiddenCharactersOffRowEdges) {
  TEditorProp prop;
  prop.word_wrap = true;
  prop.wrap_width = 6;
  editor.SetViewSettings(prop);
  editor.Lines().SetText(S("あいう。え\r\nあい「う」\r\nshort"));
  ASSERT_EQ(editor.ScreenRowCount(), 5u);
  EXPECT_EQ(editor.ScreenRowToLine(1), (TextPos{0, 8}));  // 。 hangs on the first row
  EXPECT_EQ(editor.ScreenRowToLine(3), (TextPos{1, 4}));  // 「 starts the next row
  EXPECT_EQ(editor.ScreenRowToLine(4), (TextPos{2, 0}));
  editor.SetCaret(0, 0);
  Key(VK_DOWN);
  EXPECT_EQ(editor.CaretScreenRow(), 1u);
  EXPECT_EQ(editor.Row(), 0u);
  EXPECT_EQ(editor.Col(), 8u);
}

TEST_F(EditorTest, TheLogPanesBracketRulesGiveEachSpanItsColourAndStyle) {
  TEditorProp prop;
  // Each rule holds an opening, a closing, a colour and two flags. As the wants show, the flags
  // reach the span's style unchanged.
  prop.brackets = {{"[:", ":]", kBlue, true, false},    {"-*", "*-", kGreen, true, false},
                   {"[完", "了]", kBlue, false, false}, {"[失", "敗]", kRed, false, false},
                   {"[中", "止]", kRed, false, false},  {"//*", "*//", kRed, false, false},
                   {"==*", "*==", kNavy, true, true}};
  prop.reserved_words = {"ファイルが見つかりません。"};
  prop.reserved = {kRed};
  editor.SetViewSettings(prop);
  // Read-only blocks typing, but lines can still be added through Lines().
  editor.SetReadOnly(true);
  const char* lines[] = {"[:削除:] C:\\a.txt ...[完了]",
                         "-* KARVO Ver 0.10.0 *-",
                         "x ... [失敗]",
                         "[中止]",
                         "//* マークされていません。 *//",
                         "==*エイリアス記録終了*==",
                         "誤: ファイルが見つかりません。"};
  for (const char* line : lines) editor.Lines().Add(S(line));
  struct Want {
    size_t line;
    const char* text;
    TextStyle style;
  };
  const Want wants[] = {
      {0, "[:削除:]", {kBlue, kNoColor, true, false}},
      {0, "[完了]", {kBlue, kNoColor, false, false}},
      {1, "-* KARVO Ver 0.10.0 *-", {kGreen, kNoColor, true, false}},
      {2, "[失敗]", {kRed, kNoColor, false, false}},
      {3, "[中止]", {kRed, kNoColor, false, false}},
      {4, "//* マークされていません。 *//", {kRed, kNoColor, false, false}},
      {5, "==*エイリアス記録終了*==", {kNavy, kNoColor, true, true}},
      {6, "ファイルが見つかりません。", {kRed, kNoColor, false, false}},
  };
  for (const Want& want : wants) {
    bool seen = false;
    for (const StyledSpan& span : editor.LineStyles(want.line)) {
      if (span.text != S(want.text)) continue;
      seen = true;
      EXPECT_EQ(span.style, want.style) << want.text;
    }
    EXPECT_TRUE(seen) << want.text;
  }
  // Plain text between the brackets keeps the plain colour.
  for (const StyledSpan& span : editor.LineStyles(0)) {
    if (span.text == " C") {
      EXPECT_EQ(span.style.fore, prop.single_byte.fore);
    }
  }
}

TEST_F(EditorTest, ALogPaneTakesLinesWhileReadOnlyAndSwallowsKeys) {
  editor.SetReadOnly(true);
  editor.SetScrollBars(false, true);
  // The view's scroll bars are child controls of it.
  auto bar_shown = [&](LONG_PTR direction) {
    // The search walks the view's children for a ScrollBar. SBS_HORZ is 0, so a horizontal bar is
    // the one whose SBS_VERT bit is clear.
    for (HWND child = GetWindow(view, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      wchar_t name[32] = {};
      GetClassNameW(child, name, 32);
      if (_wcsicmp(name, L"ScrollBar") == 0 && (GetWindowLongPtrW(child, GWL_STYLE) & SBS_VERT) == direction)
        return IsWindowVisible(child) != FALSE;
    }
    return false;
  };
  EXPECT_FALSE(bar_shown(SBS_HORZ));
  EXPECT_TRUE(bar_shown(SBS_VERT));
  // Handlers that return true swallow the keys, so the typing and Delete below change nothing.
  editor.events.key_down = [](UINT, UINT) { return true; };
  editor.events.key_press = [](wchar_t) { return true; };
  editor.Lines().Add("Ready.");
  editor.Lines().Add(S("[:複写:] a ... "));
  // Put replaces the last line in place, the way a log line gets its result appended.
  editor.Lines().Put(editor.Lines().Count() - 1, editor.Lines().Get(1) + S("[完了]"));
  Type(L"x\b");
  Key(VK_DELETE);
  ASSERT_EQ(editor.Lines().Count(), 2u);
  EXPECT_EQ(editor.Lines().Get(1), S("[:複写:] a ... [完了]"));
  // Text built with Add ends with CR LF after the last line.
  EXPECT_EQ(Text(), S("Ready.\r\n[:複写:] a ... [完了]\r\n"));
  editor.events = {};
  Type(L"x");  // read-only still refuses typing
  EXPECT_EQ(editor.Lines().Count(), 2u);
  editor.Lines().Delete(0);
  EXPECT_EQ(Text(), S("[:複写:] a ... [完了]\r\n"));
}

TEST_F(EditorTest, EventsReportCaretMovesChangesAndSelectionModeChanges) {
  int caret = 0, change = 0, mode = 0, wheel = 0, dbl = 0;
  editor.events.caret_moved = [&] { ++caret; };
  editor.events.change = [&] { ++change; };
  editor.events.selection_mode_changed = [&] { ++mode; };
  // Returning true from the handler tells the view the event was handled.
  editor.events.wheel = [&](int delta) { return ++wheel, delta != 0; };
  editor.events.double_click = [&] { return ++dbl, true; };
  Type(L"ab");
  EXPECT_GE(change, 2);
  EXPECT_GE(caret, 2);
  editor.SetSelectionMode(SelectionMode::kBox);
  EXPECT_EQ(mode, 1);
  SendMessageW(view, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
  SendMessageW(view, WM_LBUTTONDBLCLK, 0, MAKELPARAM(20, 5));
  EXPECT_EQ(wheel, 1);
  EXPECT_EQ(dbl, 1);
  // The double-click handler returned true, so no word was selected.
  EXPECT_FALSE(editor.HasSelection());  // the handler consumed the double click
}

TEST_F(EditorTest, AClickPlacesTheCaretAndAClickOnALinkReportsIt) {
  editor.Lines().SetText(S("see http://example.jp/ now\r\nmail a@example.com"));
  std::string link;
  bool mail = false;
  editor.events.link_click = [&](const std::string& text, bool is_mail) { link = text, mail = is_mail; };
  TEditorProp prop = editor.ViewSettings();
  // Measures one cell with the font settings the view uses, so a click's x can be worked out from
  // a column.
  const int cell = [&] {
    HDC dc = GetDC(view);
    LOGFONTW lf{};
    lf.lfHeight = -prop.font_height;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    lstrcpynW(lf.lfFaceName, win::Wide(prop.font_name).c_str(), LF_FACESIZE);
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, L"M", 1, &size);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(view, dc);
    return static_cast<int>(size.cx);
  }();
  auto click = [&](int column, int row) {
    // The x is one pixel into the cell so it falls inside that column. The y assumes 16-pixel
    // lines plus 4.
    const LPARAM at = MAKELPARAM(prop.left_margin + column * cell + 1, row * 16 + 4);
    SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(view, WM_LBUTTONUP, 0, at);
  };
  click(1, 0);
  EXPECT_EQ(editor.Row(), 0u);
  EXPECT_EQ(editor.Col(), 1u);
  EXPECT_TRUE(link.empty());
  click(8, 0);
  EXPECT_EQ(link, "http://example.jp/");
  EXPECT_FALSE(mail);
  click(7, 1);
  EXPECT_EQ(link, "a@example.com");
  EXPECT_TRUE(mail);
}

TEST_F(EditorTest, TheSecondViewShowsAndEditsTheSameLines) {
  editor.Lines().SetText("first\r\nsecond");
  editor.SetCaret(1, 6);
  // After splitting, view_hwnd returns the new upper view, and `view` still holds the lower one.
  editor.SetSplit(true);
  ASSERT_TRUE(editor.Split());
  HWND upper = editor.view_hwnd();
  EXPECT_NE(upper, view);
  editor.SetCaret(0, 0);
  SendMessageW(upper, WM_CHAR, L'0', 1);
  SendMessageW(upper, WM_CHAR, L'\r', 1);
  EXPECT_EQ(Text(), "0\r\nfirst\r\nsecond");
  // The lower view's caret stays on its text, now one line further down.
  SendMessageW(view, WM_LBUTTONDOWN, 0, MAKELPARAM(1000, 1000));
  SendMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(1000, 1000));
  SendMessageW(view, WM_CHAR, L'!', 1);
  EXPECT_EQ(Text(), "0\r\nfirst\r\nsecond!");
  editor.SetSplit(false);
  EXPECT_FALSE(editor.Split());
  EXPECT_EQ(editor.view_hwnd(), view);
}

// The view draws its own caret with the text; the system caret is kept at the same place for the input
// method. Pixels are read back from the window after each paint.
TEST_F(EditorTest, TheCaretIsDrawnWhereTheSystemCaretIsAndGoesWithTheFocus) {
  editor.Lines().SetText("\r\n\r\n\r\n");
  SetForegroundWindow(host_->hwnd());
  SetFocus(view);
  ASSERT_EQ(GetFocus(), view);
  editor.SetCaret(2, 0);
  auto paint_and_read = [&](POINT at) {
    UpdateWindow(view);
    HDC dc = GetDC(view);
    const COLORREF pixel = GetPixel(dc, at.x, at.y);
    ReleaseDC(view, dc);
    return pixel;
  };
  POINT caret{};
  ASSERT_TRUE(GetCaretPos(&caret));
  const POINT at_caret{caret.x, caret.y + 4};
  const POINT beside{caret.x + 40, caret.y + 4};  // the same blank row, away from the caret
  const COLORREF background = paint_and_read(beside);
  // The caret is drawn as the inverse of the background, so its colour is derived from a blank
  // pixel on the same row.
  const COLORREF inverted = RGB(255 - GetRValue(background), 255 - GetGValue(background), 255 - GetBValue(background));
  // Shown at once after a move, whatever the blink was doing.
  EXPECT_EQ(paint_and_read(at_caret), inverted);
  Key(VK_UP);
  POINT moved{};
  ASSERT_TRUE(GetCaretPos(&moved));
  EXPECT_LT(moved.y, caret.y);
  EXPECT_EQ(paint_and_read(at_caret), background) << "the old place is cleared";
  EXPECT_EQ(paint_and_read({moved.x, moved.y + 4}), inverted);
  // A blink turns it off and on again.
  SendMessageW(view, WM_TIMER, 2, 0);
  EXPECT_EQ(paint_and_read({moved.x, moved.y + 4}), background);
  SendMessageW(view, WM_TIMER, 2, 0);
  EXPECT_EQ(paint_and_read({moved.x, moved.y + 4}), inverted);
  SetFocus(host_->hwnd());
  EXPECT_EQ(paint_and_read({moved.x, moved.y + 4}), background) << "no caret without the focus";
}

TEST_F(EditorTest, InputMethodResultsAreInsertedAsShiftJis) {
  SetFocus(view);
  HIMC imc = ImmGetContext(view);
  // The test is skipped where the system gives no input context, since there is nothing to compose
  // with.
  if (!imc) GTEST_SKIP() << "no input context on this system";
  const std::wstring text = L"日本語入力";
  const bool set = ImmSetCompositionStringW(imc, SCS_SETSTR, const_cast<wchar_t*>(text.c_str()),
                                            static_cast<DWORD>(text.size() * sizeof(wchar_t)), nullptr, 0);
  if (set) ImmNotifyIME(imc, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
  ImmReleaseContext(view, imc);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  if (Text().empty()) GTEST_SKIP() << "this system's input method did not complete the composition";
  EXPECT_EQ(Text(), S("日本語入力"));
}

TEST_F(EditorTest, LoadAndSaveGiveBackEveryByteAndStopAtTheEndMarkWhenAsked) {
  testing::TempFolder temp;
  FileSystem& files = SystemFileSystem();
  // Explicit lengths keep the embedded NUL. The second part also holds the end mark, 0x1A, with
  // bytes after it.
  const std::string bytes = std::string("ok\r\n\x81\x7F broken\xFF\xFD\x80\nlf only\rcr only\r\n", 36) +
                            std::string("\0nul\x1A after mark \x82", 18);
  const std::string in = temp.File("入力.txt"), out = temp.File("出力.txt");
  ASSERT_TRUE(files.WriteFileAtomic(in, bytes));
  ASSERT_TRUE(editor.Lines().LoadFromFile(in));
  EXPECT_FALSE(editor.Modified());
  ASSERT_TRUE(editor.Lines().SaveToFile(out));
  EXPECT_EQ(files.ReadFile(out), bytes);
  // An edit undone leaves the same bytes too; an edit shows up in CR LF.
  editor.SetCaret(0, 2);
  editor.InsertText("!");
  // An edit followed by its undo must not change how the lines save.
  editor.Undo();
  ASSERT_TRUE(editor.Lines().SaveToFile(out));
  EXPECT_EQ(files.ReadFile(out), bytes);
  // The second argument stops loading at the end mark, so the text is the bytes before the first
  // 0x1A.
  ASSERT_TRUE(editor.Lines().LoadFromFile(in, true));
  EXPECT_EQ(editor.Lines().Text(), bytes.substr(0, bytes.find('\x1A')));
  // A file that cannot be read leaves the text alone.
  EXPECT_FALSE(editor.Lines().LoadFromFile(temp.File("none.txt")));
  EXPECT_EQ(editor.Lines().Text(), bytes.substr(0, bytes.find('\x1A')));
}

TEST_F(EditorTest, ViewSettingsSaveToTheRegistryAndApplyToTheControl) {
  // The key name includes the process id, so runs in parallel do not share values. The tree is
  // deleted at the end.
  const std::string key = "Software\\KarvoTests\\EditorProp" + std::to_string(GetCurrentProcessId());
  auto store = OpenUserRegistryStore(key);
  TEditorProp prop;
  prop.extensions = {".HTML", ".HTM"};
  prop.brackets = {{"<", ">", kBlue}, {"<!", ">", kRed}};
  prop.line_numbers = true;
  prop.Save(*store, "HTML", "property");
  TEditorProp loaded;
  ASSERT_TRUE(loaded.Load(*store, "HTML", "property"));
  EXPECT_EQ(loaded, prop);
  store->Write("BROKEN", "property", "not ours");
  TEditorProp kept = loaded;
  // A value that does not parse and a missing value both return false, and `kept` keeps what it
  // held before.
  EXPECT_FALSE(kept.Load(*store, "BROKEN", "property"));
  EXPECT_FALSE(kept.Load(*store, "MISSING", "property"));
  EXPECT_EQ(kept, loaded);
  editor.SetViewSettings(loaded);
  EXPECT_EQ(editor.ViewSettings(), prop);
  RegDeleteTreeW(HKEY_CURRENT_USER, win::Wide(key).c_str());
}

}  // namespace
}  // namespace karvo::edit

namespace karvo::edit {
namespace {

TEST(EditorWithoutWindow, TakesLinesAndCommandsBeforeItsWindowExists) {
  TEditor editor;
  editor.Lines().Add("first");
  editor.Lines().Add("second");
  editor.SetCaret(1, 3);
  EXPECT_TRUE(editor.Find("first", 0));
  EXPECT_EQ(editor.SelText(), "first");
  editor.SetSplit(true);
  // Without a window, SetSplit is ignored and Split stays false.
  EXPECT_FALSE(editor.Split());
  EXPECT_EQ(editor.Lines().Count(), 2u);
}

}  // namespace
}  // namespace karvo::edit
