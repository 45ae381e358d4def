// Text files as the text face loads and saves them (see text_file_codec.h).
#include "editor/text_file_codec.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <thread>

#include "platform/text/byte_search.h"
#include "platform/text/codepage.h"
#include "platform/text/utf.h"

namespace karvo {
namespace {

using Byte = unsigned char;

// Every 8-bit byte of `text` belongs to an EUC-JP character (a JIS X 0208 pair, a half-width katakana
// after SS2, a JIS X 0212 character after SS3).
bool AllEuc(std::string_view text) {
  const auto* s = reinterpret_cast<const Byte*>(text.data());
  const std::size_t n = text.size();
  auto euc = [](Byte b) { return b >= 0xA1 && b <= 0xFE; };
  for (std::size_t i = 0; i < n;) {
    const Byte c = s[i];
    if (c < 0x80) {
      ++i;
    } else if (euc(c) && i + 1 < n && euc(s[i + 1])) {
      i += 2;
    } else if (c == 0x8E && i + 1 < n && s[i + 1] >= 0xA1 && s[i + 1] <= 0xDF) {
      i += 2;
    } else if (c == 0x8F && i + 2 < n && euc(s[i + 1]) && euc(s[i + 2])) {
      i += 3;
    } else {
      return false;
    }
  }
  return true;
}

// Length of the well-formed UTF-8 sequence at `i`, 0 when there is none.
std::size_t Utf8Sequence(const Byte* s, std::size_t n, std::size_t i) {
  const Byte c = s[i];
  std::size_t length;
  char32_t min;
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2, min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3, min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4, min = 0x10000;
  } else {
    return 0;
  }
  if (i + length > n) return 0;
  char32_t value = c & (0xFF >> (length + 1));
  for (std::size_t k = 1; k < length; ++k) {
    if ((s[i + k] & 0xC0) != 0x80) return 0;
    value = value << 6 | (s[i + k] & 0x3F);
  }
  if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  return length;
}

bool IsUtf8Text(std::string_view text, bool& beyond_ascii) {
  const auto* s = reinterpret_cast<const Byte*>(text.data());
  const std::size_t n = text.size();
  beyond_ascii = false;
  for (std::size_t i = 0; i < n;) {
    if (s[i] < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = Utf8Sequence(s, n, i);
    if (length == 0) return false;
    beyond_ascii = true;
    i += length;
  }
  return true;
}

std::u16string ReadUtf16(std::string_view bytes, bool big_endian) {
  std::u16string text(bytes.size() / 2, u'\0');
  const auto* s = reinterpret_cast<const Byte*>(bytes.data());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Byte a = s[2 * i], b = s[2 * i + 1];
    text[i] = static_cast<char16_t>(big_endian ? (a << 8 | b) : (b << 8 | a));
  }
  // An odd last byte has no character: it is dropped as a reader of the file would.
  return text;
}

void AppendUtf16(std::string& out, std::u16string_view text, bool big_endian) {
  out.reserve(out.size() + text.size() * 2);
  for (const char16_t c : text) {
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    if (big_endian) {
      out += hi, out += lo;
    } else {
      out += lo, out += hi;
    }
  }
}

// The code a file is decided as, from the verdicts of its deciding lines fed one after another: the first
// kFileCodeLines lines, or, when they hold no 8-bit text, the kFileCodeLines lines from the first one
// that does.
class CodeDecision {
 public:
  bool Complete() const { return index_ >= limit_; }
  void Take(std::string_view text, const LineSpan& line) {
    const CodeKind verdict = DetectLineCode(text.substr(line.begin, line.end - line.begin));
    code_ = NextFileCode(code_, verdict);
    if (verdict != ckAscii) {
      if (!decided_any_) {
        first_ = line.begin;
        if (index_ >= static_cast<std::size_t>(kFileCodeLines)) limit_ = index_ + kFileCodeLines;
      }
      decided_any_ = true;
      last_ = line.end;
    } else if (!decided_any_ && index_ + 1 == limit_) {
      ++limit_;  // nothing decided yet: the window moves on
    }
    ++index_;
  }
  // `text` holds the deciding lines as they were read.
  CodeKind Result(std::string_view text) const {
    return code_ == ckUnsure && AllEuc(text.substr(first_, last_ - first_)) ? ckEuc : code_;
  }

 private:
  CodeKind code_ = ckAscii;
  std::size_t index_ = 0;
  std::size_t first_ = 0, last_ = 0;  // the bytes of the lines that had a verdict
  bool decided_any_ = false;
  std::size_t limit_ = kFileCodeLines;
};

}  // namespace

