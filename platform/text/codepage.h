// Shift-JIS (code page 932), the code page of the stored formats. Each build links its own
// implementation: the system's code page tables on Windows, iconv in the native test build.
#pragma once

#include <string>
#include <string_view>

namespace karvo {

// Characters that Shift-JIS cannot express become '?'; `lossless` (when given) tells whether any did.
std::string Utf8ToSjis(std::string_view utf8, bool* lossless = nullptr);

// Bytes that are not valid Shift-JIS become U+FFFD (or the system's own replacement).
std::string SjisToUtf8(std::string_view sjis);

}  // namespace karvo
