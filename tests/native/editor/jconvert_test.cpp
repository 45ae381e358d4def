// Code detection of a line and the six conversions between Shift-JIS, EUC-JP and JIS.
#include "editor/jconvert.h"

#include <gtest/gtest.h>

#include "tests/native/editor/hex.h"

namespace karvo {
namespace {

using test::Hex;

const std::string kEsc = "\x1b";
// Each converter below opens a kanji run with ESC $ B and closes it with ESC ( J, not ESC ( B.
const std::string kKanjiIn = kEsc + "$B";
const std::string kKanjiOut = kEsc + "(J";

// Each case reaches one rule of DetectLineCode, grouped as in the numbered table comments, and the
// line's first firm verdict wins. A byte that leads a pair also consumes the byte after it, and a
// lone last byte is never read as a lead, so one-byte lines are ASCII. A lead of 161..223 with a
// partner of 224..239 scans on: in "b6e0fd", 0xFD is a byte only EUC uses, giving EUC, while a
// byte below 64 stops the scan as unsure. An unsure pair lets the scan go on, so "a4a2" then the
// Shift-JIS lead 0x82 gives Shift-JIS.
TEST(DetectLineCode, EachRuleReachedByAByteString) {
  struct Case {
    const char* what;
    std::string line;
    CodeKind expected;
  } cases[] = {
      // 1: escapes
      {"ESC $ B", "ab" + kEsc + "$Bxx", ckJis83},
      {"ESC $ @", kEsc + "$@xx", ckJis78},
      {"ESC $ then another byte", kEsc + "$Axx", ckAscii},
      {"ESC ( B", kEsc + "(Bxx", ckAscii},
      {"ESC $ at the end", "a" + kEsc + "$", ckAscii},
      {"the byte after ESC $ is consumed", kEsc + "$" + Hex("82") + "a", ckAscii},
      {"the byte after ESC is consumed", kEsc + Hex("82") + "a", ckAscii},
      // 2: control bytes and 255
      {"byte 7", "a" + Hex("07") + "b", ckBinary},
      {"NUL", Hex("00") + "b", ckBinary},
      {"byte 8 is text", Hex("08") + "b", ckAscii},
      {"255", Hex("ff") + "a", ckBinary},
      // 3: 7-bit text
      {"ASCII", "hello, world", ckAscii},
      {"DEL", Hex("7f") + "a", ckAscii},
      // 4: Shift-JIS only lead bytes
      {"129", Hex("8140"), ckSjis},
      {"141", Hex("8d40"), ckSjis},
      {"143 (not SS3 here)", Hex("8fa1a1"), ckSjis},
      {"159", Hex("9ffc"), ckSjis},
      // 5: 142
      {"142 + 64", Hex("8e40"), ckSjis},
      {"142 + 126", Hex("8e7e"), ckSjis},
      {"142 + 128", Hex("8e80"), ckSjis},
      {"142 + 160", Hex("8ea0"), ckSjis},
      {"142 + 224", Hex("8ee0"), ckSjis},
      {"142 + 252", Hex("8efc"), ckSjis},
      {"142 + 161", Hex("8ea1"), ckUnsure},
      {"142 + 223", Hex("8edf"), ckUnsure},
      {"142 + 63", Hex("8e3f"), ckAscii},
      {"142 + 127", Hex("8e7f"), ckAscii},
      {"142 + 253", Hex("8efd"), ckAscii},
      {"142 consumes its partner", Hex("8efd") + "a", ckAscii},
      // 6: 161..223
      {"d 240", Hex("a4f0"), ckEuc},
      {"d 254", Hex("dffe"), ckEuc},
      {"d 161", Hex("a1a1"), ckUnsure},
      {"d 223", Hex("dfdf"), ckUnsure},
      {"d 224, then a Shift-JIS byte", Hex("b6e0") + "\x40" + Hex("81"), ckSjis},
      {"d 239, then 156", Hex("b6ef9c"), ckSjis},
      {"d 224, then 253", Hex("b6e0fd"), ckEuc},
      {"d 224, then neutral bytes", Hex("b6e09dfc"), ckUnsure},
      {"d 224, the scan stops below 64", Hex("b6e0") + "?" + Hex("fd"), ckUnsure},
      {"d 159", Hex("a19f"), ckSjis},
      {"d ASCII", Hex("b1") + "A", ckSjis},
      {"d 160", Hex("a1a0"), ckAscii},
      {"d 255 is consumed, not binary", Hex("a1ff") + "a", ckAscii},
      // 7: 240..254
      {"240", Hex("f0a1"), ckEuc},
      {"254", Hex("fe41"), ckEuc},
      // 8: 224..239
      {"e0 + 64", Hex("e040"), ckSjis},
      {"ef + 160", Hex("efa0"), ckSjis},
      {"e0 + 253", Hex("e0fd"), ckEuc},
      {"e0 + 161", Hex("e0a1"), ckUnsure},
      {"e0 + 252", Hex("e0fc"), ckUnsure},
      {"e0 + 63", Hex("e03f"), ckAscii},
      {"e0 + 127", Hex("e07f"), ckAscii},
      {"e0 + 255", Hex("e0ff"), ckAscii},
      // 9: 128 and 160
      {"128", Hex("80") + "a", ckAscii},
      {"160", Hex("a0") + "a", ckAscii},
      // the loop
      {"unsure, then Shift-JIS", Hex("a4a2") + Hex("82a0"), ckSjis},
      {"unsure, then EUC", Hex("a4a2f0a1"), ckEuc},
      {"the first firm verdict ends the scan", Hex("8140") + "\x07", ckSjis},
      {"empty", "", ckAscii},
      {"one byte, Shift-JIS lead", Hex("82"), ckAscii},
      {"one byte, control", Hex("07"), ckAscii},
      {"one byte, ESC", kEsc, ckAscii},
      {"the last byte is not a first byte", "a" + Hex("82"), ckAscii},
      {"the last byte as a partner", Hex("8ea1"), ckUnsure},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectLineCode(c.line), c.expected) << c.what;
}

// Folds line verdicts into a file code starting from ASCII: an ASCII verdict leaves the code as it
// is, any other verdict replaces it, and once EUC is reached nothing changes it.
TEST(NextFileCode, LastVerdictWinsUntilEucIsSeen) {
  struct Case {
    std::vector<CodeKind> verdicts;
    CodeKind expected;
  } cases[] = {
      {{}, ckAscii},
      {{ckSjis, ckAscii, ckAscii}, ckSjis},
      {{ckSjis, ckJis83, ckAscii}, ckJis83},
      {{ckJis78, ckUnsure}, ckUnsure},
      {{ckBinary, ckSjis}, ckSjis},
      {{ckSjis, ckEuc, ckJis83, ckSjis}, ckEuc},
  };
  for (const Case& c : cases) {
    CodeKind code = ckAscii;
    for (CodeKind v : c.verdicts) code = NextFileCode(code, v);
    EXPECT_EQ(code, c.expected) << ::testing::PrintToString(c.verdicts);
  }
}

// Characters at the edges of the JIS X 0208 rows and of the Shift-JIS byte ranges.
struct Kanji {
  // Row and cell run from 1 to 94; sjis and euc hold the character's bytes in hexadecimal.
  int row, cell;
  const char* sjis;
  const char* euc;
};
// The table follows the usual arithmetic: for row 16 cell 1, EUC adds 0xA0 to each, giving b0a1;
// Shift-JIS lead is (16+1)/2+0x80 = 0x88 and, for an even row, the trail is cell+0x9E = 0x9F. Odd
// rows use cell+0x3F, skipping 0x7F, so (1,64) gives 0x80; row 63 gives lead 0xA0, which is moved
// up by 0x40 to 0xE0.
const Kanji kKanji[] = {
    {1, 1, "8140", "a1a1"},                                                        // ideographic space
    {1, 63, "817e", "a1df"},                                                       // the last trail byte before 0x7F
    {1, 64, "8180", "a1e0"},                                                       // the first after it
    {1, 94, "819e", "a1fe"},  {16, 1, "889f", "b0a1"},                             // the first kanji
    {16, 94, "88fc", "b0fe"}, {47, 1, "9840", "cfa1"},  {47, 51, "9872", "cfd3"},  // the last of the first level
    {47, 94, "989e", "cffe"}, {48, 1, "989f", "d0a1"},                             // the first of the second level
    {48, 94, "98fc", "d0fe"}, {62, 94, "9ffc", "defe"},  // the last row of lead bytes up to 0x9F
    {63, 1, "e040", "dfa1"},                             // the first row of lead bytes from 0xE0
    {84, 1, "ea9f", "f4a1"},  {84, 6, "eaa4", "f4a6"},   // the last character of the set
    {94, 94, "effc", "fefe"},
};

// JIS writes row and cell each plus 0x20: row 16 cell 1 becomes "0!".
std::string JisPair(const Kanji& k) { return std::string{char(0x20 + k.row), char(0x20 + k.cell)}; }

// Each character sits between ASCII bytes, so every direction must also open and close the kanji
// run correctly.
TEST(Conversions, KanjiAtTheEdgesOfTheRangesInAllSixDirections) {
  for (const Kanji& k : kKanji) {
    SCOPED_TRACE(testing::Message() << "row " << k.row << " cell " << k.cell);
    const std::string sjis = "a" + Hex(k.sjis) + "b";
    const std::string euc = "a" + Hex(k.euc) + "b";
    const std::string jis = "a" + kKanjiIn + JisPair(k) + kKanjiOut + "b";
    EXPECT_EQ(SjisToEuc(sjis), euc);
    EXPECT_EQ(EucToSjis(euc), sjis);
    EXPECT_EQ(SjisToJis(sjis), jis);
    EXPECT_EQ(JisToSjis(jis), sjis);
    EXPECT_EQ(JisToEuc(jis), euc);
    EXPECT_EQ(EucToJis(euc), jis);
  }
}

// Half-width katakana are the single Shift-JIS bytes 0xA1..0xDF. In JIS they become full-width
// characters of row 5 ("%") or row 1 ("!"), and a following voiced (0xDE) or semi-voiced (0xDF)
// mark merges into one character only where that combined kana exists; otherwise the mark becomes
// its own character, "!+" or "!,".
TEST(Conversions, HalfWidthKatakana) {
  struct Case {
    const char* what;
    std::string sjis;
    std::string jis_pairs;  // the full-width characters written to JIS
  } cases[] = {
      {"ｶﾞ is ガ", Hex("b6de"), "%,"},
      {"ﾊﾟ is パ", Hex("cadf"), "%Q"},
      {"ﾊﾞ is バ", Hex("cade"), "%P"},
      {"ｳﾞ is ヴ", Hex("b3de"), "%t"},
      {"ﾄﾞ is ド", Hex("c4de"), "%I"},
      {"ﾎﾟ is ポ", Hex("cedf"), "%]"},
      {"ｱﾞ does not merge", Hex("b1de"), "%\"!+"},
      {"ｶﾟ does not merge", Hex("b6df"), "%+!,"},
      {"ﾅﾞ does not merge", Hex("c5de"), "%J!+"},
      {"a lone mark", Hex("de"), "!+"},
      {"punctuation of row 1", Hex("a1a2a3a4a5b0"), "!#!V!W!\"!&!<"},
      {"ｦ and ﾝ", Hex("a6dd"), "%r%s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string jis = kKanjiIn + c.jis_pairs + kKanjiOut;
    EXPECT_EQ(SjisToJis(c.sjis), jis);
    std::string euc;
    // The expected EUC form puts the SS2 byte 0x8E before each byte in 0xA1..0xDF and copies the
    // rest.
    for (unsigned char b : c.sjis) euc += b >= 0xA1 && b <= 0xDF ? std::string{'\x8e', char(b)} : std::string{char(b)};
    EXPECT_EQ(SjisToEuc(c.sjis), euc);
    EXPECT_EQ(EucToSjis(euc), c.sjis);
    EXPECT_EQ(EucToJis(euc), jis);
  }
}

// ESC $ B and ESC $ @ both enter kanji mode, ESC ( B and ESC ( J both leave it, and other escapes
// are dropped without changing the mode. A line may end in kanji mode, a space inside it is
// copied, and an escape cut short at the end is dropped.
TEST(Conversions, JisEscapes) {
  struct Case {
    const char* what;
    std::string jis;
    std::string sjis;
    std::string euc;
  } cases[] = {
      {"ESC $ B and ESC ( B", "x" + kEsc + "$B0!" + kEsc + "(By", "x" + Hex("889f") + "y", "x" + Hex("b0a1") + "y"},
      {"ESC $ @ and ESC ( J", kEsc + "$@0!" + kEsc + "(Jy", Hex("889f") + "y", Hex("b0a1") + "y"},
      {"other escapes keep the mode", kEsc + "$B0!" + kEsc + "&@0!" + kEsc + "(B", Hex("889f889f"), Hex("b0a1b0a1")},
      {"line ends in kanji mode", kEsc + "$B0!", Hex("889f"), Hex("b0a1")},
      {"an odd byte in kanji mode stays", kEsc + "$B0", "0", Hex("b0")},
      {"a space in kanji mode stays", kEsc + "$B0! 0!", Hex("889f") + " " + Hex("889f"),
       Hex("b0a1") + " " + Hex("b0a1")},
      {"ESC cut short", "ab" + kEsc + "$", "ab", "ab"},
      {"no escape at all", "0!", "0!", "0!"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JisToSjis(c.jis), c.sjis) << c.what;
    EXPECT_EQ(JisToEuc(c.jis), c.euc) << c.what;
  }
}

// A run opens at the first two-byte or kana character and closes before the next ASCII byte and at
// the end of the text; the kana 0xB6 and the kanji after it share one run as "%+0!". Text without
// such characters gets no escapes.
TEST(Conversions, KanjiRunsAreClosedBeforeTextAndAtTheEnd) {
  EXPECT_EQ(SjisToJis("a" + Hex("889f889f") + "b" + Hex("82a0")),
            "a" + kKanjiIn + "0!0!" + kKanjiOut + "b" + kKanjiIn + "$\"" + kKanjiOut);
  EXPECT_EQ(EucToJis(Hex("b0a1") + "\t" + Hex("a4a2")),
            kKanjiIn + "0!" + kKanjiOut + "\t" + kKanjiIn + "$\"" + kKanjiOut);
  EXPECT_EQ(SjisToJis(Hex("b6889f")), kKanjiIn + "%+0!" + kKanjiOut);  // kana and kanji share a run
  EXPECT_EQ(SjisToJis("plain"), "plain");
  EXPECT_EQ(SjisToJis(""), "");
}

// The geta mark is row 2 cell 14 (81ac, a2ae, "\"." in JIS); bytes that form no character become
// it. A lead without a valid partner gives one geta and the partner byte is kept; JIS X 0212 (SS3,
// 0x8F, then two bytes) becomes geta unless code page 932 has a form. EUC copies 0x80 and 0xFF,
// while Shift-JIS turns 0x80, 0xA0 and 0xFF each into geta.
TEST(Conversions, BytesThatAreNoCharacterBecomeGeta) {
  const std::string sjis_geta = Hex("81ac");
  const std::string euc_geta = Hex("a2ae");
  const std::string jis_geta = kKanjiIn + "\"." + kKanjiOut;
  struct Case {
    const char* what;
    std::string in;
    std::string out;
    // Lets one table test four conversion directions.
    std::string (*convert)(std::string_view);
  } cases[] = {
      {"EUC lead at the end", "a" + Hex("b0"), "a" + sjis_geta, EucToSjis},
      {"EUC lead before ASCII", Hex("b0") + "A", sjis_geta + "A", EucToSjis},
      {"EUC SS2 before a non-kana", Hex("8e41"), sjis_geta + "A", EucToSjis},
      {"EUC JIS X 0212 without a Shift-JIS form", Hex("8fb0a1") + "a", sjis_geta + "a", EucToSjis},
      {"EUC JIS X 0212 with a code page 932 form", Hex("8fb0c8") + Hex("8fa2f1"), Hex("fa69") + Hex("8782"), EucToSjis},
      {"EUC JIS X 0212 cut short", Hex("8fb0"), sjis_geta + sjis_geta, EucToSjis},
      {"EUC 128 and 255 are copied", Hex("80ff"), Hex("80ff"), EucToSjis},
      {"Shift-JIS lead at the end", "a" + Hex("88"), "a" + euc_geta, SjisToEuc},
      {"Shift-JIS lead before a bad trail", Hex("88") + "\x20", euc_geta + " ", SjisToEuc},
      {"Shift-JIS user-defined", Hex("f040") + "a", euc_geta + "a", SjisToEuc},
      {"Shift-JIS 0x80, 0xA0, 0xFF", Hex("80a0ff"), euc_geta + euc_geta + euc_geta, SjisToEuc},
      {"Shift-JIS to JIS", Hex("f040"), jis_geta, SjisToJis},
      {"EUC to JIS", Hex("b0") + "x", jis_geta + "x", EucToJis},
  };
  for (const Case& c : cases) EXPECT_EQ(c.convert(c.in), c.out) << c.what;
}

// ConvertLine judges the line on its own; ASCII, binary and unsure lines come back unchanged, and
// only Shift-JIS, EUC and JIS83 are targets, so any other target leaves the line as it was. A
// JIS78 line stays as it is for a JIS target.
TEST(ConvertLine, ConvertsByTheLinesOwnVerdict) {
  const std::string ascii = "plain text";
  // Holds the EUC pair b0a1, which the binary verdict keeps from being converted.
  const std::string binary = "a" + Hex("01") + Hex("b0a1") + "b";
  const std::string jis83 = kKanjiIn + "0!" + kKanjiOut;
  const std::string jis78 = kEsc + "$@0!" + kKanjiOut;
  // The trail 0xF3 of a4f3 lies in 240..254, which settles EUC after the unsure b0a1.
  const std::string euc = Hex("b0a1a4f3");  // 亜ん: unsure, then EUC
  const std::string sjis = Hex("889f82f1");
  const std::string unsure = Hex("b0a1");  // fits both codes
  struct Case {
    const char* what;
    std::string line;
    CodeKind target;
    std::string expected;
  } cases[] = {
      {"ascii", ascii, ckSjis, ascii},
      {"binary", binary, ckSjis, binary},
      {"unsure", unsure, ckSjis, unsure},
      {"unsure to JIS", unsure, ckJis83, unsure},
      {"JIS83 to Shift-JIS", jis83, ckSjis, Hex("889f")},
      {"JIS78 to Shift-JIS", jis78, ckSjis, Hex("889f")},
      {"EUC to Shift-JIS", euc, ckSjis, sjis},
      {"Shift-JIS stays", sjis, ckSjis, sjis},
      {"JIS83 to EUC", jis83, ckEuc, Hex("b0a1")},
      {"JIS78 to EUC", jis78, ckEuc, Hex("b0a1")},
      {"Shift-JIS to EUC", sjis, ckEuc, euc},
      {"EUC stays", euc, ckEuc, euc},
      {"JIS83 stays", jis83, ckJis83, jis83},
      {"JIS78 stays for JIS", jis78, ckJis83, jis78},
      {"EUC to JIS", euc, ckJis83, kKanjiIn + "0!$s" + kKanjiOut},
      {"Shift-JIS to JIS", sjis, ckJis83, kKanjiIn + "0!$s" + kKanjiOut},
      {"target JIS78 is no target", sjis, ckJis78, sjis},
      {"target ASCII is no target", euc, ckAscii, euc},
      {"target unsure is no target", jis83, ckUnsure, jis83},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertLine(c.line, c.target), c.expected) << c.what;
}

}  // namespace
}  // namespace karvo
