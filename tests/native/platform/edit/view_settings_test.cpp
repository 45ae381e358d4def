// Word wrap with forbidden characters, colouring spans, and the saved form of the view settings.
#include <gtest/gtest.h>

#include "platform/edit/edit_view.h"
#include "platform/edit/editor_prop.h"
#include "platform/text/codepage.h"
#include "tests/support/memory_store.h"

namespace karvo::edit {
namespace {

std::string S(std::string_view utf8) { return Utf8ToSjis(utf8); }

// Every wrap setting other than enabled and width keeps what a default TEditorProp gives.
WrapSettings Wrap(size_t width) {
  WrapSettings w = TEditorProp{}.Wrap();
  w.enabled = true;
  w.width = width;
  return w;
}

// Starts are byte offsets of screen rows. "aあいうえ" at 4: 'い' would reach 5, so the break is at 3.
// "あいう。え" at 6: '。' may not open a row, so it stays past the width and the next row starts at 8.
// "あい「う」" at 6: '「' may not end a row, so it moves down to 4. A tab at 8 fills the whole first
// row.
TEST(WrapLine, BreaksAtTheWidthAndKeepsForbiddenCharactersOffTheEdges) {
  struct Case {
    const char* name;
    const char* line;
    size_t width;
    std::vector<size_t> starts;
  };
  const Case cases[] = {
      {"fits", "abcd", 4, {0}},
      {"plain break", "abcdefghij", 4, {0, 4, 8}},
      {"double-byte is never split", "aあいうえ", 4, {0, 3, 7}},
      {"closing mark hangs on the row", "あいう。え", 6, {0, 8}},
      {"opening bracket moves down", "あい「う」", 6, {0, 4}},
      {"tab runs to its stop", "\tab", 8, {0, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapLine(S(c.line), Wrap(c.width)), c.starts) << c.name;
}

TEST(RowMap, MapsScreenRowsToLinesAndFollowsEdits) {
  Document doc;
  doc.Load(S("abcdefgh\r\nxy\r\nあいうえお"));
  EditView view(doc);
  view.SetWrap(Wrap(4));
  const RowMap& rows = view.rows();
  EXPECT_EQ(rows.RowCount(), 6u);  // 2 + 1 + 3
  const RowSpan fifth = rows.Row(4);
  EXPECT_EQ(fifth.line, 2u);
  EXPECT_EQ(fifth.begin, 4u);
  EXPECT_EQ(rows.RowOf({2, 9}), 5u);
  view.MoveTo({0, 0});
  view.MoveRows(2, false);
  EXPECT_EQ(view.caret(), (TextPos{1, 0}));
  view.MoveTo({1, 2});
  view.TypeText("12345");  // "xy12345" now takes two rows
  EXPECT_EQ(rows.RowCount(), 7u);
  EXPECT_EQ(rows.FirstRowOfLine(2), 4u);
}

struct Expected {
  std::string text;
  TextStyle style;
};

// The log pane's seven bracket rules, its reserved word, and what the control assigns to each span.
TEST(Highlight, LogPaneBracketsTakeTheirColoursAndStyles) {
  // Each bracket gives left mark, right mark, colour and two flags; the expected styles show the
  // flags coming back as the last two TextStyle fields, with no background.
  TEditorProp prop;
  const uint32_t blue = kBlue, green = kGreen, red = kRed, navy = kNavy;
  prop.brackets = {{"[:", ":]", blue, true, false},    {"-*", "*-", green, true, false},
                   {"[完", "了]", blue, false, false}, {"[失", "敗]", red, false, false},
                   {"[中", "止]", red, false, false},  {"//*", "*//", red, false, false},
                   {"==*", "*==", navy, true, true}};
  prop.reserved_words = {"ファイルが見つかりません。"};
  prop.reserved = {kRed};
  prop.quotation = "";
  const HighlightRules rules = prop.Rules();
  struct Line {
    const char* text;
    std::vector<Expected> colored;
  };
  const TextStyle bold_blue{blue, kNoColor, true, false}, plain_blue{blue, kNoColor, false, false},
      red_style{red, kNoColor, false, false};
  const Line lines[] = {
      {"[:削除:] C:\\a.txt ...[完了]", {{"[:削除:]", bold_blue}, {"[完了]", plain_blue}}},
      {"-* KARVO Ver 0.10.0 *-", {{"-* KARVO Ver 0.10.0 *-", {green, kNoColor, true, false}}}},
      {"[:複写:] a.txt ... [失敗]", {{"[:複写:]", bold_blue}, {"[失敗]", red_style}}},
      {"[:移動:] b ... [中止]", {{"[:移動:]", bold_blue}, {"[中止]", red_style}}},
      {"//* マークされていません。 *//", {{"//* マークされていません。 *//", red_style}}},
      {"==*エイリアス記録開始*==", {{"==*エイリアス記録開始*==", {navy, kNoColor, true, true}}}},
      {"それはファイルが見つかりません。です", {{"ファイルが見つかりません。", red_style}}},
  };
  for (const Line& line : lines) {
    const std::string text = S(line.text);
    std::vector<Span> spans;
    ClassifyLine(text, 0, rules, &spans);
    std::vector<Expected> colored;
    for (const Span& span : spans) {
      // Only bracket and reserved-word spans are compared; the plain text between them yields
      // other kinds.
      if (span.kind != TokenKind::kBracket && span.kind != TokenKind::kReserved) continue;
      // Spans hold byte offsets into the Shift-JIS text, so the slice is converted back before
      // comparing it with the UTF-8 expectations.
      colored.push_back({SjisToUtf8(text.substr(span.begin, span.end - span.begin)), StyleOf(span, prop)});
    }
    ASSERT_EQ(colored.size(), line.colored.size()) << line.text;
    for (size_t i = 0; i < colored.size(); ++i) {
      EXPECT_EQ(colored[i].text, line.colored[i].text) << line.text;
      EXPECT_EQ(colored[i].style, line.colored[i].style) << line.text;
    }
  }
}

TEST(Highlight, ClassifiesWordsNumbersStringsLinksAndCommentsAcrossLines) {
  TEditorProp prop;
  prop.reserved_words = {"begin", "end"};
  prop.brackets = {{"(*", "*)", kNavy}};
  prop.comment_prefix = "//";
  prop.hex_prefix = "$";
  prop.quotation = "'";
  Document doc;
  doc.Load(
      S("Begin x:=$1F+12; 'it''s' // (* no\r\nsee http://example.com/a?b=1. mail me@example.jp (* open\r\nstill end *) "
        "BeginX"));
  Highlighter highlighter(doc);
  highlighter.SetRules(prop.Rules());
  auto kinds = [&](size_t row) {
    std::vector<std::pair<std::string, TokenKind>> out;
    for (const Span& s : highlighter.Spans(row))
      if (s.kind != TokenKind::kText && s.kind != TokenKind::kSymbol && s.kind != TokenKind::kDoubleByte)
        out.emplace_back(std::string(doc.Line(row).substr(s.begin, s.end - s.begin)), s.kind);
    return out;
  };
  using K = TokenKind;
  // Reserved words match in any case ("Begin") but only whole ("BeginX" gives nothing); "$1F" is a
  // number through the hex prefix; a doubled quote stays inside the string; the comment swallows
  // "(*" so no bracket opens on this row.
  EXPECT_EQ(kinds(0), (std::vector<std::pair<std::string, K>>{{"Begin", K::kReserved},
                                                              {"$1F", K::kNumber},
                                                              {"12", K::kNumber},
                                                              {"'it''s'", K::kString},
                                                              {"// (* no", K::kComment}}));
  // The trailing "." stays out of the URL, and "(* open" runs to the row end, leaving a bracket
  // open for the next row.
  EXPECT_EQ(kinds(1),
            (std::vector<std::pair<std::string, K>>{
                {"http://example.com/a?b=1", K::kUrl}, {"me@example.jp", K::kMail}, {"(* open", K::kBracket}}));
  // This row starts inside the open bracket, so "end" is bracket text rather than a reserved word,
  // up to the "*)" that closes it.
  EXPECT_EQ(kinds(2), (std::vector<std::pair<std::string, K>>{{"still end *)", K::kBracket}}));
  // Closing the bracket on line 1 releases line 2.
  const size_t open = doc.Line(1).find("(*");
  doc.Erase({1, open}, {1, open + 2});
  // Erasing "(*" through the Document alone updates the state the highlighter carries into the
  // next row.
  EXPECT_EQ(highlighter.StateAt(2), 0);
  Span link;
  ASSERT_TRUE(LinkAt(doc.Line(1), 6, highlighter.rules(), &link));
  EXPECT_EQ(link.kind, K::kUrl);
}

TEST(Highlight, TheLongestLeftBracketWinsWhateverTheOrder) {
  HighlightRules rules;
  rules.brackets = {{"<", ">"}, {"<!", ">"}};
  std::vector<Span> spans;
  ClassifyLine("<!-- note --> <b>", 0, rules, &spans);
  std::vector<std::pair<size_t, int>> brackets;
  for (const Span& s : spans)
    if (s.kind == TokenKind::kBracket) brackets.emplace_back(s.begin, s.bracket);
  // Rules are listed shortest first: at 0 "<!" is longer and wins as rule 1; at 14 "<b>" only "<"
  // fits, rule 0.
  EXPECT_EQ(brackets, (std::vector<std::pair<size_t, int>>{{0, 1}, {14, 0}}));
}

TEST(TEditorProp, SavesAndLoadsEverySettingAndToleratesBrokenValues) {
  TEditorProp prop;
  prop.font_name = "ＭＳ 明朝";
  prop.comment = {0x123456, 0x654321};
  prop.reserved_words = {"begin", "漢字=\tword\\"};
  prop.brackets = {{"<!", ">", kRed, true, true}, {"<", ">", kBlue}};
  prop.extensions = {".HTML", ".HTM"};
  prop.word_wrap = true;
  prop.wrap_width = 72;
  prop.hit_style = HitStyle::kDraw;
  testing::MemoryStore store;
  prop.Save(store, "HTML", "property");
  TEditorProp loaded;
  ASSERT_TRUE(loaded.Load(store, "HTML", "property"));
  EXPECT_EQ(loaded, prop);

  // An emptied list stays empty.
  prop.reserved_words.clear();
  // An empty list is still written, so parsing it clears the non-empty list that loaded held.
  ASSERT_TRUE(loaded.Parse(prop.Serialize()));
  EXPECT_TRUE(loaded.reserved_words.empty());

  const TEditorProp before = loaded;
  EXPECT_FALSE(loaded.Load(store, "NONE", "property"));
  // A missing section, empty or headerless text, a non-numeric version and version 0 are all
  // refused, and a refused load or parse leaves every field as it was.
  for (const char* broken : {"", "garbage", "KarvoEditorProp x\nwrap_width=1", "KarvoEditorProp 0\n"}) {
    EXPECT_FALSE(loaded.Parse(broken)) << broken;
    EXPECT_EQ(loaded, before) << broken;
  }
  // A newer version with unknown entries and a broken number: the rest is read, the bad field kept.
  ASSERT_TRUE(loaded.Parse("KarvoEditorProp 7\nfuture=1\nwrap_width=abc\ntab_width=4\nbracket=(\t)\n"));
  EXPECT_EQ(loaded.wrap_width, before.wrap_width);
  EXPECT_EQ(loaded.tab_width, 4);
  EXPECT_TRUE(loaded.brackets.empty());  // the malformed bracket is dropped, the list was given
}

// Matching ignores case but is otherwise whole: ".pa" is only a prefix and fails, the empty text
// fails, and a default prop does not answer for ".txt".
TEST(TEditorProp, AnswersForItsExtensionsInAnyCase) {
  TEditorProp prop;
  prop.extensions = {".PAS", "inc"};
  EXPECT_TRUE(prop.AnswersFor(".pas"));
  EXPECT_TRUE(prop.AnswersFor("INC"));
  EXPECT_FALSE(prop.AnswersFor(".pa"));
  EXPECT_FALSE(prop.AnswersFor(""));
  EXPECT_FALSE(TEditorProp{}.AnswersFor(".txt"));
}

}  // namespace
}  // namespace karvo::edit
