// Whole texts: line splitting across blocks, the file's code, decoding into Shift-JIS lines and
// encoding for saving.
#include "editor/jconvert_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/native/editor/hex.h"

namespace karvo {
namespace {

using test::Hex;
using Lines = std::vector<std::string>;

const std::string kEsc = "\x1b";
const std::string kSjisLine = Hex("889f82f1");  // 亜ん
// The trail 0xF3 lies in 240..254, a range only EUC uses.
const std::string kEucLine = Hex("b0a1a4f3");   // 亜ん: judged EUC on its own
const std::string kEucUnsure = Hex("b0a1");     // 亜 in EUC, which Shift-JIS could also read
// This line closes its run with ESC ( B, which the decoder also accepts.
const std::string kJisLine = kEsc + "$B0!$s" + kEsc + "(B";

// Feeds each block to a LineSplitter, then Finish, collecting the lines it hands to the callback.
Lines Split(const Lines& blocks) {
  Lines lines;
  LineSplitter splitter([&lines](std::string_view line) { lines.emplace_back(line); });
  for (const std::string& block : blocks) splitter.Feed(block);
  splitter.Finish();
  return lines;
}

// The break goes between lines only, never after the last one.
std::string JoinLines(const Lines& lines, const std::string& brk) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? brk : "") + lines[i];
  return text;
}

// Decodes as DecodeText does but in chunks of block_size bytes; substr shortens the last chunk.
DecodedText DecodeInBlocks(std::string_view bytes, std::size_t block_size) {
  DecodedText text;
  TextDecoder decoder([&text](std::string_view line) { text.lines.emplace_back(line); });
  for (std::size_t i = 0; i < bytes.size(); i += block_size) decoder.Feed(bytes.substr(i, block_size));
  decoder.Finish();
  text.file_code = decoder.FileCode();
  return text;
}

