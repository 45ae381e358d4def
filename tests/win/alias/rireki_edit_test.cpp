// The log pane: its colours from the settings, lines added and replaced, keys swallowed, a click
// showing the end.
#include "karvo/alias/win/rireki_edit.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <optional>

#include "karvo/common/log_lines.h"
#include "platform/text/codepage.h"
#include "platform/win/window.h"

namespace karvo {
namespace {

using edit::TextStyle;

// A top-level window of 640 by 300, shown without taking focus, that serves as the log pane's
// parent.
class Host : public win::Window {
 public:
  Host() {
    CreateParams params;
    params.class_name = L"KarvoLogPaneTestHost";
    params.caption = "log pane test";
    params.x = params.y = 0;
    params.width = 640;
    params.height = 300;
    Create(params);
    ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
  }
};

class RirekiEditTest : public ::testing::Test {
 protected:
  // One host serves the whole suite; each test creates its own pane at 600 by 120 inside it in
  // SetUp.
  static void SetUpTestSuite() { host_ = new Host; }
  static void TearDownTestSuite() {
    delete host_;
    host_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(log.Create(host_->hwnd(), 0, 0, 600, 120)); }

  // The style of the piece of `line` whose text is `piece`; fails when no piece has that text.
  std::optional<TextStyle> StyleOf(size_t line, std::string_view piece) {
    // Spans hold Shift JIS text, so `piece` is converted before comparing; the first matching span
    // wins.
    for (const edit::StyledSpan& span : log.editor().LineStyles(line)) {
      if (span.text == Utf8ToSjis(piece)) return span.style;
    }
    return std::nullopt;
  }

  static inline Host* host_ = nullptr;
  RirekiEdit log;
};

// Each bracketed marker takes its colour from a different setting, so a wrong mapping shows as a
// mismatched colour; a line starting with "誤:" gets kRed for its message whatever the settings
// say.
TEST_F(RirekiEditTest, BracketsTakeTheirColoursFromTheSettings) {
  ColorSettings colors;
  colors.log_text = 0x102030;
  colors.log_success = 0xFF0000;
  colors.log_error = 0x0000FF;
  colors.log_title = 0x008000;
  colors.log_recorded = 0x800000;
  log.ApplyColors(colors);
  log.LogAdd(log_line::Delete("C:\\a.txt", true));
  log.LogAdd(log_line::Error(log_line::kNothingMarked));
  log.LogAdd(log_line::Banner("0.10.0.1"));
  log.LogAdd(log_line::RecordStart());
  log.LogAdd("誤: ファイルが見つかりません。 \"C:\\x 1.txt\" 0x12");

  const struct {
    size_t line;
    std::string_view piece;
    TextStyle style;
  } wants[] = {
      {0, "[:削除:]", {0xFF0000, edit::kNoColor, true, false}},
      {0, "[完了]", {0xFF0000, edit::kNoColor, false, false}},
      {1, "//* マークされていません。 *//", {0x0000FF, edit::kNoColor, false, false}},
      {2, "-* KARVO Ver 0.10.0 *-", {0x008000, edit::kNoColor, true, false}},
      {3, "==*エイリアス記録開始*==", {0x800000, edit::kNoColor, true, true}},
      {4, "ファイルが見つかりません。", {edit::kRed, edit::kNoColor, false, false}},
  };
  for (const auto& want : wants) {
    const std::optional<TextStyle> style = StyleOf(want.line, want.piece);
    ASSERT_TRUE(style) << want.piece;
    EXPECT_EQ(*style, want.style) << want.piece;
  }
  // Outside the brackets everything, quoted paths and numbers too, is plain text in "Cmd".
  for (size_t line : {size_t{0}, size_t{4}}) {
    for (const edit::StyledSpan& span : log.editor().LineStyles(line)) {
      if (span.text.find('[') != std::string::npos || span.text == Utf8ToSjis("ファイルが見つかりません。")) continue;
      EXPECT_EQ(span.style.fore, 0x102030u) << SjisToUtf8(span.text);
    }
  }
  // log_back was left at its default, so this checks that the default value itself reaches the
  // view.
  EXPECT_EQ(log.editor().ViewSettings().background, colors.log_back);
}

TEST_F(RirekiEditTest, AWriterFinishesTheLastLine) {
  log.LogAdd(log_line::CopyStart("a.txt"));
  // WithResult appends the result to the current last line, and LogReplaceLast overwrites that
  // line instead of adding one, so two lines remain: "[:複写:] a.txt ... [完了]" and "Ready!".
  log.LogReplaceLast(log_line::WithResult(log.LastLine(), log_line::Result::kDone));
  log.LogAdd(std::string(log_line::kReady));
  log.LogReplaceLast("Ready!");
  ASSERT_EQ(log.LineCount(), 2u);
  EXPECT_EQ(log.Line(0), "[:複写:] a.txt ... [完了]");
  EXPECT_EQ(log.LastLine(), "Ready!");
}

TEST_F(RirekiEditTest, NamesOutsideShiftJisStayIdentifiableInTheLog) {
  // Emoji and Hangul have no Shift JIS form; each such character becomes a hexadecimal numeric
  // reference, for example 한 as &#xD55C; and the emoji as the single reference &#x1F389; rather
  // than two surrogate halves.
  log.LogAdd(log_line::Rename("C:\\w\\🎉party🎉.png", true));
  log.LogReplaceLast(log_line::Rename("C:\\w\\한국어.txt", true));
  EXPECT_EQ(log.LastLine(), log_line::Rename("C:\\w\\&#xD55C;&#xAD6D;&#xC5B4;.txt", true));
  log.LogAdd(log_line::Arrow("C:\\w\\🎉.png"));
  EXPECT_EQ(log.LastLine(), log_line::Arrow("C:\\w\\&#x1F389;.png"));
}

TEST_F(RirekiEditTest, KeysChangeNothingAndAClickShowsTheEnd) {
  // Forty lines put more text in the pane than it can show, and the caret starts at row 0.
  for (int i = 0; i < 40; ++i) log.LogAdd("line " + std::to_string(i));
  log.editor().SetCaret(0, 0);
  const std::string before = log.editor().Lines().Text();
  HWND view = log.editor().view_hwnd();
  // Neither editing keys nor VK_DOWN may change the text or move the caret.
  for (UINT vk : {UINT{VK_DELETE}, UINT{VK_BACK}, UINT{VK_RETURN}, UINT{'V'}, UINT{VK_DOWN}}) {
    SendMessageW(view, WM_KEYDOWN, vk, 1);
  }
  // Typed characters, backspace and carriage return are swallowed as well.
  for (wchar_t ch : std::wstring_view(L"x\b\r")) SendMessageW(view, WM_CHAR, ch, 1);
  EXPECT_EQ(log.editor().Lines().Text(), before);
  EXPECT_EQ(log.editor().Row(), 0u);

  // A click at the top left moves the caret to row 39, the last line, not to the clicked row.
  SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(log.editor().Row(), 39u);
  EXPECT_EQ(log.editor().Lines().Text(), before);
}

}  // namespace
}  // namespace karvo
