// File types (see file_types.h).
#include "editor/file_types.h"

#include "platform/settings/ini_document.h"
#include "platform/text/codepage.h"

namespace karvo {
namespace {

constexpr std::string_view kSection = "FILETYPE";

}  // namespace

// The index of each name is its type index, and index 0 is what ChooseType falls back to.
std::vector<std::string> BuiltInTypeNames() { return {"DEFAULT", "DELPHI", "HTML"}; }

// A missing or non-numeric TYPEMAX counts as 3. A count below 1, or no FILETYPE section, gives the
// built-in names. At most 1000 names are read, and a missing TYPEn becomes kDefaultType. With
// TYPEMAX=2 and no TYPE2, the result is two kDefaultType names.
std::vector<std::string> ReadTypeFile(std::string_view bytes) {
  const IniDocument ini = IniDocument::Parse(bytes);
  const std::optional<std::string> max = ini.Get(kSection, "TYPEMAX");
  int count = 3;
  if (max) {
    try {
      count = std::stoi(*max);
    } catch (...) {
      count = 3;
    }
  }
  if (count < 1 || !ini.HasSection(kSection)) return BuiltInTypeNames();
  std::vector<std::string> names;
  for (int i = 1; i <= count && i <= 1000; ++i) {
    names.push_back(ini.Get(kSection, "TYPE" + std::to_string(i)).value_or(std::string(kDefaultType)));
  }
  // Whatever the file says, index 0 is always the default type.
  names.front() = kDefaultType;
  return names;
}

// Numbers the names from TYPE1 with TYPEMAX as the count, the same layout ReadTypeFile reads.
std::string WriteTypeFile(const std::vector<std::string>& names) {
  IniDocument ini;
  ini.Set(kSection, "TYPEMAX", std::to_string(names.size()));
  for (std::size_t i = 0; i < names.size(); ++i) ini.Set(kSection, "TYPE" + std::to_string(i + 1), names[i]);
  return ini.Serialize();
}

// Any other name gets a default-constructed prop. The Delphi words come one per line and split at
// CR or LF, with empty pieces skipped. "begin\r\nend" yields "begin" and "end" and no empty word
// between them.
edit::TEditorProp BuiltInTypeSettings(std::string_view name, std::string_view delphi_words) {
  edit::TEditorProp prop;
  if (name == "DELPHI") {
    prop.extensions = {".DPR", ".PAS", ".INC"};
    prop.brackets = {{"(*", "*)", edit::kNavy}, {"{", "}", edit::kNavy}};
    const std::string words = SjisToUtf8(delphi_words);
    std::size_t at = 0;
    while (at < words.size()) {
      std::size_t end = words.find_first_of("\r\n", at);
      if (end == std::string::npos) end = words.size();
      if (end > at) prop.reserved_words.push_back(words.substr(at, end - at));
      at = end + 1;
    }
    prop.quotation = "'";
  } else if (name == "HTML") {
    prop.extensions = {".HTML", ".HTM"};
    prop.brackets = {{"<", ">", edit::kBlue}, {"<!", ">", edit::kRed}};
  }
  return prop;
}

// The path is stripped first, so a dot in a folder name is ignored: "a.b\c" has no extension and
// gives 0. The extension keeps its dot. The loop starts at 1 and the last match wins, so index 0
// is only the fallback.
std::size_t ChooseType(const std::vector<edit::TEditorProp>& types, std::string_view file_name) {
  const std::size_t slash = file_name.find_last_of("\\/");
  if (slash != std::string_view::npos) file_name.remove_prefix(slash + 1);
  const std::size_t dot = file_name.find_last_of('.');
  if (dot == std::string_view::npos) return 0;
  const std::string_view extension = file_name.substr(dot);
  std::size_t chosen = 0;
  for (std::size_t i = 1; i < types.size(); ++i) {
    if (!types[i].extensions.empty() && types[i].AnswersFor(extension)) chosen = i;
  }
  return chosen;
}

// There is one prop per name. With no store they all stay default-constructed.
std::vector<edit::TEditorProp> ReadTypeSettings(ValueStore* store, const std::vector<std::string>& names) {
  std::vector<edit::TEditorProp> settings(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    if (store) settings[i].Load(*store, names[i], "property");
  }
  return settings;
}

// When the type file can be read, the names come from it and their settings from the store.
// Otherwise the built-in settings are saved to the store and the type file is written, so the next
// load takes the first path. A missing Delphi word file means no reserved words.
TypeList LoadTypeList(FileSystem& files, ValueStore* store, const std::string& type_file,
                      const std::string& delphi_file) {
  TypeList list;
  const std::optional<std::string> bytes = files.ReadFile(type_file);
  if (bytes) {
    list.names = ReadTypeFile(*bytes);
    list.settings = ReadTypeSettings(store, list.names);
    return list;
  }
  list.names = BuiltInTypeNames();
  const std::string delphi_words = files.ReadFile(delphi_file).value_or("");
  for (const std::string& name : list.names) {
    list.settings.push_back(BuiltInTypeSettings(name, delphi_words));
    if (store) list.settings.back().Save(*store, name, "property");
  }
  files.WriteFileAtomic(type_file, WriteTypeFile(list.names));
  return list;
}

}  // namespace karvo
