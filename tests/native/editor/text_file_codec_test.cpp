// Whole text files: the Unicode forms before the Japanese codes, the deciding lines, line ends kept, and
// the bytes written back in each save form.
#include "editor/text_file_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/native/editor/hex.h"

namespace karvo {
namespace {

using test::Hex;

const std::string kSjis = Hex("93fa967b8cea82cc95b68f91");  // 日本語の文書
const std::string kEuc = Hex("c6fccbdcb8eca4cecab8bdf1");   // the same in EUC-JP
const std::string kJis = "\x1b$BF|K\\8l$NJ8=q\x1b(B";       // and in JIS
const std::string kUtf8 = "日本語の文書";
const std::string kEucHiragana = Hex("a4a2a4a4a4a6");  // あいう: fits Shift-JIS katakana too

std::string Repeat(const std::string& line, int count, const std::string& end = "\r\n") {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + end;
  return text;
}

// The lines a decoder found are those a fresh split of its result finds.
void ExpectLinesOfTheText(const LoadedText& loaded, const char* what) {
  if (loaded.lines.size() == 0) return;  // the decoder left the splitting to the line store
  edit::TextLines found, split;
  found.Assign(loaded.sjis, loaded.lines);
  split.Assign(loaded.sjis);
  ASSERT_EQ(found.size(), split.size()) << what;
  for (size_t i = 0; i < split.size(); ++i) {
    ASSERT_EQ(found.Line(i), split.Line(i)) << what << " line " << i;
    ASSERT_EQ(found.EndOf(i), split.EndOf(i)) << what << " line " << i;
  }
}

TEST(TextFileCodec, DecidesTheCodeAndDecodesIntoShiftJis) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string sjis;
    CodeKind code;
    UnicodeForm unicode;
    bool bom;
  } cases[] = {
      {"Shift-JIS", "a\r\n" + kSjis + "\r\n", "a\r\n" + kSjis + "\r\n", ckSjis, UnicodeForm::kNone, false},
      {"EUC-JP", kEuc + "\n" + kEuc, kSjis + "\n" + kSjis, ckEuc, UnicodeForm::kNone, false},
      {"JIS", kJis + "\r\n", kSjis + "\r\n", ckJis83, UnicodeForm::kNone, false},
      {"UTF-8 without a mark", kUtf8 + "\n", kSjis + "\n", ckAscii, UnicodeForm::kUtf8, false},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + kUtf8, kSjis, ckAscii, UnicodeForm::kUtf8, true},
      {"UTF-16 LE", Hex("fffee5652c67") + Hex("0d000a00"), Hex("93fa967b") + "\r\n", ckAscii, UnicodeForm::kUtf16Le,
       true},
      {"UTF-16 BE", Hex("feff65e5672c"), Hex("93fa967b"), ckAscii, UnicodeForm::kUtf16Be, true},
      {"plain ASCII", "abc\r\n", "abc\r\n", ckAscii, UnicodeForm::kNone, false},
      {"EUC hiragana only: undecided, all EUC", kEucHiragana + "\r\n", Hex("82a082a282a4") + "\r\n", ckEuc,
       UnicodeForm::kNone, false},
      {"half-width katakana: undecided, not EUC", Hex("b1b2b3") + "\r\n", Hex("b1b2b3") + "\r\n", ckUnsure,
       UnicodeForm::kNone, false},
      // The first 100 lines are plain: the decision goes on to line 150, so the text is EUC-JP.
      {"EUC after 150 plain lines", Repeat("x", 150) + kEuc, Repeat("x", 150) + kSjis, ckEuc, UnicodeForm::kNone,
       false},
      // Shift-JIS decided; line 150 is still EUC by its own verdict and converted.
      {"an EUC line in a Shift-JIS text", kSjis + "\r\n" + Repeat("x", 149) + kEuc,
       kSjis + "\r\n" + Repeat("x", 149) + kSjis, ckSjis, UnicodeForm::kNone, false},
      {"a JIS line judged binary by a control byte", "\a" + kJis + "\r\n" + kJis, "\a" + kSjis + "\r\n" + kSjis,
       ckJis83, UnicodeForm::kNone, false},
      {"EUC then JIS: EUC wins", "a\r\n" + kEuc + "\r\n" + kJis, "a\r\n" + kSjis + "\r\n" + kJis, ckEuc,
       UnicodeForm::kNone, false},
      // A broken byte becomes the two-byte geta mark: the text grows and can no longer be decoded in place.
      {"broken EUC bytes grow the text", kEuc + "\xA1\n\xA1\xA1\xA1\rb\r",
       kSjis + Hex("81ac") + "\n" + Hex("814081ac") + "\rb\r", ckEuc, UnicodeForm::kNone, false},
      {"half-width katakana shrink the text", Hex("8eb68eb0") + "\r\n" + kEuc + "\n",
       Hex("b6b0") + "\r\n" + kSjis + "\n", ckEuc, UnicodeForm::kNone, false},
      {"empty", "", "", ckAscii, UnicodeForm::kNone, false},
  };
  for (const Case& c : cases) {
    const LoadedText loaded = DecodeTextFile(c.bytes);
    EXPECT_EQ(loaded.sjis, c.sjis) << c.what;
    EXPECT_EQ(loaded.encoding.code, c.code) << c.what;
    EXPECT_EQ(loaded.encoding.unicode, c.unicode) << c.what;
    EXPECT_EQ(loaded.encoding.bom, c.bom) << c.what;
    EXPECT_TRUE(loaded.lossless) << c.what;
    ExpectLinesOfTheText(loaded, c.what);
  }
}