TextLineEnd DetectLineEnd(std::string_view bytes) {
  const std::size_t at = bytes.find_first_of("\r\n");
  if (at == std::string_view::npos) return TextLineEnd::kCrLf;
  if (bytes[at] == '\n') return TextLineEnd::kLf;
  return at + 1 < bytes.size() && bytes[at + 1] == '\n' ? TextLineEnd::kCrLf : TextLineEnd::kCr;
}

std::string_view LineEndText(TextLineEnd end) {
  switch (end) {
    case TextLineEnd::kLf: return "\n";
    case TextLineEnd::kCr: return "\r";
    case TextLineEnd::kCrLf: break;
  }
  return "\r\n";
}

UnicodeForm DetectUnicode(std::string_view bytes, bool& bom) {
  bom = true;
  if (bytes.size() >= 2 && static_cast<Byte>(bytes[0]) == 0xFF && static_cast<Byte>(bytes[1]) == 0xFE)
    return UnicodeForm::kUtf16Le;
  if (bytes.size() >= 2 && static_cast<Byte>(bytes[0]) == 0xFE && static_cast<Byte>(bytes[1]) == 0xFF)
    return UnicodeForm::kUtf16Be;
  if (bytes.starts_with("\xEF\xBB\xBF")) return UnicodeForm::kUtf8;
  bom = false;
  bool beyond_ascii = false;
  // An ESC makes it JIS even when the rest is plain. The UTF-8 check stops at the first byte that cannot
  // be UTF-8, which for Japanese codes comes early; only then is the whole text looked through for one.
  if (IsUtf8Text(bytes, beyond_ascii) && beyond_ascii && FindByte(bytes, '\x1B') == std::string_view::npos)
    return UnicodeForm::kUtf8;
  return UnicodeForm::kNone;
}

namespace {

// Only an escape or a byte from 0xF0 up can make a line's verdict JIS or EUC-JP: in a text not decided
// as EUC-JP, the other lines, the Shift-JIS ones among them, are spared the byte-wise verdict.
constexpr char kVerdictEscape = '\x1B';
constexpr unsigned char kVerdictHighBytes = 0xF0;

// The code a line of a text decided as `file_code` is converted from; ckAscii when it stays as it is.
// Outside EUC-JP texts, `line` holds an escape or a byte from 0xF0 up.
CodeKind LineSourceCode(std::string_view line, CodeKind file_code) {
  if (file_code == ckEuc) return HasByteAbove7f(line) ? ckEuc : ckAscii;
  const CodeKind verdict = DetectLineCode(line);
  if (verdict == ckJis83 || verdict == ckJis78 || verdict == ckEuc) return verdict;
  // In a JIS text, a line whose escapes the verdict never reached (a control byte before them judges it
  // binary) is JIS too; outside kanji mode the conversion copies bytes as they are.
  if ((file_code == ckJis83 || file_code == ckJis78) && FindByte(line, '\x1B') != std::string_view::npos)
    return file_code;
  return ckAscii;
}

// Where a second thread takes over the rest of a large text, [from, n): just after the first LF past
// the rest's middle, so that each part holds whole lines. No split (the text's size) for a small rest or
// one without such a LF.
constexpr std::size_t kSmallestSplitText = std::size_t{4} << 20;

std::size_t SplitPoint(std::string_view text, std::size_t from) {
  const std::size_t rest = text.size() - from;
  if (rest < kSmallestSplitText || std::thread::hardware_concurrency() < 2) return text.size();
  const std::size_t lf = FindByte(text, '\n', from + rest / 2);
  return lf == std::string_view::npos ? text.size() : lf + 1;
}

// One part of a text, from `begin` on, decoded on its own and in steps as its lines come in: converted
// lines are written over the part itself, behind the line being read (Shift-JIS is never longer than the
// EUC-JP or JIS it comes from, so a large text needs no second buffer of its size). A line that would
// overtake the reading (broken bytes each become a two-byte geta mark) moves the rest of the part into a
// buffer of its own. The lines are noted on the way, so that the editing control need not split the text
// again; their places count from the part's start.
struct DecodedPart {
  std::size_t begin = 0;
  std::size_t room = 0;   // the bytes the part will hold, as far as known
  std::size_t next = 0;   // where the next line starts, from `begin`
  std::size_t write = 0;  // in place: the part's decoded bytes are [begin, begin + write)
  // The next byte that may make a line's verdict JIS or EUC-JP: found once for all the lines before it.
  std::size_t candidate = 0;
  bool moved_out = false;
  std::string out;  // moved out: the part's decoded bytes
  edit::TextLines::Index lines;

