// The byte search agrees with std::string_view::find at every start, across the 16-byte blocks and in
// the tail after the last whole block, and for patterns whose bytes recur in double-byte text.
#include "platform/text/byte_search.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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
  // A byte of 0x80 or above anywhere: in a whole block, in the tail, or nowhere.
  for (size_t length = 0; length <= 40; ++length) {
    std::string plain(length, 'a');
    EXPECT_FALSE(HasByteAbove7f(plain)) << length;
    for (size_t at = 0; at < length; ++at) {
      std::string high = plain;
      high[at] = '\x80';
      ASSERT_TRUE(HasByteAbove7f(high)) << length << " at " << at;
      ASSERT_EQ(FindByteOrFrom(high, '\x1B', 0xF0), std::string_view::npos) << length << " at " << at;
      high[at] = '\xF0';
      ASSERT_EQ(FindByteOrFrom(high, '\x1B', 0xF0), at) << length << " at " << at;
      ASSERT_EQ(FindByteOrFrom(high, '\x1B', 0xF0, at + 1), std::string_view::npos) << length << " at " << at;
      high[at] = '\x1B';
      ASSERT_EQ(FindByteOrFrom(high, '\x1B', 0xF0), at) << length << " at " << at;
    }
  }
}

// Every place of several patterns in one pass, in order, and the marker wherever it stands: in a block
// of the vector loops or in the tail after them. The text is copied into memory of exactly its size, so
// that a read past its end is caught by the address sanitizer.
TEST(ByteSearch, EachPatternIsFoundInOnePassWithTheMarker) {
  const std::string sjis = "\x8C\x9F\x8D\xF5\x91\xCE\x8F\xDB\x8C\xEA";
  const std::string utf8 = "\xE6\xA4\x9C\xE7\xB4\xA2";
  std::string text;
  for (int i = 0; i < 5; ++i) text += "\x82\xA0\x8C\xEA" + sjis + " x" + utf8 + "\r\n";
  text += sjis.substr(0, 9);
  const std::string_view patterns[] = {sjis, "", utf8, "x"};
  for (size_t length = 0; length <= text.size(); ++length) {
    for (const size_t marker_at : {length, length / 2, length - 1}) {  // none, in the middle, the last byte
      std::string part = text.substr(0, length);
      if (marker_at < length) part[marker_at] = '\x1B';
      std::unique_ptr<char[]> exact(new char[std::max<size_t>(length, 1)]);
      std::copy(part.begin(), part.end(), exact.get());
      const std::string_view view(exact.get(), length);
      std::vector<std::pair<size_t, size_t>> expected, got;
      for (size_t at = 0; at < length; ++at)
        for (size_t k = 0; k < 4; ++k)
          if (!patterns[k].empty() && view.substr(at).starts_with(patterns[k])) expected.emplace_back(at, k);
      const bool marker = FindEachBytes(view, patterns, '\x1B', [&](size_t at, size_t k) { got.emplace_back(at, k); });
      ASSERT_EQ(got, expected) << "length " << length << " marker at " << marker_at;
      ASSERT_EQ(marker, marker_at < length) << "length " << length << " marker at " << marker_at;
    }
  }
}

// Line breaks: LF, CR LF and a lone CR count once each, also where a CR ends one block of the vector
// loop and its LF starts the next, and a CR at the very end of the text.
TEST(ByteSearch, LineBreaksCountLfCrLfAndLoneCrOnce) {
  std::string text;
  for (int i = 0; text.size() < 150; ++i)
    text += std::string(static_cast<size_t>(i % 17), 'a') + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
  text += "\r";
  std::unique_ptr<char[]> exact(new char[text.size()]);
  std::copy(text.begin(), text.end(), exact.get());
  const std::string_view view(exact.get(), text.size());
  for (size_t from = 0; from <= view.size(); ++from) {
    size_t expected = 0;
    for (size_t to = from; to <= view.size(); ++to) {
      ASSERT_EQ(CountLineBreaks(view, from, to), expected) << "from " << from << " to " << to;
      if (to < view.size())
        expected += view[to] == '\n' || (view[to] == '\r' && (to + 1 == view.size() || view[to + 1] != '\n'));
    }
  }
}

// A byte below the bound anywhere (in a vector block or the tail after them) is seen; bytes from 0x80
// up are large, not negative.
TEST(ByteSearch, AByteBelowABoundIsSeenWhereverItStands) {
  const std::string text(70, '\x80');
  for (size_t at = 0; at <= text.size(); ++at) {
    for (const char low : {'\0', '\x07'}) {
      std::string part = text;
      if (at < part.size()) part[at] = low;
      std::unique_ptr<char[]> exact(new char[part.size()]);
      std::copy(part.begin(), part.end(), exact.get());
      const std::string_view view(exact.get(), part.size());
      ASSERT_EQ(HasByteBelow(view, 8), at < part.size()) << "at " << at;
      ASSERT_FALSE(HasByteBelow(view, static_cast<unsigned char>(low))) << "at " << at;
    }
  }
  EXPECT_TRUE(HasByteBelow("\xFE", 0xFF));
  EXPECT_FALSE(HasByteBelow("\xFF", 0xFF));
  EXPECT_FALSE(HasByteBelow("", 8));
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
