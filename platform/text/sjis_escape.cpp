// Shift-JIS with escapes for the characters it lacks (see sjis_escape.h).
#include "platform/text/sjis_escape.h"

#include <cstdio>

#include "platform/text/codepage.h"
#include "platform/text/utf.h"

namespace karvo {

std::string Utf8ToSjisEscaped(std::string_view utf8) {
  bool lossless = true;
  std::string whole = Utf8ToSjis(utf8, &lossless);
  // When the whole text converts, that one conversion is the answer. Otherwise each character is
  // converted on its own, so only the characters without a Shift-JIS form become escapes.
  if (lossless) return whole;
  std::string out;
  out.reserve(whole.size() + 16);
  size_t pos = 0;
  while (pos < utf8.size()) {
    const size_t start = pos;
    const char32_t code_point = DecodeUtf8(utf8, pos);
    const std::string_view character = utf8.substr(start, pos - start);
    bool kept = true;
    const std::string converted = Utf8ToSjis(character, &kept);
    if (kept) {
      out += converted;
    } else {
      char escape[16];
      // The code point in uppercase hex: U+1F600 gives "&#x1F600;". Code points are at most
      // 0x10FFFF (six digits), so the text fits the 16 bytes.
      std::snprintf(escape, sizeof escape, "&#x%X;", static_cast<unsigned>(code_point));
      out += escape;
    }
  }
  return out;
}

}  // namespace karvo