// A large text is decoded in two parts at once; the result is the same as for its pieces one by one,
// wherever the parts meet (here inside a run of CR LF, LF and lone CR lines).
TEST(TextFileCodec, LargeTextsDecodeAsTheirPiecesDo) {
  const std::string euc_piece =
      Repeat(kEuc, 60) + Hex("8eb68eb0") + "\r" + Repeat("plain", 30, "\n") + kEuc + "\xA1\r\n" + Repeat(kEuc, 15);
  // Shift-JIS decided by its first 100 lines; an EUC-JP and a JIS line after them are converted by their
  // own verdicts.
  const std::string sjis_piece =
      Repeat(kSjis + Hex("82f0"), 110) + "\r" + kEuc + "\n" + kJis + "\r\n" + Repeat("x", 40, "\r");
  const std::pair<std::string, CodeKind> pieces[] = {{euc_piece, ckEuc}, {sjis_piece, ckSjis}};
  for (const auto& [piece, code] : pieces) {
    const LoadedText one = DecodeTextFile(piece);
    ASSERT_EQ(one.encoding.code, code);
    std::string large, expected;
    while (large.size() < (std::size_t{9} << 20)) large += piece, expected += one.sjis;
    const LoadedText loaded = DecodeTextFile(large);
    EXPECT_EQ(loaded.encoding.code, one.encoding.code);
    ASSERT_EQ(loaded.sjis.size(), expected.size());
    EXPECT_TRUE(loaded.sjis == expected);
    ExpectLinesOfTheText(loaded, "large");
  }
}

// Each line of an EUC-JP text comes out as the line converter gives it, whatever characters it holds and
// wherever they stand: JIS X 0212, half-width katakana, single high bytes, broken bytes that grow it.
TEST(TextFileCodec, EucLinesDecodeAsTheLineConverterGivesThem) {
  const std::string lines[] = {
      kEuc + Hex("8fb0a1") + kEuc,          // JIS X 0212 in the middle
      Hex("8fb0a1") + "ab" + Hex("8eb6"),   // at the start, then ASCII and a half-width katakana
      kEuc + "\x80\xFF" + kEuc + "\xA1",    // single bytes, a broken byte at the end
      kEuc + Hex("8e41") + "\xA1\xA1\xA1",  // broken bytes that grow the line
      kEuc + Hex("8fb0"),                   // a JIS X 0212 character cut short
  };
  std::string file = kEuc + "\r\n", expected = kSjis + "\r\n";
  for (const std::string& line : lines) {
    file += line + "\n";
    expected += EucToSjis(line) + "\n";
    const LoadedText alone = DecodeTextFile(kEuc + "\r" + line);
    EXPECT_EQ(alone.sjis, kSjis + "\r" + EucToSjis(line)) << "line " << &line - lines;
  }
  const LoadedText loaded = DecodeTextFile(file);
  ASSERT_EQ(loaded.encoding.code, ckEuc);
  EXPECT_EQ(loaded.sjis, expected);
  ExpectLinesOfTheText(loaded, "EUC lines");
}

