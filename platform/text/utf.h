// UTF-8 <-> UTF-16 conversion for the boundary between the programs' UTF-8 text and Win32's UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace karvo {

// Lone surrogates (legal in Windows file names) travel through UTF-8 as their three-byte form, so every
// name that Windows gives us converts back to the same UTF-16. Malformed UTF-8 becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Decodes one code point at `pos` and advances it; malformed input yields U+FFFD and advances one byte.
char32_t DecodeUtf8(std::string_view utf8, size_t& pos);
void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace karvo
