// UTF-8/UTF-16/Shift-JIS conversion and path helpers.
#include <gtest/gtest.h>

#include "platform/text/codepage.h"
#include "platform/text/paths.h"
#include "platform/text/utf.h"

namespace karvo {
namespace {

TEST(Utf, RoundTripsEveryKindOfCharacterIncludingLoneSurrogates) {
  // Lone surrogates at the start, middle and end survive the trip through UTF-8 unchanged.
  const std::u16string samples[] = {u"",         u"abc",    u"日本語フォルダ", u"ｶﾀｶﾅ", u"\U0001F600 emoji",
                                    u"x\xD800y", u"\xDC00", u"end\xDBFF"};
  for (const std::u16string& s : samples) EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(s)), s);
}

// Each byte that cannot begin or continue a valid sequence gives its own U+FFFD: the overlong pair
// gives two and the four bytes beyond U+10FFFF give four, while "a" and "b" around a bad byte
// stay.
TEST(Utf, MalformedUtf8BecomesReplacementCharacters) {
  struct Case {
    std::string in;
    std::u16string out;
  } cases[] = {
      {"\xC3", u"\xFFFD"},            // cut short
      {"\xC0\xAF", u"\xFFFD\xFFFD"},  // overlong
      {"a\xFF"
       "b",
       u"a\xFFFD"
       "b"},                                              // never valid
      {"\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},  // beyond U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToUtf16(c.in), c.out) << c.in;
}

TEST(ShiftJis, ConvertsJapaneseAndReportsWhatItCannotExpress) {
  // lossless stays true here; half-width katakana take one byte each, 0xB6 and 0xC5.
  bool lossless = false;
  EXPECT_EQ(Utf8ToSjis("表示ｶﾅ", &lossless), "\x95\x5C\x8E\xA6\xB6\xC5");
  EXPECT_TRUE(lossless);
  EXPECT_EQ(SjisToUtf8("\x95\x5C\x8E\xA6\xB6\xC5"), "表示ｶﾅ");

  // The emoji and the Hangul syllable have no Shift-JIS form, so each becomes '?' and lossless
  // turns false.
  EXPECT_EQ(Utf8ToSjis("a\U0001F600b", &lossless), "a?b");
  EXPECT_FALSE(lossless);
  EXPECT_EQ(Utf8ToSjis("한", &lossless), "?");
  EXPECT_FALSE(lossless);
}

TEST(ShiftJis, InvalidBytesDoNotStopTheConversion) {
  // 0xFF is never valid; a lead byte at the very end has no trail byte.
  const std::string out = SjisToUtf8(
      "a\xFF"
      "bc\x81");
  // Unreadable bytes do not stop the conversion: "bc" after 0xFF still appears, and the lone lead
  // byte at the end adds something after it.
  EXPECT_TRUE(out.starts_with("a"));
  EXPECT_NE(out.find("bc"), std::string::npos);
  EXPECT_FALSE(out.ends_with("bc"));
}

TEST(Paths, StripTailYenKeepsTheTrailByteOfADoubleByteCharacter) {
  // One trailing backslash is removed from UTF-8 text, where no byte of a multibyte character can
  // be 0x5C.
  EXPECT_EQ(StripTailYen("C:\\WORK\\"), "C:\\WORK");
  EXPECT_EQ(StripTailYen("C:\\WORK"), "C:\\WORK");
  EXPECT_EQ(StripTailYen("C:\\表\\"), "C:\\表");
  EXPECT_EQ(StripTailYen(""), "");
  // Shift-JIS "表" is 0x95 0x5C: its trail byte is a backslash.
  EXPECT_EQ(StripTailYenSjis("C:\\\x95\x5C"), "C:\\\x95\x5C");
  EXPECT_EQ(StripTailYenSjis("C:\\\x95\x5C\\"), "C:\\\x95\x5C");
  EXPECT_EQ(StripTailYenSjis("\\\\"), "\\");
  EXPECT_EQ(StripTailYenSjis("ab\\"), "ab");
}

TEST(Paths, BuildsAndSplitsPaths) {
  // A backslash is put between the parts only when the folder does not already end in one.
  EXPECT_EQ(JoinPath("C:\\", "a.txt"), "C:\\a.txt");
  EXPECT_EQ(JoinPath("C:\\WORK", "a.txt"), "C:\\WORK\\a.txt");
  EXPECT_EQ(ParentPath("C:\\Tools\\karvo.exe"), "C:\\Tools");
  // The parent of a file in a drive root keeps the root's backslash.
  EXPECT_EQ(ParentPath("C:\\karvo.exe"), "C:\\");
  EXPECT_EQ(FileNamePart("C:\\Tools\\karvo.exe"), "karvo.exe");
  EXPECT_EQ(ReplaceExtension("C:\\Tools\\Karvo.exe", ".ini"), "C:\\Tools\\Karvo.ini");
  // The old extension is replaced by the text exactly as given, no dot added; a dot in a folder
  // name is no extension, so ".ini" is appended.
  EXPECT_EQ(ReplaceExtension("C:\\Tools\\Karvo.exe", "ini"), "C:\\Tools\\Karvoini");
  EXPECT_EQ(ReplaceExtension("C:\\v1.2\\Karvo", ".ini"), "C:\\v1.2\\Karvo.ini");
}

TEST(Paths, AFolderHoldsItselfAndWhatLiesBelowIt) {
  struct Row {
    const char* path;
    const char* folder;
    bool inside;
  };
  const Row rows[] = {
      {"C:\\A", "C:\\A", true},   {"C:\\a\\B", "C:\\A\\", true}, {"C:\\A\\", "c:\\a", true},
      {"C:\\AB", "C:\\A", false}, {"C:\\A", "C:\\A\\B", false},  {"D:\\A", "C:\\A", false},
      {"C:\\", "C:\\", true},     {"C:\\X", "C:\\", true},
  };
  // Case and a trailing backslash on either side are ignored, and a folder only holds a path at a
  // separator boundary, so C:\AB is not in C:\A.
  for (const Row& row : rows)
    EXPECT_EQ(PathInFolder(row.path, row.folder), row.inside) << row.path << " in " << row.folder;
}

}  // namespace
}  // namespace karvo
