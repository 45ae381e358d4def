// Rename, make-folder and extension-change rules (see rename_rules.h).
#include "karvo/fileops/rename_rules.h"

#include "platform/text/ascii_case.h"
#include "platform/text/paths.h"

namespace karvo::fileops {

// Holds the rename, make-folder and extension-change rules. The opposite-pane check compares
// folder plus name against the opposite folder. Both sides get exactly one trailing backslash and
// are compared ignoring ASCII case. The rest build the joined extension name and the quoted ren
// and mkdir lines the alias recorder keeps.
bool OppositeShowsFolder(std::string_view folder, std::string_view name, std::string_view opposite_folder) {
  return EqualsIgnoringAsciiCase(JoinPath(folder, name) + "\\", StripTailYen(opposite_folder) + "\\");
}

std::string WithExtension(std::string_view body, std::string_view extension) {
  return std::string(body) + "." + std::string(extension);
}

std::string RenameRecord(std::string_view old_path, std::string_view new_path) {
  return "ren " + Quoted(old_path) + " " + Quoted(new_path);
}

std::string MakeFolderRecord(std::string_view name) { return "mkdir " + Quoted(name); }

}  // namespace karvo::fileops