// A file decoded while it is read, in blocks of any size, gives what the whole file gives. The bytes not
// read yet are line breaks, escapes and high bytes, so a decoder that looks past what it was told is in
// goes wrong; a decoder that lags behind the reader is left the rest (a large rest in two parts).
LoadedText DecodeWhileReading(const std::string& file, const std::vector<std::size_t>& blocks, std::size_t advances) {
  std::string buffer(file.size() + 7, '\0');
  const std::string junk = "\r\n\x1B$B\xF0\xA4\r";
  for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = junk[i % junk.size()];
  TextFileDecoder decoder(buffer.data(), buffer.size());
  std::size_t filled = 0;
  for (std::size_t k = 0; filled < file.size(); ++k) {
    const std::size_t block = std::min(blocks[k % blocks.size()], file.size() - filled);
    file.copy(buffer.data() + filled, block, filled);
    filled += block;
    if (k < advances) decoder.Advance(filled);
  }
  buffer.resize(filled);  // the file was shorter than the room made for it
  return decoder.Finish(std::move(buffer));
}

TEST(TextFileCodec, AFileDecodedWhileItIsReadIsDecodedAsAWhole) {
  const std::string large_euc = Repeat(kEuc + "\xA1", 3, "\r") + Repeat(kEuc + Hex("8eb6"), 300000, "\n");
  const std::string large_sjis = Repeat(kSjis, 100) + Repeat("\x1B$B0!\x1B(B" + kEuc, 250000, "\r\n");
  const struct {
    const char* what;
    std::string file;
  } files[] = {
      {"Shift-JIS", "a\r\n" + kSjis + "\r\n" + kEuc + "\r" + kJis + "\n"},
      {"EUC-JP, broken bytes growing the text", Repeat(kEuc, 3) + "\xA1\n\xA1\xA1\xA1\rb\r"},
      {"JIS, a line judged binary", "\a" + kJis + "\r\n" + kJis},
      {"EUC after 150 plain lines", Repeat("x", 150) + kEuc},
      {"undecided, all EUC", Repeat(kEucHiragana, 3, "\r")},
      {"lone CRs and CR LFs", "\r\r\n\r" + kSjis + "\r\n\r"},
      {"no line break", kEuc + kEuc},
      {"UTF-8", Repeat(kUtf8, 5)},
      {"UTF-8, broken at its end", Repeat(kUtf8, 5) + "\xE6"},
      {"UTF-16 with its mark", Hex("fffee5652c670d000a00")},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + kUtf8},
      {"plain", Repeat("abc", 4)},
      {"short", "\x93"},
      {"empty", ""},
      {"large EUC-JP", large_euc},
      {"large Shift-JIS with JIS and EUC-JP lines", large_sjis},
  };
  const struct {
    std::vector<std::size_t> blocks;
    std::size_t advances;
  } readings[] = {
      {{1}, SIZE_MAX}, {{3, 1, 16, 5}, SIZE_MAX}, {{65536 + 3}, SIZE_MAX}, {{1u << 20}, 2}, {{7}, 1}, {{1}, 0},
  };
  for (const auto& f : files) {
    const LoadedText whole = DecodeTextFile(f.file);
    for (const auto& reading : readings) {
      if (f.file.size() > 100000 && reading.blocks[0] < 65536) continue;
      const LoadedText read = DecodeWhileReading(f.file, reading.blocks, reading.advances);
      const std::string what = std::string(f.what) + ", blocks of " + std::to_string(reading.blocks[0]);
      ASSERT_TRUE(read.sjis == whole.sjis) << what;
      EXPECT_EQ(read.encoding.code, whole.encoding.code) << what;
      EXPECT_EQ(read.encoding.unicode, whole.encoding.unicode) << what;
      EXPECT_EQ(read.encoding.bom, whole.encoding.bom) << what;
      EXPECT_EQ(read.encoding.line_end, whole.encoding.line_end) << what;
      EXPECT_EQ(read.lossless, whole.lossless) << what;
      EXPECT_EQ(read.lines.size(), whole.lines.size()) << what;
      ExpectLinesOfTheText(read, what.c_str());
    }
  }
}