// CR, LF and CR LF each end a line; a CR at the end of a block is held until the next block shows
// whether LF follows. A text ending in a break yields a final empty line, and an empty text or no
// block at all yields one empty line.
TEST(LineSplitter, BreaksAtCrLfAndCrLfEvenAcrossBlocks) {
  struct Case {
    const char* what;
    Lines blocks;
    Lines lines;
  } cases[] = {
      {"CR LF, last line without a break", {"a\r\nb"}, {"a", "b"}},
      {"CR, LF, CR LF, text ending in a break", {"a\rb\nc\r\n"}, {"a", "b", "c", ""}},
      {"CR LF split between blocks", {"a\r", "\nb"}, {"a", "b"}},
      {"CR LF split around an empty block", {"a\r", "", "\nb"}, {"a", "b"}},
      {"CR CR split between blocks", {"a\r", "\rb"}, {"a", "", "b"}},
      {"LF CR is two breaks", {"a\n\rb"}, {"a", "", "b"}},
      {"a line across three blocks", {"ab", "c", "d\ne"}, {"abcd", "e"}},
      {"CR at the very end", {"x\r"}, {"x", ""}},
      {"only CR LF", {"\r\n"}, {"", ""}},
      {"empty text", {""}, {""}},
      {"no block at all", {}, {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.blocks), c.lines) << c.what;
}

// "four\r\r\n" is a CR and then a CR LF, so it gives "four" and an empty line, as the joined text
// shows.
TEST(LineSplitter, ByteByByteGivesTheSameLinesAsOneBlock) {
  const std::string text = "one\r\ntwo\rthree\n\r\nfour\r\r\n" + kSjisLine + "\r\n";
  Lines single_bytes;
  for (char c : text) single_bytes.emplace_back(1, c);
  EXPECT_EQ(Split(single_bytes), Split({text}));
  EXPECT_EQ(JoinLines(Split({text}), "\r\n"), "one\r\ntwo\r\nthree\r\n\r\nfour\r\n\r\n" + kSjisLine + "\r\n");
}

// A file of `count` ASCII lines with `special` lines put in at their (1-based) numbers.
std::string FileWith(int count, const std::vector<std::pair<int, std::string>>& special) {
  Lines lines(count, "plain ascii line");
  for (const auto& [number, line] : special) lines[number - 1] = line;
  return JoinLines(lines, "\r\n");
}

TEST(DecodeText, FileCodeComesFromTheFirstHundredLines) {
  struct Case {
    const char* what;
    std::string file;
    CodeKind code;
  } cases[] = {
      {"ASCII only", FileWith(3, {}), ckAscii},
      {"Shift-JIS", FileWith(3, {{2, kSjisLine}}), ckSjis},
      {"the last verdict wins", FileWith(3, {{1, kSjisLine}, {2, kJisLine}}), ckJis83},
      {"JIS78", FileWith(3, {{1, kSjisLine}, {3, kEsc + "$@0!"}}), ckJis78},
      {"unsure", FileWith(3, {{2, kEucUnsure}}), ckUnsure},
      {"binary", FileWith(3, {{2, "a\x01z"}}), ckBinary},
      {"EUC sticks", FileWith(3, {{1, kEucLine}, {2, kSjisLine}, {3, kJisLine}}), ckEuc},
      {"line 100 counts", FileWith(120, {{100, kSjisLine}}), ckSjis},
      {"line 101 does not", FileWith(120, {{101, kSjisLine}}), ckAscii},
      {"EUC on line 101 does not", FileWith(120, {{1, kSjisLine}, {101, kEucLine}}), ckSjis},
      {"a one-byte line is never judged", "\x82\r\nabc", ckAscii},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeText(c.file).file_code, c.code) << c.what;
}

// The file code stays ASCII, yet lines past 100 still convert by their own verdict: the EUC and
// JIS lines become Shift-JIS and the unsure line stays.
TEST(DecodeText, EucAfterTheFirstHundredLinesIsStillConvertedByItsOwnVerdict) {
  const DecodedText text = DecodeText(FileWith(200, {{120, kEucUnsure}, {150, kEucLine}, {160, kJisLine}}));
  EXPECT_EQ(text.file_code, ckAscii);
  ASSERT_EQ(text.lines.size(), 200u);
  EXPECT_EQ(text.lines[149], kSjisLine);
  EXPECT_EQ(text.lines[159], kSjisLine);
  EXPECT_EQ(text.lines[119], kEucUnsure);  // its own verdict is unsure: left as it is
  EXPECT_EQ(text.lines[0], "plain ascii line");
}

// With an EUC file code every line passes through the EUC conversion.
TEST(DecodeText, AnEucFileGoesWhollyThroughEuc) {
  // EUC on line 3 and JIS on line 50: the JIS line is 7-bit, so the EUC conversion keeps its bytes.
  const DecodedText text = DecodeText(FileWith(60, {{3, kEucLine}, {20, kEucUnsure}, {50, kJisLine}}));
  EXPECT_EQ(text.file_code, ckEuc);
  EXPECT_EQ(text.lines[2], kSjisLine);
  EXPECT_EQ(text.lines[19], Hex("889f"));  // converted although unsure on its own
  EXPECT_EQ(text.lines[49], kJisLine);
}

// The last verdict, unsure, is the file code; then the JIS line is converted, the Shift-JIS line
// stays and the unsure line is left as it is.
TEST(DecodeText, OtherFilesConvertEachLineByItsOwnVerdict) {
  const DecodedText text = DecodeText(kJisLine + "\n" + kSjisLine + "\n" + kEucUnsure);
  EXPECT_EQ(text.file_code, ckUnsure);
  EXPECT_EQ(text.lines, (Lines{kSjisLine, kSjisLine, kEucUnsure}));
}

TEST(DecodeText, BlockSizeDoesNotChangeTheResult) {
  const std::string file = FileWith(130, {{2, kJisLine}, {3, "\r"}, {50, kEucUnsure}, {101, kEucLine}}) + "\r\n" +
                           Hex("8e") + "\r" + kSjisLine;
  const DecodedText whole = DecodeText(file);
  for (std::size_t block : {1, 2, 3, 7, 64, 4096}) {
    const DecodedText blocks = DecodeInBlocks(file, block);
    EXPECT_EQ(blocks.lines, whole.lines) << block;
    EXPECT_EQ(blocks.file_code, whole.file_code) << block;
  }
}

// Lines are held until the file code cannot change. An EUC verdict settles it at once, so the
// first two lines go out, while the unfinished "more" waits for Finish.
TEST(TextDecoder, HandsLinesOverBeforeTheEndOnceTheCodeIsKnown) {
  std::size_t handed_over = 0;
  TextDecoder euc([&](std::string_view) { ++handed_over; });
  euc.Feed(kEucLine + "\r\nplain\r\nmore");
  EXPECT_EQ(handed_over, 2u);  // EUC decides at once; "more" may go on in the next block
  euc.Finish();
  EXPECT_EQ(handed_over, 3u);

  handed_over = 0;
  TextDecoder ascii([&](std::string_view) { ++handed_over; });
  ascii.Feed(FileWith(99, {}) + "\r\n");
  EXPECT_EQ(handed_over, 0u);  // line 100 could still change the code
  ascii.Feed("line 100\r\nline 101\r\n");
  EXPECT_EQ(handed_over, 101u);
}

// Hands out its bytes a few at a time, then fails or ends.
class TrickleSource final : public ByteSource {
 public:
  // Gives at most 3 bytes per Read; at the end it returns 0, or nullopt when fail_at_end is set.
  TrickleSource(std::string bytes, bool fail_at_end) : bytes_(std::move(bytes)), fail_at_end_(fail_at_end) {}
  std::optional<std::size_t> Read(std::span<char> buffer) override {
    if (pos_ == bytes_.size()) return fail_at_end_ ? std::nullopt : std::optional<std::size_t>(0);
    const std::size_t n = std::min({buffer.size(), bytes_.size() - pos_, std::size_t{3}});
    bytes_.copy(buffer.data(), n, pos_);
    pos_ += n;
    return n;
  }

 private:
  std::string bytes_;
  bool fail_at_end_;
  std::size_t pos_ = 0;
};

// DecodeText reads until Read returns 0; a read that fails makes it return nullopt even though
// every byte was already delivered. The final CR LF yields a last empty line.
TEST(DecodeText, ReadsASourceToItsEndAndReportsAFailedRead) {
  const std::string file = kEucLine + "\r\n" + kEucUnsure + "\r\n";
  TrickleSource good(file, false);
  const std::optional<DecodedText> text = DecodeText(good);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->file_code, ckEuc);
  EXPECT_EQ(text->lines, (Lines{kSjisLine, Hex("889f"), ""}));

  TrickleSource failing(file, true);
  EXPECT_FALSE(DecodeText(failing));
}

