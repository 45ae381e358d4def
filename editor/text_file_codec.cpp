// Text files as the text face loads and saves them (see text_file_codec.h).
#include "editor/text_file_codec.h"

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

// The code a file is decided as, from the verdicts of its deciding lines: the first kFileCodeLines lines,
// or, when they hold no 8-bit text, the kFileCodeLines lines from the first one that does.
CodeKind DecideCode(std::string_view text) {
  CodeKind code = ckAscii;
  std::size_t index = 0;
  std::size_t first = 0, last = 0;  // the bytes of the lines that had a verdict
  bool decided_any = false;
  std::size_t limit = kFileCodeLines;
  LineWalk walk(text);
  for (LineSpan line; index < limit && walk.Next(line);) {
    const CodeKind verdict = DetectLineCode(text.substr(line.begin, line.end - line.begin));
    code = NextFileCode(code, verdict);
    if (verdict != ckAscii) {
      if (!decided_any) {
        first = line.begin;
        if (index >= static_cast<std::size_t>(kFileCodeLines)) limit = index + kFileCodeLines;
      }
      decided_any = true;
      last = line.end;
    } else if (!decided_any && index + 1 == limit) {
      ++limit;  // nothing decided yet: the window moves on
    }
    ++index;
  }
  if (code == ckUnsure && AllEuc(text.substr(first, last - first))) code = ckEuc;
  return code;
}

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

// Where a second thread takes over a large text: just after the first LF past its middle, so that
// each part holds whole lines. No split (the text's size) for a small text or one without such a LF.
constexpr std::size_t kSmallestSplitText = std::size_t{4} << 20;

std::size_t SplitPoint(std::string_view text) {
  if (text.size() < kSmallestSplitText || std::thread::hardware_concurrency() < 2) return text.size();
  const std::size_t lf = FindByte(text, '\n', text.size() / 2);
  return lf == std::string_view::npos ? text.size() : lf + 1;
}

// One part of a text, [begin, end), decoded on its own: converted lines are written over the part
// itself, behind the line being read (Shift-JIS is never longer than the EUC-JP or JIS it comes from,
// so a large text needs no second buffer of its size). A line that would overtake the reading (broken
// bytes each become a two-byte geta mark) moves the rest of the part into a buffer of its own. The
// lines are noted on the way, so that the editing control need not split the text again; their places
// count from the part's start.
struct DecodedPart {
  std::size_t begin = 0, end = 0;
  std::size_t write = 0;  // in place: the part's decoded bytes are [begin, begin + write)
  bool moved_out = false;
  std::string out;  // moved out: the part's decoded bytes
  edit::TextLines::Index lines;

  std::size_t size() const { return moved_out ? out.size() : write; }
  std::string_view bytes(const char* data) const {
    return moved_out ? std::string_view(out) : std::string_view(data + begin, write);
  }
};

void DecodePart(char* const data, CodeKind code, DecodedPart& part, std::size_t reserve_lines) {
  const std::string_view text(data + part.begin, part.end - part.begin);
  char* const base = data + part.begin;
  std::string converted;  // one line
  part.lines.Reserve(reserve_lines);
  // The next byte that may make a line's verdict JIS or EUC-JP: found once for all the lines before it.
  std::size_t candidate = 0;
  const bool every_line = code == ckEuc;
  LineWalk walk(text);
  for (LineSpan line; walk.Next(line);) {
    const std::string_view original = text.substr(line.begin, line.end - line.begin);
    const std::string_view line_end = text.substr(line.end, line.next - line.end);
    if (!every_line && candidate < line.begin)
      candidate = FindByteOrFrom(text, kVerdictEscape, kVerdictHighBytes, line.begin);
    const CodeKind from = every_line || candidate < line.end ? LineSourceCode(original, code) : ckAscii;
    std::string_view decoded = original;
    if (from != ckAscii) {
      converted.clear();
      AppendConverted(original, from, ckSjis, converted);
      decoded = converted;
    }
    if (!part.moved_out && part.write + decoded.size() + line_end.size() > line.next) {
      part.out.reserve(text.size() + text.size() / 8);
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
  }
}

}  // namespace

// A large text is decoded in two parts at once, one on a second thread: each holds whole lines, and the
// second's bytes and lines are then joined to the first's.
DecodedJapanese DecodeJapanese(std::string bytes) {
  DecodedJapanese result;
  result.code = DecideCode(bytes);
  const std::size_t n = bytes.size();
  char* const data = bytes.data();
  const std::size_t split = SplitPoint(bytes);
  DecodedPart first{.begin = 0, .end = split}, second{.begin = split, .end = n};
  if (split < n) {
    std::exception_ptr failed;
    std::thread helper([&] {
      try {
        DecodePart(data, result.code, second, (n - split) / 32 + 1);
      } catch (...) {
        failed = std::current_exception();
      }
    });
    try {
      DecodePart(data, result.code, first, n / 32 + 1);
    } catch (...) {
      helper.join();
      throw;
    }
    helper.join();
    if (failed) std::rethrow_exception(failed);
  } else {
    DecodePart(data, result.code, first, n / 32 + 1);
  }
  const std::size_t joined = first.size() + second.size();
  result.lines = std::move(first.lines);
  result.lines.Append(second.lines, first.size());
  // A text that ends with a line end has an empty last line.
  if (bytes.empty() || bytes.back() == '\n' || bytes.back() == '\r') result.lines.Add(joined, 0, edit::LineEnd::kNone);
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
