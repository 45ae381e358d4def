// File types: named sets of the editing control's view settings, chosen by file extension. The type file
// ("KARVOPAD.typ") lists the names in section "FILETYPE" ("TYPEMAX", "TYPE1"...); the first is always
// "DEFAULT". Each type's settings are stored elsewhere (the registry), under its name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/edit/editor_prop.h"
#include "platform/file_system.h"
#include "platform/settings/value_store.h"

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

// The type list of an editor: the names of the type file and each type's settings from the store (a type
// without stored settings keeps the control's own). A missing type file is written with the built-in
// types, and their settings into the store; DELPHI's words come from `delphi_file`.
struct TypeList {
  std::vector<std::string> names;
  std::vector<edit::TEditorProp> settings;
};
TypeList LoadTypeList(FileSystem& files, ValueStore* store, const std::string& type_file,
                      const std::string& delphi_file);
std::vector<edit::TEditorProp> ReadTypeSettings(ValueStore* store, const std::vector<std::string>& names);

}  // namespace karvo
