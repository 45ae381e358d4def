// File types: named sets of the editing control's view settings, chosen by file extension. The type file
// ("KARVOPAD.typ") lists the names in section "FILETYPE" ("TYPEMAX", "TYPE1"...); the first is always
// "DEFAULT". Each type's settings are stored elsewhere (the registry), under its name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/edit/editor_prop.h"

namespace karvo {

inline constexpr std::string_view kDefaultType = "DEFAULT";

// The names in a type file; the built-in names when it holds none. The first is made "DEFAULT".
std::vector<std::string> ReadTypeFile(std::string_view bytes);
std::string WriteTypeFile(const std::vector<std::string>& names);

// "DEFAULT", "DELPHI", "HTML": written when the type file is missing.
std::vector<std::string> BuiltInTypeNames();
// A built-in type's settings; DELPHI takes its reserved words (one a line) from `delphi_words`.
edit::TEditorProp BuiltInTypeSettings(std::string_view name, std::string_view delphi_words);

// The type a file opens with: DEFAULT (0), then every other type whose extensions hold the file's, in
// order, so that the last match wins.
std::size_t ChooseType(const std::vector<edit::TEditorProp>& types, std::string_view file_name);

}  // namespace karvo
