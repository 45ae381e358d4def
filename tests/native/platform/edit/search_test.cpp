// Find with its options, and replace all.
#include <gtest/gtest.h>

#include "platform/edit/edit_view.h"
#include "platform/text/codepage.h"

namespace karvo::edit {
namespace {

std::string S(std::string_view utf8) { return Utf8ToSjis(utf8); }

// hit_from and hit_to are byte positions with the end exclusive; both are ignored when found is
// false.
struct FindCase {
  const char* name;
  const char* text;
  const char* pattern;
  uint32_t flags;
  TextPos from;
  bool found;
  TextPos hit_from;
  TextPos hit_to;
};

TEST(FindText, HonoursEveryOption) {
  // Without kSearchDown the search runs upward and only takes hits that start before from.
  constexpr uint32_t kDown = kSearchDown, kCase = kSearchMatchCase;
  // Full-width letters and kana are two bytes each and half-width kana one, hence {0, 7} after "x"
  // plus three full-width letters; a CRLF inside the pattern crosses lines even without
  // kSearchAcrossLines; a trail byte never starts a hit, even when it equals the pattern byte or
  // an ASCII letter.
  const FindCase cases[] = {
      {"down from the start", "abc abc", "abc", kDown | kCase, {0, 0}, true, {0, 0}, {0, 3}},
      {"down skips what lies before", "abc abc", "abc", kDown | kCase, {0, 1}, true, {0, 4}, {0, 7}},
      {"up finds the last one before", "abc abc\r\nabc", "abc", kCase, {1, 0}, true, {0, 4}, {0, 7}},
      {"up excludes a hit at the position", "abc abc", "abc", kCase, {0, 4}, true, {0, 0}, {0, 3}},
      {"case differs", "ABC", "abc", kDown | kCase, {0, 0}, false, {}, {}},
      {"case ignored", "xABC", "abc", kDown, {0, 0}, true, {0, 1}, {0, 4}},
      {"whole word refuses a part", "cat concat cat", "cat", kDown | kSearchWholeWord, {0, 1}, true, {0, 11}, {0, 14}},
      {"whole word at a double-byte neighbour",
       "あcatい",
       "cat",
       kDown | kSearchWholeWord,
       {0, 0},
       true,
       {0, 2},
       {0, 5}},
      {"width apart", "ＡＢＣ", "abc", kDown, {0, 0}, false, {}, {}},
      {"width ignored", "xＡｂＣ", "abc", kDown | kSearchIgnoreWidth, {0, 0}, true, {0, 1}, {0, 7}},
      {"half-width kana equals full-width", "ｶﾅ", "カナ", kDown | kSearchIgnoreWidth, {0, 0}, true, {0, 0}, {0, 2}},
      {"line end not crossed", "ab\r\ncd", "bc", kDown, {0, 0}, false, {}, {}},
      {"across line ends", "ab\r\ncd", "bc", kDown | kSearchAcrossLines, {0, 0}, true, {0, 1}, {1, 1}},
      {"a break in the pattern", "ab\r\ncd", "b\r\nc", kDown, {0, 0}, true, {0, 1}, {1, 1}},
      {"no hit on a trail byte", "表", "\\", kDown | kCase, {0, 0}, false, {}, {}},
      {"double-byte hit after a trail-byte lookalike", "表\\", "\\", kDown | kCase, {0, 0}, true, {0, 2}, {0, 3}},
      {"trail byte is no letter when ignoring case", "ア", "a", kDown, {0, 0}, false, {}, {}},
  };
  for (const FindCase& c : cases) {
    Document doc;
    doc.Load(S(c.text));
    // FindText works on the Document alone, with no view or selection, starting from the given
    // position.
    const auto hit = FindText(doc, S(c.pattern), c.flags, c.from);
    ASSERT_EQ(hit.has_value(), c.found) << c.name;
    if (!hit) continue;
    EXPECT_EQ(hit->from, c.hit_from) << c.name;
    EXPECT_EQ(hit->to, c.hit_to) << c.name;
  }
}

TEST(EditView, FindNextAndPreviousWalkTheHitsAndSelectThem) {
  Document doc;
  doc.Load(S("一 x 二 x\r\n三 x"));
  EditView view(doc);
  std::vector<TextPos> downs;
  while (view.Find("x", kSearchDown)) downs.push_back(view.SelectionStart());
  // Each Find starts past the current selection, so repeated calls walk forward, fail after {1, 3}
  // and leave that last hit selected.
  EXPECT_EQ(downs, (std::vector<TextPos>{{0, 3}, {0, 8}, {1, 3}}));
  EXPECT_EQ(view.SelectedText(), "x");
  // Flags 0 searches upward from the selection at {1, 3}, reaching the previous hit.
  ASSERT_TRUE(view.Find("x", 0));
  EXPECT_EQ(view.SelectionStart(), (TextPos{0, 8}));
}

TEST(EditView, ReplaceAllIsOneUndoStepAndDoesNotRefindItsOwnText) {
  Document doc;
  doc.Load(S("aa あa\r\nA"));
  EditView view(doc);
  // Without kSearchMatchCase the "A" counts too, giving 4; the search resumes after each inserted
  // "aa", so the new text is never matched again.
  EXPECT_EQ(view.ReplaceAll("a", "aa", kSearchDown), 4u);
  EXPECT_EQ(doc.Save(), S("aaaa あaa\r\naa"));
  ASSERT_TRUE(view.Undo());
  EXPECT_EQ(doc.Save(), S("aa あa\r\nA"));
  EXPECT_EQ(view.ReplaceAll("zz", "y", kSearchDown), 0u);
}

}  // namespace
}  // namespace karvo::edit