  std::size_t size() const { return moved_out ? out.size() : write; }
  std::string_view bytes(const char* data) const {
    return moved_out ? std::string_view(out) : std::string_view(data + begin, write);
  }
};

// Decodes the part's lines from where it stopped up to `end` (a place in `data`): the bytes before `end`
// are whole lines, the last of which has no line end only at the end of the text.
void DecodeLines(char* const data, CodeKind code, DecodedPart& part, std::size_t end) {
  const std::string_view text(data + part.begin, end - part.begin);
  char* const base = data + part.begin;
  std::string converted;  // one line
  if (part.lines.size() == 0) part.lines.Reserve(part.room / 32 + 1);
  const bool every_line = code == ckEuc;
  LineWalk walk(text, part.next);
  for (LineSpan line; walk.Next(line);) {
    const std::string_view original = text.substr(line.begin, line.end - line.begin);
    const std::string_view line_end = text.substr(line.end, line.next - line.end);
    if (!every_line && part.candidate < line.begin) {
      part.candidate = FindByteOrFrom(text, kVerdictEscape, kVerdictHighBytes, line.begin);
      if (part.candidate == std::string_view::npos) part.candidate = text.size();  // none before `end`
    }
    const CodeKind from = every_line || part.candidate < line.end ? LineSourceCode(original, code) : ckAscii;
    std::string_view decoded = original;
    if (from != ckAscii) {
      converted.clear();
      AppendConverted(original, from, ckSjis, converted);
      decoded = converted;
    }
    if (!part.moved_out && part.write + decoded.size() + line_end.size() > line.next) {
      part.out.reserve(std::max(part.room, text.size()) + part.room / 8);
      part.out.assign(base, part.write);
      part.moved_out = true;
    }
    part.lines.Add(part.size(), decoded.size(), edit::LineEndOf(line_end));
    if (part.moved_out) {
      part.out.append(decoded);
      part.out.append(line_end);
    } else if (part.write != line.begin || from != ckAscii) {
      std::memmove(base + part.write, decoded.data(), decoded.size());
      std::memmove(base + part.write + decoded.size(), line_end.data(), line_end.size());
      part.write += decoded.size() + line_end.size();
    } else {
      part.write = line.next;
    }
    part.next = line.next;
  }
}

// The end of the whole lines among the bytes read, [0, filled), looked for among those that came in
// after `before` (what was read the last time) and after `cut` (the end found then): after the last LF,
// or after the last CR whose next byte is in (and is no LF, else that LF would be the last).
std::size_t WholeLinesEnd(const char* data, std::size_t cut, std::size_t before, std::size_t filled) {
  const std::size_t low = std::max(cut, before > 0 ? before - 1 : 0);
  for (std::size_t i = filled; i > low; --i) {
    if (data[i - 1] == '\n' || (data[i - 1] == '\r' && i < filled)) return i;
  }
  return cut;
}

// Whether [at, filled) can still be the start of well-formed UTF-8 text; `at` moves on over the
// sequences that are whole. A sequence cut short by the end of what is read does not count against it.
bool Utf8SoFar(const Byte* s, std::size_t filled, std::size_t& at) {
  while (at < filled) {
    if (s[at] < 0x80) {
      ++at;
      continue;
    }
    const std::size_t length = Utf8Sequence(s, filled, at);
    if (length == 0) return at + 4 > filled;
    at += length;
  }
  return true;
}

}  // namespace

struct TextFileDecoder::State {
  // Where the file stands: not known yet not to be Unicode, its deciding lines being read, its lines
  // being decoded, or left for DecodeTextFile once it is all in (a Unicode file).
  enum class Stage { kUnicode, kDeciding, kDecoding, kWhole };

  char* data;
  std::size_t size;  // the bytes expected
  Stage stage = Stage::kUnicode;
  std::size_t filled = 0;    // the bytes read so far
  std::size_t utf8_at = 0;   // the bytes before it are well-formed UTF-8
  std::size_t cut = 0;       // the end of the whole lines read so far
  std::size_t deciding = 0;  // where the next deciding line starts
  CodeDecision decision;
  CodeKind code = ckAscii;
  TextLineEnd line_end = TextLineEnd::kCrLf;
  DecodedPart part;

