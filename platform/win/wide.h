// The one place where the programs' UTF-8 text becomes UTF-16 for a Win32 call, and back.
#pragma once

#include <string>
#include <string_view>

namespace karvo::win {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);

// A path for the file functions: absolute paths too long for MAX_PATH get the "\\?\" prefix
// ("\\?\UNC\" for network paths), so paths of any length work.
std::wstring WidePath(std::string_view utf8_path);

}  // namespace karvo::win
