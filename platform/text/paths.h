// Path text helpers shared by every subsystem.
#pragma once

#include <string>
#include <string_view>

namespace karvo {

// True for the first byte of a Shift-JIS double-byte character.
constexpr bool IsSjisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Removes one trailing backslash from a UTF-8 path (in UTF-8 a backslash byte is always a backslash).
std::string StripTailYen(std::string_view path);

// The same for Shift-JIS text: a final 0x5C that is the trail byte of a double-byte character
// (as in "表\") is part of that character and stays.
std::string StripTailYenSjis(std::string_view sjis_path);

// StripTailYen(folder) + "\" + name: the one way paths are built.
std::string JoinPath(std::string_view folder, std::string_view name);

// Whether `path` is `folder` itself or lies below it, ignoring ASCII case (a trailing backslash on
// either does not matter).
bool PathInFolder(std::string_view path, std::string_view folder);

// The text in double quotes, as a command line takes a path with blanks.
std::string Quoted(std::string_view text);

// The folder part of a path ("C:\A\b.txt" -> "C:\A"; "C:\b" -> "C:\"), and the last part ("b.txt").
std::string ParentPath(std::string_view path);
std::string FileNamePart(std::string_view path);

// The path with its extension (from the last '.' of the last part) replaced by `extension`, which
// includes its dot when it has one (".ini") or not ("ini").
std::string ReplaceExtension(std::string_view path, std::string_view extension);

}  // namespace karvo
