// Text files as the text face loads and saves them (see text_file_codec.h).
#include "editor/text_file_codec.h"

#include <cstring>

#include "platform/text/codepage.h"
#include "platform/text/utf.h"

namespace karvo {
namespace {

using Byte = unsigned char;

// One line of a text: [begin, end) without its break, `next` where the following line starts.
struct LineSpan {
  std::size_t begin = 0, end = 0, next = 0;
};

// The line starting at `at`: ends at CR, LF or CR LF, or at the end of the text.
LineSpan LineAt(std::string_view text, std::size_t at) {
  const char* data = text.data();
  const std::size_t n = text.size();
  const char* s = data + at;
  const std::size_t rest = n - at;
  const void* lf = std::memchr(s, '\n', rest);
  const std::size_t lf_at = lf ? static_cast<const char*>(lf) - data : n;
  // A CR before the LF (or anywhere, in a text without LF) ends the line earlier.
  const void* cr = std::memchr(s, '\r', lf_at - at);
  if (cr) {
    const std::size_t cr_at = static_cast<const char*>(cr) - data;
    return {at, cr_at, cr_at + 1 < n && data[cr_at + 1] == '\n' ? cr_at + 2 : cr_at + 1};
  }
  return {at, lf_at, lf_at < n ? lf_at + 1 : n};
}

bool HasHighByte(std::string_view line) {
  for (const char c : line)
    if (static_cast<Byte>(c) >= 0x80) return true;
  return false;
}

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
  std::size_t at = 0, index = 0;
  std::size_t first = 0, last = 0;  // the bytes of the lines that had a verdict
  bool decided_any = false;
  std::size_t limit = kFileCodeLines;
  while (at < text.size() && index < limit) {
    const LineSpan line = LineAt(text, at);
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
    at = line.next;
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
  // An ESC makes it JIS even when the rest is plain.
  if (bytes.find('\x1B') == std::string_view::npos && IsUtf8Text(bytes, beyond_ascii) && beyond_ascii)
    return UnicodeForm::kUtf8;
  return UnicodeForm::kNone;
}

DecodedJapanese DecodeJapanese(std::string bytes) {
  DecodedJapanese result;
  const std::string_view text = bytes;
  result.code = DecideCode(text);

  // Lines are converted into `out` only from the first line that changes; a text whose lines all stay
  // as they are is handed over as it came.
  std::string out;
  bool copying = false;
  std::size_t at = 0;
  while (at < text.size()) {
    const LineSpan line = LineAt(text, at);
    const std::string_view bytes_of_line = text.substr(line.begin, line.end - line.begin);
    CodeKind from = ckAscii;
    if (result.code == ckEuc) {
      if (HasHighByte(bytes_of_line)) from = ckEuc;
    } else {
      const CodeKind verdict = DetectLineCode(bytes_of_line);
      if (verdict == ckJis83 || verdict == ckJis78 || verdict == ckEuc) {
        from = verdict;
      } else if ((result.code == ckJis83 || result.code == ckJis78) &&
                 bytes_of_line.find('\x1B') != std::string_view::npos) {
        // In a JIS text, a line whose escapes the verdict never reached (a control byte before them
        // judges it binary) is JIS too; outside kanji mode the conversion copies bytes as they are.
        from = result.code;
      }
    }
    if (from != ckAscii && !copying) {
      out.reserve(text.size() + text.size() / 8);
      out.assign(text.substr(0, line.begin));
      copying = true;
    }
    if (copying) {
      if (from != ckAscii) {
        AppendConverted(bytes_of_line, from, ckSjis, out);
      } else {
        out.append(bytes_of_line);
      }
      out.append(text.substr(line.end, line.next - line.end));
    }
    at = line.next;
  }
  result.sjis = copying ? std::move(out) : std::move(bytes);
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
  for (std::size_t at = 0; at < text.size();) {
    const LineSpan line = LineAt(text, at);
    AppendConverted(text.substr(line.begin, line.end - line.begin), from, ckSjis, loaded.sjis);
    loaded.sjis.append(text.substr(line.end, line.next - line.end));
    at = line.next;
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