  // The code is decided by the lines of `text`, whose bytes are still as read.
  void StartDecoding(std::string_view text) {
    code = decision.Result(text);
    line_end = DetectLineEnd(text);
    stage = Stage::kDecoding;
    part.room = size;
  }

  // The rest, once everything is in: the deciding lines still missing, then the lines not decoded yet,
  // a large rest in two parts at once (one on a second thread), the second's bytes and lines then joined
  // to the first's.
  DecodedJapanese Finish(std::string bytes) {
    data = bytes.data();  // a short text's bytes move with it
    const std::size_t n = bytes.size();
    const std::string_view text = bytes;
    if (stage != Stage::kDecoding) {
      LineWalk walk(text, deciding);
      for (LineSpan line; !decision.Complete() && walk.Next(line);) decision.Take(text, line);
      StartDecoding(text);
    }
    DecodedJapanese result;
    result.code = code;
    const std::size_t split = SplitPoint(text, part.next);
    DecodedPart& first = part;
    DecodedPart second{.begin = split, .room = n - split};
    if (split < n) {
      std::exception_ptr failed;
      std::thread helper([&] {
        try {
          DecodeLines(data, code, second, n);
        } catch (...) {
          failed = std::current_exception();
        }
      });
      try {
        DecodeLines(data, code, first, split);
      } catch (...) {
        helper.join();
        throw;
      }
      helper.join();
      if (failed) std::rethrow_exception(failed);
    } else {
      DecodeLines(data, code, first, n);
    }
    const std::size_t joined = first.size() + second.size();
    result.lines = std::move(first.lines);
    result.lines.Append(second.lines, first.size());
    // A text that ends with a line end has an empty last line.
    if (n == 0 || bytes.back() == '\n' || bytes.back() == '\r') result.lines.Add(joined, 0, edit::LineEnd::kNone);
    if (!first.moved_out && !second.moved_out) {
      if (second.write > 0 && first.write != split) std::memmove(data + first.write, data + split, second.write);
      bytes.resize(joined);
      result.sjis = std::move(bytes);
      return result;
    }
    std::string out = first.moved_out ? std::move(first.out) : std::string(first.bytes(data));
    out.append(second.bytes(data));
    result.sjis = std::move(out);
    return result;
  }
};

DecodedJapanese DecodeJapanese(std::string bytes) {
  TextFileDecoder::State state{
      .data = bytes.data(), .size = bytes.size(), .stage = TextFileDecoder::State::Stage::kDeciding};
  return state.Finish(std::move(bytes));
}

TextFileDecoder::TextFileDecoder(char* data, std::size_t size)
    : state_(std::make_unique<State>(State{.data = data, .size = size})) {}

TextFileDecoder::~TextFileDecoder() = default;

void TextFileDecoder::Advance(std::size_t filled) {
  using Stage = State::Stage;
  State& s = *state_;
  if (s.stage == Stage::kWhole || filled <= s.filled) return;
  const std::size_t before = s.filled;
  s.filled = filled;
  if (s.stage == Stage::kUnicode) {
    // A mark, or a text that is UTF-8 as far as it is read, waits for the whole file.
    if (filled < 3) return;
    const std::string_view start(s.data, 3);
    if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF") || start == "\xEF\xBB\xBF") {
      s.stage = Stage::kWhole;
      return;
    }
    if (Utf8SoFar(reinterpret_cast<const Byte*>(s.data), filled, s.utf8_at)) return;
    s.stage = Stage::kDeciding;
  }
  s.cut = WholeLinesEnd(s.data, s.cut, before, filled);
  const std::string_view text(s.data, s.cut);
  if (s.stage == Stage::kDeciding) {
    LineWalk walk(text, s.deciding);
    for (LineSpan line; !s.decision.Complete() && walk.Next(line);) {
      s.decision.Take(text, line);
      s.deciding = line.next;
    }
    if (!s.decision.Complete()) return;
    s.StartDecoding(text);
  }
  DecodeLines(s.data, s.code, s.part, s.cut);
}

LoadedText TextFileDecoder::Finish(std::string bytes) {
  State& s = *state_;
  if (s.stage == State::Stage::kUnicode || s.stage == State::Stage::kWhole) return DecodeTextFile(std::move(bytes));
  LoadedText loaded;
  DecodedJapanese japanese = s.Finish(std::move(bytes));
  loaded.encoding.line_end = s.line_end;
  loaded.sjis = std::move(japanese.sjis);
  loaded.lines = std::move(japanese.lines);
  loaded.encoding.code = japanese.code;
  return loaded;
}

