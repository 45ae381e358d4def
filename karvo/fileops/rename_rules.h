// The decisions and texts of the rename, make-folder and extension-change commands.
#pragma once

#include <string>
#include <string_view>

namespace karvo::fileops {

inline constexpr std::string_view kOppositeIsTarget = "反対ウィンドウが対象フォルダになっています。";
inline constexpr std::string_view kRenameFailed = "リネームに失敗しました。";

// Whether `folder`\`name` is the folder the opposite pane shows (ignoring case): renaming it would pull
// the folder from under that pane.
bool OppositeShowsFolder(std::string_view folder, std::string_view name, std::string_view opposite_folder);

// The name the extension change gives: body + "." + the typed extension.
std::string WithExtension(std::string_view body, std::string_view extension);

// The lines the alias recorder keeps.
std::string RenameRecord(std::string_view old_path, std::string_view new_path);  // ren "old" "new"
std::string MakeFolderRecord(std::string_view name);                             // mkdir "name"

}  // namespace karvo::fileops
