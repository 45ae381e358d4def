// UTF-8 <-> UTF-16 at the Win32 boundary (see wide.h).
#include "platform/win/wide.h"

#include "platform/text/utf.h"

namespace karvo::win {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16 units");

// Each UTF-16 unit is copied into a wchar_t as it is, which the static_assert allows.
std::wstring Wide(std::string_view utf8) {
  const std::u16string u16 = Utf8ToUtf16(utf8);
  return std::wstring(u16.begin(), u16.end());
}

std::string Utf8(std::wstring_view utf16) {
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(utf16.data()), utf16.size()));
}

std::wstring WidePath(std::string_view utf8_path) {
  std::wstring path = Wide(utf8_path);
  constexpr size_t kShortLimit = 248;  // CreateDirectoryW's limit is the strictest
  // Paths under 248 units or already prefixed are returned unchanged.
  if (path.size() < kShortLimit || path.starts_with(L"\\\\?\\")) return path;
  // "C:\dir\..." becomes "\\?\C:\dir\..."; relative paths fall through unchanged.
  if (path.size() > 2 && path[1] == L':' && path[2] == L'\\') return L"\\\\?\\" + path;
  // "\\server\share\..." becomes "\\?\UNC\server\share\...".
  if (path.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + path.substr(2);
  return path;
}

}  // namespace karvo::win