TEST(TextFileCodec, UnicodeBeyondShiftJisIsReportedAndAnEscapeMeansJis) {
  const LoadedText emoji = DecodeTextFile("a\xF0\x9F\x98\x80" + kUtf8);
  EXPECT_EQ(emoji.encoding.unicode, UnicodeForm::kUtf8);
  EXPECT_FALSE(emoji.lossless);
  // Malformed UTF-8 is no UTF-8.
  EXPECT_EQ(DecodeTextFile(kSjis).encoding.unicode, UnicodeForm::kNone);
  EXPECT_EQ(DecodeTextFile("\xC3\xA9 \x1b$B0!\x1b(B").encoding.unicode, UnicodeForm::kNone);
}

TEST(TextFileCodec, ATextReadAsAChosenCode) {
  EXPECT_EQ(DecodeTextAs(kEuc + "\n" + kEuc, SaveForm::kEuc).sjis, kSjis + "\n" + kSjis);
  EXPECT_EQ(DecodeTextAs(kEuc, SaveForm::kSjis).sjis, kEuc) << "Shift-JIS as it is";
  EXPECT_EQ(DecodeTextAs(kJis + "\r\n", SaveForm::kJis).sjis, kSjis + "\r\n");
  EXPECT_EQ(DecodeTextAs(kUtf8, SaveForm::kUtf8).sjis, kSjis);
  const LoadedText utf16 = DecodeTextAs(Hex("e5652c67"), SaveForm::kUtf16);
  EXPECT_EQ(utf16.sjis, Hex("93fa967b")) << "unmarked UTF-16 is little-endian";
  EXPECT_FALSE(utf16.encoding.bom);
}

TEST(TextFileCodec, LineEndStyleIsTheFirstBreak) {
  EXPECT_EQ(DetectLineEnd("a\nb\r\n"), TextLineEnd::kLf);
  EXPECT_EQ(DetectLineEnd("a\rb\n"), TextLineEnd::kCr);
  EXPECT_EQ(DetectLineEnd("a\r\nb\n"), TextLineEnd::kCrLf);
  EXPECT_EQ(DetectLineEnd("a"), TextLineEnd::kCrLf);
  EXPECT_EQ(DetectLineEnd("a\r"), TextLineEnd::kCr);
}

LineSource From(const std::vector<std::string>& lines) {
  auto next = std::make_shared<size_t>(0);
  return [&lines, next](std::string& line) {
    if (*next >= lines.size()) return false;
    line = lines[(*next)++];
    return true;
  };
}

TEST(TextFileCodec, EncodesEachSaveFormAndReadsItBack) {
  const std::vector<std::string> lines = {kSjis, "abc", Hex("b6de"), ""};  // ｶﾞ
  struct Case {
    SaveOptions options;
    std::string bytes;
  } cases[] = {
      {{SaveForm::kSjis, TextLineEnd::kCrLf}, kSjis + "\r\nabc\r\n" + Hex("b6de") + "\r\n"},
      {{SaveForm::kEuc, TextLineEnd::kLf}, kEuc + "\nabc\n" + Hex("8eb68ede") + "\n"},
      {{SaveForm::kJis, TextLineEnd::kCr}, kJis.substr(0, kJis.size() - 3) + "\x1b(J\rabc\r\x1b$B%,\x1b(J\r"},
      {{SaveForm::kUtf8, TextLineEnd::kLf, true}, "\xEF\xBB\xBF" + kUtf8 + "\nabc\n\xEF\xBD\xB6\xEF\xBE\x9E\n"},
      {{SaveForm::kUtf16, TextLineEnd::kCrLf, false, true},
       Hex("feff65e5672c8a9e306e658766f8") + Hex("000d000a") + Hex("006100620063000d000a") + Hex("ff76ff9e") +
           Hex("000d000a")},
  };
  for (const Case& c : cases) {
    const std::string bytes = EncodeTextFile(From(lines), c.options);
    EXPECT_EQ(bytes, c.bytes) << static_cast<int>(c.options.form);
    if (c.options.form == SaveForm::kJis) continue;  // ｶﾞ comes back as the full-width ガ
    const LoadedText back = DecodeTextFile(bytes);
    EXPECT_EQ(back.sjis, kSjis + std::string(LineEndText(c.options.line_end)) + "abc" +
                             std::string(LineEndText(c.options.line_end)) + Hex("b6de") +
                             std::string(LineEndText(c.options.line_end)))
        << static_cast<int>(c.options.form);
    EXPECT_EQ(SaveFormFor(back.encoding), c.options.form);
    EXPECT_EQ(back.encoding.line_end, c.options.line_end);
  }
}

}  // namespace
}  // namespace karvo
