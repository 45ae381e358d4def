// The byte search agrees with std::string_view::find at every start, across the 16-byte blocks and in
// the tail after the last whole block, and for patterns whose bytes recur in double-byte text.
#include "platform/text/byte_search.h"

#include <gtest/gtest.h>

#include <string>

namespace karvo {
namespace {

TEST(ByteSearch, AgreesWithFindAtEveryStartAndLength) {
  // Shift-JIS "検索対象語" among other double-byte text whose trail bytes match the pattern's last byte.
  const std::string sjis = "\x8C\x9F\x8D\xF5\x91\xCE\x8F\xDB\x8C\xEA";
  std::string text;
  for (int i = 0; i < 7; ++i) text += "\x82\xA0\x8C\xEA\x8C\x9F abc\r\n";
  text += sjis;
  text += "xyz";
  text += sjis.substr(0, 9);  // a cut-off copy at the very end
  const std::string patterns[] = {sjis, "a", "abc", "\r\n", "\x8C\xEA", sjis.substr(0, 9), "zz", "xyz\x8C"};
  for (const std::string& pattern : patterns) {
    for (size_t length = 0; length <= text.size(); ++length) {
      const std::string_view part(text.data(), length);
      for (size_t from = 0; from <= length; ++from)
        ASSERT_EQ(FindBytes(part, pattern, from), part.find(pattern, from))
            << "pattern size " << pattern.size() << " length " << length << " from " << from;
    }
  }
  for (size_t from = 0; from <= text.size(); ++from) {
    ASSERT_EQ(FindByte(text, '\r', from), std::string_view(text).find('\r', from)) << from;
    ASSERT_EQ(FindByte(text, '\x1B', from), std::string_view::npos) << from;
  }
}

TEST(ByteSearch, EmptyPatternsAndStartsPastTheEndFindNothing) {
  EXPECT_EQ(FindBytes("abc", "", 0), std::string_view::npos);
  EXPECT_EQ(FindBytes("abc", "c", 4), std::string_view::npos);
  EXPECT_EQ(FindBytes("", "a", 0), std::string_view::npos);
  EXPECT_EQ(FindBytes("ab", "abc", 0), std::string_view::npos);
  EXPECT_EQ(FindByte("", 'a'), std::string_view::npos);
}

}  // namespace
}  // namespace karvo