// SaveCodeFor maps JIS83 and JIS78 to JIS, EUC to EUC and every other code to Shift-JIS.
// EncodeLines puts CR LF between lines, none after the last, and an empty list gives an empty
// string.
TEST(EncodeLines, SaveCodesAndCrLf) {
  EXPECT_EQ(SaveCodeFor(ckJis83), SaveCode::kJis);
  EXPECT_EQ(SaveCodeFor(ckJis78), SaveCode::kJis);
  EXPECT_EQ(SaveCodeFor(ckEuc), SaveCode::kEuc);
  for (CodeKind other : {ckAscii, ckBinary, ckSjis, ckUnsure}) EXPECT_EQ(SaveCodeFor(other), SaveCode::kSjis);

  const Lines lines = {"a" + Hex("889f"), Hex("82f1"), "b", Hex("b6de")};  // a亜 / ん / b / ｶﾞ
  EXPECT_EQ(EncodeLines(lines, SaveCode::kSjis), JoinLines(lines, "\r\n"));
  EXPECT_EQ(EncodeLines(lines, SaveCode::kEuc),
            "a" + Hex("b0a1") + "\r\n" + Hex("a4f3") + "\r\nb\r\n" + Hex("8eb68ede"));
  // Each kanji run opens with ESC $ B and closes with ESC ( J, also at the end of a line;
  // ｶﾞ becomes the one character ガ.
  EXPECT_EQ(EncodeLines(lines, SaveCode::kJis),
            "a" + kEsc + "$B0!" + kEsc + "(J\r\n" + kEsc + "$B$s" + kEsc + "(J\r\nb\r\n" + kEsc + "$B%," + kEsc + "(J");
  EXPECT_EQ(EncodeLines(Lines{}, SaveCode::kJis), "");
}

// Loading and saving must give back the file byte for byte, and a second round the same bytes
// again; the JIS case closes its runs with ESC ( J because EncodeLines writes that escape.
TEST(EncodeLines, LoadingAndSavingKeepsTheBytes) {
  struct Case {
    const char* what;
    std::string file;
    SaveCode code;
  } cases[] = {
      {"EUC", "x" + kEucLine + "\r\n" + Hex("8eb6") + kEucUnsure + "\r\n\r\nend\r\n", SaveCode::kEuc},
      {"Shift-JIS", kSjisLine + "\r\n" + Hex("b6de") + "\r\nend", SaveCode::kSjis},
      {"JIS", "a" + kEsc + "$B0!$s" + kEsc + "(Jb\r\n" + kEsc + "$B%," + kEsc + "(J\r\n", SaveCode::kJis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodedText loaded = DecodeText(c.file);
    EXPECT_EQ(SaveCodeFor(loaded.file_code), c.code);
    const std::string saved_once = EncodeLines(loaded.lines, c.code);
    EXPECT_EQ(saved_once, c.file);
    EXPECT_EQ(EncodeLines(DecodeText(saved_once).lines, c.code), saved_once);
  }
}

}  // namespace
}  // namespace karvo
