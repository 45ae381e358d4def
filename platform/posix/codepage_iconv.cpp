// Shift-JIS conversion for the native test build, through iconv's CP932 tables.
#include <iconv.h>

#include <cerrno>

#include "platform/text/codepage.h"
#include "platform/text/utf.h"

namespace karvo {
namespace {

// Converts as much as possible; on an unconvertible or invalid sequence calls `on_bad` with the input
// position, which returns how many input bytes to skip and appends its replacement.
template <typename OnBad>
std::string Convert(const char* to, const char* from, std::string_view in, OnBad on_bad) {
  iconv_t cd = iconv_open(to, from);
  std::string out;
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  out.reserve(in.size() * 3 / 2 + 8);
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char buffer[4096];
  while (src_left > 0) {
    char* dst = buffer;
    size_t dst_left = sizeof buffer;
    const size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      const size_t skip = on_bad(out, static_cast<size_t>(src - in.data()));
      src += skip;
      src_left -= skip;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string Utf8ToSjis(std::string_view utf8, bool* lossless) {
  bool clean = true;
  std::string out = Convert("CP932", "UTF-8", utf8, [&](std::string& o, size_t at) {
    size_t next = at;
    DecodeUtf8(utf8, next);
    o += '?';
    clean = false;
    return next - at;
  });
  if (lossless) *lossless = clean;
  return out;
}

std::string SjisToUtf8(std::string_view sjis) {
  return Convert("UTF-8", "CP932", sjis, [&](std::string& o, size_t) {
    AppendUtf8(o, 0xFFFD);
    return size_t{1};
  });
}

}  // namespace karvo