namespace {

// A Unicode text, its mark (when it has one) taken off first.
LoadedText DecodeUnicode(std::string bytes, UnicodeForm form, bool bom) {
  LoadedText loaded;
  loaded.encoding.unicode = form;
  loaded.encoding.bom = bom;
  std::string utf8;
  if (form == UnicodeForm::kUtf8) {
    utf8 = bom ? bytes.substr(3) : std::move(bytes);
  } else {
    utf8 = Utf16ToUtf8(ReadUtf16(std::string_view(bytes).substr(bom ? 2 : 0), form == UnicodeForm::kUtf16Be));
  }
  loaded.encoding.line_end = DetectLineEnd(utf8);
  bool lossless = true;
  loaded.sjis = Utf8ToSjis(utf8, &lossless);
  loaded.lossless = lossless;
  return loaded;
}

}  // namespace

LoadedText DecodeTextFile(std::string bytes) {
  bool bom = false;
  const UnicodeForm unicode = DetectUnicode(bytes, bom);
  if (unicode != UnicodeForm::kNone) return DecodeUnicode(std::move(bytes), unicode, bom);
  LoadedText loaded;
  loaded.encoding.line_end = DetectLineEnd(bytes);
  DecodedJapanese japanese = DecodeJapanese(std::move(bytes));
  loaded.sjis = std::move(japanese.sjis);
  loaded.lines = std::move(japanese.lines);
  loaded.encoding.code = japanese.code;
  return loaded;
}

LoadedText DecodeTextAs(std::string bytes, SaveForm form) {
  bool bom = false;
  const UnicodeForm found = DetectUnicode(bytes, bom);
  if (form == SaveForm::kUtf8)
    return DecodeUnicode(std::move(bytes), UnicodeForm::kUtf8, found == UnicodeForm::kUtf8 && bom);
  if (form == SaveForm::kUtf16) {
    const bool marked = found == UnicodeForm::kUtf16Le || found == UnicodeForm::kUtf16Be;
    return DecodeUnicode(std::move(bytes),
                         found == UnicodeForm::kUtf16Be ? UnicodeForm::kUtf16Be : UnicodeForm::kUtf16Le, marked);
  }
  LoadedText loaded;
  loaded.encoding.line_end = DetectLineEnd(bytes);
  if (form == SaveForm::kSjis) {
    loaded.encoding.code = ckSjis;
    loaded.sjis = std::move(bytes);
    return loaded;
  }
  const CodeKind from = form == SaveForm::kEuc ? ckEuc : ckJis83;
  loaded.encoding.code = from;
  const std::string_view text = bytes;
  loaded.sjis.reserve(text.size());
  LineWalk walk(text);
  for (LineSpan line; walk.Next(line);) {
    AppendConverted(text.substr(line.begin, line.end - line.begin), from, ckSjis, loaded.sjis);
    loaded.sjis.append(text.substr(line.end, line.next - line.end));
  }
  return loaded;
}

SaveForm SaveFormFor(const FileEncoding& encoding) {
  switch (encoding.unicode) {
    case UnicodeForm::kUtf8: return SaveForm::kUtf8;
    case UnicodeForm::kUtf16Le:
    case UnicodeForm::kUtf16Be: return SaveForm::kUtf16;
    case UnicodeForm::kNone: break;
  }
  switch (encoding.code) {
    case ckJis83:
    case ckJis78: return SaveForm::kJis;
    case ckEuc: return SaveForm::kEuc;
    default: return SaveForm::kSjis;
  }
}

std::string EncodeTextFile(const LineSource& lines, const SaveOptions& options) {
  const std::string_view end = LineEndText(options.line_end);
  std::string text;
  std::string line;
  bool first = true;
  while (lines(line)) {
    if (!first) text.append(end);
    first = false;
    switch (options.form) {
      case SaveForm::kEuc: AppendSjisToEuc(line, text); break;
      case SaveForm::kJis: AppendSjisToJis(line, text); break;
      default: text.append(line); break;
    }
  }
  if (options.form == SaveForm::kUtf8) {
    std::string utf8 = options.bom ? "\xEF\xBB\xBF" : "";
    utf8 += SjisToUtf8(text);
    return utf8;
  }
  if (options.form == SaveForm::kUtf16) {
    std::string out = options.big_endian ? "\xFE\xFF" : "\xFF\xFE";
    AppendUtf16(out, Utf8ToUtf16(SjisToUtf8(text)), options.big_endian);
    return out;
  }
  return text;
}

}  // namespace karvo
