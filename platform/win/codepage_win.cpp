// Shift-JIS conversion through the system's code page 932 tables.
#include <windows.h>

#include "platform/text/codepage.h"
#include "platform/win/wide.h"

namespace karvo {

constexpr UINT kShiftJis = 932;

std::string Utf8ToSjis(std::string_view utf8, bool* lossless) {
  const std::wstring wide = win::Wide(utf8);
  if (lossless) *lossless = true;
  // An empty input returns early, since WideCharToMultiByte fails on a length of zero.
  if (wide.empty()) return {};
  BOOL used_default = FALSE;
  // The first call, without a buffer, gives the size in bytes and the second writes the text.
  // WC_NO_BEST_FIT_CHARS keeps characters without an exact form from becoming look-alikes: they
  // take "?" and set used_default, which clears `lossless`.
  const int size = WideCharToMultiByte(kShiftJis, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, "?", &used_default);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(kShiftJis, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), out.data(), size,
                      "?", &used_default);
  if (lossless) *lossless = !used_default;
  return out;
}

std::string SjisToUtf8(std::string_view sjis) {
  if (sjis.empty()) return {};
  // The same two calls, one for the size and one to write, for the other direction.
  const int size = MultiByteToWideChar(kShiftJis, 0, sjis.data(), static_cast<int>(sjis.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(kShiftJis, 0, sjis.data(), static_cast<int>(sjis.size()), wide.data(), size);
  return win::Utf8(wide);
}

}  // namespace karvo
