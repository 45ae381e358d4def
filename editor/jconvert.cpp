// Japanese character codes of text lines: detection and the six conversions between Shift-JIS,
// EUC-JP and JIS.
#include "editor/jconvert.h"

#include <algorithm>
#include <cstdint>

#include "editor/jis0212_sjis.h"

namespace karvo {
namespace {

using Byte = unsigned char;

constexpr Byte kEsc = 0x1B;
constexpr Byte kSs2 = 0x8E;  // EUC-JP: a half-width katakana byte follows
constexpr Byte kSs3 = 0x8F;  // EUC-JP: a JIS X 0212 character (two bytes) follows
constexpr Byte kVoicedMark = 0xDE;
constexpr Byte kSemiVoicedMark = 0xDF;
// "〓", the usual stand-in for a character the target code cannot express.
constexpr Byte kGetaRow = 0x22;
constexpr Byte kGetaCell = 0x2E;

bool IsJisByte(Byte b) { return b >= 0x21 && b <= 0x7E; }
bool IsEucByte(Byte b) { return b >= 0xA1 && b <= 0xFE; }
bool IsHalfKana(Byte b) { return b >= 0xA1 && b <= 0xDF; }
bool IsSjisLead(Byte b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsSjisTrail(Byte b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// Full-width JIS X 0208 forms (row << 8 | cell) of the half-width katakana 0xA1..0xDF.
constexpr std::uint16_t kHalfKanaToJis[63] = {
    0x2123, 0x2156, 0x2157, 0x2122, 0x2126, 0x2572, 0x2521, 0x2523,  // ｡｢｣､･ｦｧｨ
    0x2525, 0x2527, 0x2529, 0x2563, 0x2565, 0x2567, 0x2543, 0x213C,  // ｩｪｫｬｭｮｯｰ
    0x2522, 0x2524, 0x2526, 0x2528, 0x252A, 0x252B, 0x252D, 0x252F,  // ｱｲｳｴｵｶｷｸ
    0x2531, 0x2533, 0x2535, 0x2537, 0x2539, 0x253B, 0x253D, 0x253F,  // ｹｺｻｼｽｾｿﾀ
    0x2541, 0x2544, 0x2546, 0x2548, 0x254A, 0x254B, 0x254C, 0x254D,  // ﾁﾂﾃﾄﾅﾆﾇﾈ
    0x254E, 0x254F, 0x2552, 0x2555, 0x2558, 0x255B, 0x255E, 0x255F,  // ﾉﾊﾋﾌﾍﾎﾏﾐ
    0x2560, 0x2561, 0x2562, 0x2564, 0x2566, 0x2568, 0x2569, 0x256A,  // ﾑﾒﾓﾔﾕﾖﾗﾘ
    0x256B, 0x256C, 0x256D, 0x256F, 0x2573, 0x212B, 0x212C,          // ﾙﾚﾛﾜﾝﾞﾟ
};

// The full-width character of half-width `kana` merged with the sound mark `mark` that follows it,
// or 0 when the two do not merge.
std::uint16_t MergedKana(Byte kana, Byte mark) {
  const std::uint16_t plain = kHalfKanaToJis[kana - 0xA1];
  const bool ka_to_to = kana >= 0xB6 && kana <= 0xC4;
  const bool ha_to_ho = kana >= 0xCA && kana <= 0xCE;
  if (mark == kVoicedMark) {
    if (kana == 0xB3) return 0x2574;  // ｳﾞ: ヴ
    if (ka_to_to || ha_to_ho) return plain + 1;
  } else if (mark == kSemiVoicedMark && ha_to_ho) {
    return plain + 2;
  }
  return 0;
}

// The standard arithmetic mapping of a JIS X 0208 row and cell (each 0x21..0x7E) to Shift-JIS,
// as lead << 8 | trail.
constexpr std::uint16_t SjisOfJis(int row, int cell) {
  int lead = ((row - 0x21) >> 1) + 0x81;
  if (lead > 0x9F) lead += 0x40;
  int trail;
  if (row & 1) {
    trail = cell + 0x1F;
    if (trail >= 0x7F) ++trail;
  } else {
    trail = cell + 0x7E;
  }
  return static_cast<std::uint16_t>(lead << 8 | trail);
}

// The same mapping as a table: decoding looks it up for every character of large files, and the
// arithmetic branches on the row.
struct SjisTable {
  std::uint16_t pair[94 * 94];
  constexpr SjisTable() : pair() {
    for (int row = 0; row < 94; ++row)
      for (int cell = 0; cell < 94; ++cell) pair[row * 94 + cell] = SjisOfJis(row + 0x21, cell + 0x21);
  }
};
constexpr SjisTable kSjisOfJis;

// Upper bound of what a conversion can append for `n` input bytes: JIS output may switch modes
// (three escape bytes each way) around every character and writes two bytes for a half-width one.
constexpr std::size_t MaxJisOutput(std::size_t n) { return n * 5 + 3; }

// Appends through a raw pointer into space reserved in advance, then trims: the conversions run on
// every line of large files.
class Output {
 public:
  Output(std::string& out, std::size_t max_added) : out_(out), start_(out.size()) {
    out_.resize(start_ + max_added);
    p_ = out_.data() + start_;
  }
  ~Output() { out_.resize(static_cast<std::size_t>(p_ - out_.data())); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void Put(Byte b) { *p_++ = static_cast<char>(b); }
  void Put(Byte a, Byte b) {
    p_[0] = static_cast<char>(a);
    p_[1] = static_cast<char>(b);
    p_ += 2;
  }
  void Put(Byte a, Byte b, Byte c) {
    Put(a, b);
    Put(c);
  }
  // `row` and `cell` are 0x21..0x7E.
  void PutSjisOfJis(Byte row, Byte cell) {
    const std::uint16_t sjis = kSjisOfJis.pair[(row - 0x21) * 94 + (cell - 0x21)];
    Put(static_cast<Byte>(sjis >> 8), static_cast<Byte>(sjis & 0xFF));
  }
  void PutSjisGeta() { PutSjisOfJis(kGetaRow, kGetaCell); }
  // A JIS X 0212 character: its code page 932 form where it has one, else the geta mark.
  void PutSjisOf0212(Byte row, Byte cell) {
    const std::uint16_t jis = static_cast<std::uint16_t>(row << 8 | cell);
    const auto* end = std::end(jis0212::kSjisOf0212);
    const auto* it = std::lower_bound(std::begin(jis0212::kSjisOf0212), end, jis,
                                      [](const jis0212::SjisOf0212& e, std::uint16_t key) { return e.jis < key; });
    if (it == end || it->jis != jis) return PutSjisGeta();
    Put(static_cast<Byte>(it->sjis >> 8), static_cast<Byte>(it->sjis & 0xFF));
  }
  void PutEucGeta() { Put(kGetaRow | 0x80, kGetaCell | 0x80); }

 private:
  std::string& out_;
  std::size_t start_;
  char* p_;
};

// JIS output: ESC "$" "B" before each run of double-byte characters, ESC "(" "J" after it.
class JisOutput {
 public:
  JisOutput(std::string& out, std::size_t n) : out_(out, MaxJisOutput(n)) {}
  ~JisOutput() { EndKanji(); }
  JisOutput(const JisOutput&) = delete;
  JisOutput& operator=(const JisOutput&) = delete;

  void Single(Byte b) {
    EndKanji();
    out_.Put(b);
  }
  void Pair(Byte row, Byte cell) {
    if (!kanji_) {
      out_.Put(kEsc, '$', 'B');
      kanji_ = true;
    }
    out_.Put(row, cell);
  }
  void Pair(std::uint16_t jis) { Pair(static_cast<Byte>(jis >> 8), static_cast<Byte>(jis & 0xFF)); }
  void Geta() { Pair(kGetaRow, kGetaCell); }
  // A half-width katakana byte, merged with the sound mark that may follow; returns whether the
  // mark was used.
  bool HalfKana(Byte kana, Byte next) {
    if (const std::uint16_t merged = MergedKana(kana, next)) {
      Pair(merged);
      return true;
    }
    Pair(kHalfKanaToJis[kana - 0xA1]);
    return false;
  }

 private:
  void EndKanji() {
    if (kanji_) {
      out_.Put(kEsc, '(', 'J');
      kanji_ = false;
    }
  }

  Output out_;
  bool kanji_ = false;
};

const Byte* Bytes(std::string_view line) { return reinterpret_cast<const Byte*>(line.data()); }

// Length of the JIS escape sequence at `i` (ESC and up to two bytes after it, as far as the line
// goes) and the kanji mode after it.
std::size_t JisEscape(const Byte* s, std::size_t n, std::size_t i, bool& kanji) {
  if (i + 1 < n) {
    if (s[i + 1] == '$') kanji = true;
    if (s[i + 1] == '(') kanji = false;
  }
  return i + 3 <= n ? 3 : n - i;
}

bool IsJis(CodeKind code) { return code == ckJis83 || code == ckJis78; }

// One character of a Shift-JIS or EUC-JP line, as its JIS X 0208 pair where it has one.
struct Char {
  enum Kind { kSingle, kHalfKana, kPair, kNone } kind;
  Byte byte = 0;           // kSingle, kHalfKana: the byte (the Shift-JIS form for katakana)
  Byte row = 0, cell = 0;  // kPair
  std::size_t length = 1;  // bytes taken from the line
};

inline Char ReadSjisChar(const Byte* s, std::size_t n, std::size_t i) {
  const Byte c = s[i];
  if (c < 0x80) return {.kind = Char::kSingle, .byte = c};
  if (IsHalfKana(c)) return {.kind = Char::kHalfKana, .byte = c};
  Char ch{.kind = Char::kPair, .length = 2};
  if (i + 1 < n && SjisPairToJis(c, s[i + 1], ch.row, ch.cell)) return ch;
  // A user-defined character takes its trail byte along; a bad byte goes alone.
  return {.kind = Char::kNone, .length = IsSjisLead(c) && i + 1 < n && IsSjisTrail(s[i + 1]) ? 2u : 1u};
}

inline Char ReadEucChar(const Byte* s, std::size_t n, std::size_t i) {
  const Byte c = s[i];
  if (c <= 0x80 || c == 0xFF) return {.kind = Char::kSingle, .byte = c};
  const Byte next = i + 1 < n ? s[i + 1] : 0;
  if (IsEucByte(c) && IsEucByte(next)) {
    return {.kind = Char::kPair, .row = Byte(c & 0x7F), .cell = Byte(next & 0x7F), .length = 2};
  }
  if (c == kSs2 && IsHalfKana(next)) return {.kind = Char::kHalfKana, .byte = next, .length = 2};
  // JIS X 0212 has no Shift-JIS or JIS X 0208 form.
  if (c == kSs3 && i + 2 < n && IsEucByte(next) && IsEucByte(s[i + 2])) return {.kind = Char::kNone, .length = 3};
  return {.kind = Char::kNone};
}

// Shift-JIS or EUC-JP to JIS, reading characters with `read`.
template <typename ReadChar>
void AppendToJis(std::string_view line, ReadChar read, std::string& out) {
  const Byte* s = Bytes(line);
  const std::size_t n = line.size();
  JisOutput o(out, n);
  for (std::size_t i = 0; i < n;) {
    const Char ch = read(s, n, i);
    i += ch.length;
    switch (ch.kind) {
      case Char::kSingle:
        if (ch.byte < 0x80)
          o.Single(ch.byte);
        else
          o.Geta();
        break;
      case Char::kHalfKana: {
        const Char next = i < n ? read(s, n, i) : Char{.kind = Char::kNone};
        if (o.HalfKana(ch.byte, next.kind == Char::kHalfKana ? next.byte : 0)) i += next.length;
        break;
      }
      case Char::kPair: o.Pair(ch.row, ch.cell); break;
      case Char::kNone: o.Geta(); break;
    }
  }
}

}  // namespace

CodeKind DetectLineCode(std::string_view line) {
  const Byte* s = Bytes(line);
  const std::size_t n = line.size();
  CodeKind verdict = ckAscii;
  std::size_t i = 0;
  while ((verdict == ckAscii || verdict == ckUnsure) && i + 1 < n) {
    const Byte c = s[i];
    if (c >= 8 && c <= 127 && c != kEsc) {
      ++i;  // the common case first: 7-bit text says nothing
    } else if (c == kEsc) {
      if (s[i + 1] == '$' && i + 2 < n) {
        if (s[i + 2] == 'B') verdict = ckJis83;
        if (s[i + 2] == 64) verdict = ckJis78;
        i += 3;
      } else {
        i += 2;
      }
    } else if (c < 8 || c == 255) {
      verdict = ckBinary;
      ++i;
    } else if ((c >= 129 && c <= 141) || (c >= 143 && c <= 159)) {
      verdict = ckSjis;
      ++i;
    } else if (c == 142) {
      const Byte d = s[i + 1];
      if ((d >= 64 && d <= 126) || (d >= 128 && d <= 160) || (d >= 224 && d <= 252))
        verdict = ckSjis;
      else if (d >= 161 && d <= 223)
        verdict = ckUnsure;
      i += 2;
    } else if (c >= 161 && c <= 223) {
      const Byte d = s[i + 1];
      i += 2;
      if (d >= 240 && d <= 254) {
        verdict = ckEuc;
      } else if (d >= 161 && d <= 223) {
        verdict = ckUnsure;
      } else if (d >= 224 && d <= 239) {
        verdict = ckUnsure;
        for (; i < n && s[i] >= 64 && verdict == ckUnsure; ++i) {
          const Byte b = s[i];
          if ((b >= 129 && b <= 141) || (b >= 143 && b <= 156))
            verdict = ckSjis;
          else if (b == 253 || b == 254)
            verdict = ckEuc;
        }
      } else if (d <= 159) {
        verdict = ckSjis;
      }
    } else if (c >= 240 && c <= 254) {
      verdict = ckEuc;
      ++i;
    } else if (c >= 224 && c <= 239) {
      const Byte d = s[i + 1];
      if ((d >= 64 && d <= 126) || (d >= 128 && d <= 160))
        verdict = ckSjis;
      else if (d == 253 || d == 254)
        verdict = ckEuc;
      else if (d >= 161 && d <= 252)
        verdict = ckUnsure;
      i += 2;
    } else {
      ++i;  // 128 and 160 say nothing
    }
  }
  return verdict;
}

CodeKind NextFileCode(CodeKind so_far, CodeKind line_code) {
  if (so_far == ckEuc || line_code == ckAscii) return so_far;
  return line_code;
}

bool SjisPairToJis(unsigned char lead, unsigned char trail, unsigned char& row, unsigned char& cell) {
  if (!IsSjisLead(lead) || !IsSjisTrail(trail)) return false;
  int r = (lead <= 0x9F ? lead - 0x81 : lead - 0xC1) * 2 + 0x21;
  int c;
  if (trail >= 0x9F) {
    ++r;
    c = trail - 0x7E;
  } else {
    c = trail - (trail >= 0x80 ? 0x20 : 0x1F);
  }
  if (r > 0x7E) return false;
  row = static_cast<unsigned char>(r);
  cell = static_cast<unsigned char>(c);
  return true;
}

void JisPairToSjis(unsigned char row, unsigned char cell, unsigned char& lead, unsigned char& trail) {
  const std::uint16_t sjis = SjisOfJis(row, cell);
  lead = static_cast<unsigned char>(sjis >> 8);
  trail = static_cast<unsigned char>(sjis & 0xFF);
}

void AppendJisToSjis(std::string_view line, std::string& out) {
  const Byte* s = Bytes(line);
  const std::size_t n = line.size();
  Output o(out, n);
  bool kanji = false;
  for (std::size_t i = 0; i < n;) {
    const Byte c = s[i];
    if (c == kEsc) {
      i += JisEscape(s, n, i, kanji);
    } else if (kanji && IsJisByte(c) && i + 1 < n && IsJisByte(s[i + 1])) {
      o.PutSjisOfJis(c, s[i + 1]);
      i += 2;
    } else {
      o.Put(c);  // outside kanji mode, or a stray byte inside it
      ++i;
    }
  }
}

void AppendJisToEuc(std::string_view line, std::string& out) {
  const Byte* s = Bytes(line);
  const std::size_t n = line.size();
  Output o(out, n);
  bool kanji = false;
  for (std::size_t i = 0; i < n;) {
    const Byte c = s[i];
    if (c == kEsc) {
      i += JisEscape(s, n, i, kanji);
    } else {
      o.Put(kanji && IsJisByte(c) ? c | 0x80 : c);
      ++i;
    }
  }
}

void AppendEucToSjis(std::string_view line, std::string& out) {
  const Byte* s = Bytes(line);
  const std::size_t n = line.size();
  Output o(out, n * 2);
  for (std::size_t i = 0; i < n;) {
    const Char ch = ReadEucChar(s, n, i);
    switch (ch.kind) {
      case Char::kSingle:
      case Char::kHalfKana: o.Put(ch.byte); break;
      case Char::kPair: o.PutSjisOfJis(ch.row, ch.cell); break;
      case Char::kNone:
        if (ch.length == 3) {
          o.PutSjisOf0212(s[i + 1] & 0x7F, s[i + 2] & 0x7F);
        } else {
          o.PutSjisGeta();
        }
        break;
    }
    i += ch.length;
  }
}

void AppendSjisToEuc(std::string_view line, std::string& out) {
  const Byte* s = Bytes(line);
  const std::size_t n = line.size();
  Output o(out, n * 2);
  for (std::size_t i = 0; i < n;) {
    const Char ch = ReadSjisChar(s, n, i);
    switch (ch.kind) {
      case Char::kSingle: o.Put(ch.byte); break;
      case Char::kHalfKana: o.Put(kSs2, ch.byte); break;
      case Char::kPair: o.Put(ch.row | 0x80, ch.cell | 0x80); break;
      case Char::kNone: o.PutEucGeta(); break;
    }
    i += ch.length;
  }
}

void AppendSjisToJis(std::string_view line, std::string& out) { AppendToJis(line, ReadSjisChar, out); }
void AppendEucToJis(std::string_view line, std::string& out) { AppendToJis(line, ReadEucChar, out); }

namespace {

std::string Converted(std::string_view line, void (*append)(std::string_view, std::string&)) {
  std::string out;
  append(line, out);
  return out;
}

}  // namespace

std::string JisToSjis(std::string_view line) { return Converted(line, AppendJisToSjis); }
std::string JisToEuc(std::string_view line) { return Converted(line, AppendJisToEuc); }
std::string EucToSjis(std::string_view line) { return Converted(line, AppendEucToSjis); }
std::string SjisToEuc(std::string_view line) { return Converted(line, AppendSjisToEuc); }
std::string SjisToJis(std::string_view line) { return Converted(line, AppendSjisToJis); }
std::string EucToJis(std::string_view line) { return Converted(line, AppendEucToJis); }

void AppendConverted(std::string_view line, CodeKind from, CodeKind to, std::string& out) {
  if (IsJis(to)) {
    if (from == ckEuc) return AppendEucToJis(line, out);
    if (from == ckSjis) return AppendSjisToJis(line, out);
  } else if (to == ckEuc) {
    if (IsJis(from)) return AppendJisToEuc(line, out);
    if (from == ckSjis) return AppendSjisToEuc(line, out);
  } else if (to == ckSjis) {
    if (IsJis(from)) return AppendJisToSjis(line, out);
    if (from == ckEuc) return AppendEucToSjis(line, out);
  }
  out.append(line);
}

std::string ConvertLine(std::string_view line, CodeKind target) {
  std::string out;
  if (target == ckJis83 || target == ckEuc || target == ckSjis) {
    AppendConverted(line, DetectLineCode(line), target, out);
  } else {
    out.assign(line);
  }
  return out;
}

}  // namespace karvo
