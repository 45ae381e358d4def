// The view settings dialog's texts: extension lists, reserved words and bracket pairs read back as the
// settings hold them, and the number checks.
#include "editor/view_settings_text.h"

#include <gtest/gtest.h>

namespace karvo {
namespace {

// Items may be split by commas, semicolons or blanks, and leading dots are dropped before one dot
// is put back. So "..htm" gives ".HTM", a lone "." gives nothing, and the second "PAS" in "pas,
// .inc;PAS" is a repeat of ".PAS" and is left out, keeping first-seen order.
TEST(ViewSettingsText, ExtensionsAreReadWithTheirDotInCapitalsWithoutRepeats) {
  struct Case {
    std::string_view text;
    std::vector<std::string> extensions;
  };
  const Case cases[] = {
      {"", {}},
      {"pas, .inc;PAS", {".PAS", ".INC"}},
      {"  .html\t..htm  ", {".HTML", ".HTM"}},
      {". , ;", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseExtensions(c.text), c.extensions);
  }
  // The text written from a list reads back as that same list.
  EXPECT_EQ(ParseExtensions(ExtensionsText({".PAS", ".INC"})), (std::vector<std::string>{".PAS", ".INC"}));
}

TEST(ViewSettingsText, WordsAreOneALineWithoutBlanks) {
  // Each line is trimmed, and empty lines give no word.
  EXPECT_EQ(ParseWords("begin\r\n  end \r\n\r\nprocedure"), (std::vector<std::string>{"begin", "end", "procedure"}));
  EXPECT_EQ(WordsText({"begin", "end"}), "begin\r\nend");
}

TEST(ViewSettingsText, BracketPairsKeepTheirColourAndABadLineIsNamed) {
  const std::vector<edit::BracketItem> before = {{"<", ">", edit::kBlue, true, false}};
  const auto pairs = ParseBrackets("< >\r\n\r\n(* *)", before);
  ASSERT_TRUE(pairs);
  ASSERT_EQ(pairs->size(), 2u);
  EXPECT_EQ((*pairs)[0], before[0]);
  EXPECT_EQ((*pairs)[1].left, "(*");
  EXPECT_EQ((*pairs)[1].color, edit::kNavy);
  EXPECT_EQ(ParseBrackets(BracketsText(before), {}).value()[0].right, ">");
  int bad = 0;
  EXPECT_FALSE(ParseBrackets("< >\r\n{", before, &bad));
  EXPECT_EQ(bad, 2);
}

// The blanks around a number are allowed, but a sign, trailing letters, an empty text or a value
// outside the limits all give no number.
TEST(ViewSettingsText, NumbersOutsideTheirRangeOrNotNumbersAreRefused) {
  EXPECT_EQ(NumberWithin(" 8 ", kTabWidthMin, kTabWidthMax), 8);
  EXPECT_FALSE(NumberWithin("0", kTabWidthMin, kTabWidthMax));
  EXPECT_FALSE(NumberWithin("-4", kTabWidthMin, kTabWidthMax));
  EXPECT_FALSE(NumberWithin("8a", kTabWidthMin, kTabWidthMax));
  EXPECT_FALSE(NumberWithin("", kTabWidthMin, kTabWidthMax));
  EXPECT_EQ(NumberWithin("1000", kWrapWidthMin, kWrapWidthMax), 1000);
}

}  // namespace
}  // namespace karvo
