// The printed form: rows cut at the page width without splitting a double-byte character, pages by the
// rows they hold, and the header and footer fields.
#include "editor/print_layout.h"

#include <gtest/gtest.h>

#include "tests/native/editor/hex.h"

namespace karvo {
namespace {

using Pages = std::vector<std::vector<std::string>>;

TEST(PrintLayout, LinesWrapAtTheWidthAndPagesBreakByRows) {
  const std::string kanji = test::Hex("889f");  // one double-byte character
  EXPECT_EQ(LayoutPages({"abcdef", "", "gh"}, 4, 2), (Pages{{"abcd", "ef"}, {"", "gh"}}));
  // "a" + kanji + kanji in 4 columns: the second kanji does not fit beside the first and moves on.
  EXPECT_EQ(LayoutPages({"a" + kanji + kanji}, 4, 10), (Pages{{"a" + kanji, kanji}}));
  EXPECT_EQ(LayoutPages({}, 10, 10), (Pages{{}})) << "an empty text prints one empty page";
  EXPECT_EQ(LayoutPages({"a", "b"}, 10, 2), (Pages{{"a", "b"}})) << "no empty page after a full one";
}

TEST(PrintLayout, HeaderAndFooterFields) {
  const PrintStamp stamp{2026, 3, 7, 9, 5};
  EXPECT_EQ(ExpandPrintField(kDefaultPrintHeader, 2, "C:\\docs\\a.txt", stamp), "a.txt 2026/03/07");
  EXPECT_EQ(ExpandPrintField(kDefaultPrintFooter, 12, "", stamp), "- 12 -");
  EXPECT_EQ(ExpandPrintField("%f %t %x 100%", 1, "C:\\a.txt", stamp), "C:\\a.txt 09:05 %x 100%");
}

}  // namespace
}  // namespace karvo
