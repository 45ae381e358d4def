// The rules of choosing entries and shaping a listing: the compare mark between the two panes, the
// filter history, the sort dialog's choices and remembered directions, the junk masks of the file
// search and the name patterns it matches.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/panes/file_info.h"
#include "karvo/panes/kvflist.h"

namespace karvo::selection {

// "ウィンドウ比較マーク": which entries of `active` take a mark. An entry (not "..") is marked when no
// entry of `other` has exactly its name (letter case counts), or when every such entry is older. Marks
// already set stay set; folders take part like files.
std::vector<bool> CompareMarks(const std::vector<FileInfo>& active, const std::vector<FileInfo>& other);

// The filter history: a mask that shows every file ("*.*") is never stored; a slot holding the same
// text leaves its place, and the mask takes the first slot; the history keeps its length.
bool ShowsEveryFile(std::string_view mask);
void RememberFilter(std::vector<std::string>& history, std::string_view mask);

// The sort dialog's choices in order: none, name, extension, size, date.
int SortChoiceOf(FSortFlag key);
FSortFlag SortKeyOfChoice(int choice);

// The junk masks: stored as the masks joined, each followed by ",".
inline constexpr std::string_view kDefaultJunkMasks =
    "*.GID,*.OLD,*.001,*.002,*.003,*.000,*.SHS,*.TMP,*.TEMP,*.FFA,*.FFL,*.FFO,*.FFX,*.CHK,*.~*,*.$*,*.BAK,*.PRV,"
    "*.WBK,*.XLK,";
// The check boxes of the find dialog, in their order.
inline constexpr std::array<std::string_view, 19> kJunkBoxes = {
    "*.GID", "*.OLD", "*.002", "*.003", "*.001", "*.000", "*.SHS", "*.TMP", "*.FFA", "*.FFL",
    "*.FFO", "*.FFX", "*.CHK", "*.~*",  "*.$*",  "*.BAK", "*.PRV", "*.WBK", "*.XLK",
};
std::vector<std::string> ParseJunkMasks(std::string_view stored);
std::string JoinJunkMasks(const std::vector<std::string>& masks);
// A box checked adds its caption; unchecked removes the first equal entry.
void SetJunkMask(std::vector<std::string>& masks, std::string_view mask, bool checked);

// A name pattern with "*" and "?" as the system's folder search reads it: letter case ignored, "?" one
// character (not one byte), and a pattern ending in ".*" also matching names without a dot.
class NamePattern {
 public:
  explicit NamePattern(std::string_view pattern);
  bool Matches(std::string_view name) const;

 private:
  std::u32string pattern_;
  std::u32string without_dot_star_;  // "name.*" less ".*", empty when the pattern does not end so
  mutable std::u32string name_;      // the folded name, kept to spare an allocation per name
};
bool MatchesPattern(std::string_view name, std::string_view pattern);
// Junk mode: a name is junk for `mask` when it matches it and either the mask ends with "*" or "*" and
// the name's extension equal the mask ignoring case (so "*.BAK" takes x.bak but not z.bak1).
bool IsJunk(std::string_view name, std::string_view mask);

}  // namespace karvo::selection
