// The stored forms of the aliases without windows or files: an alias file (its kind line and commands),
// the launcher list "lanch.dat" with its groups and tabs, the alias names a file may carry, the aliases
// made by a drop or by the registration dialog's buttons, and the recorder's start lines and compaction.
// Bytes on disk are Shift-JIS with CR LF line ends; everything here works on UTF-8 text.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvo::alias {

// --- Alias files ---

// The kinds of the drop-down "種類", by index. The kind only chooses the launcher's picture; a program
// alias (kind 9) shows the icon of the program on its second line.
inline constexpr std::array<std::string_view, 10> kAliasKinds = {
    "マクロ実行", "ジャンプ",       "バックアップ", "編集",   "コピー",
    "圧縮",       "インターネット", "－－－",       "－－－", "EXEアイコン取得",
};
inline constexpr int kMacroKind = 0;
inline constexpr int kJumpKind = 1;
inline constexpr int kProgramKind = 9;
// The kind character of a launcher line whose alias has no kind (or no file).
inline constexpr char kNoKind = 'A';

// The lines of a stored text: split at LF, a CR before it removed; a last line without an end counts.
std::vector<std::string> SplitFileLines(std::string_view bytes);
// Shift-JIS as the alias files hold it: single bytes or a lead byte with its trail byte, and no control
// characters other than tab and the line ends.
bool ValidSjisText(std::string_view bytes);

struct AliasFile {
  std::string kind_line;              // line 1 as written
  std::vector<std::string> commands;  // lines 2 and on (an empty last line of the file is no command)
  std::string problem;                // why the bytes were not taken (broken bytes, too long); empty when read
};
// A missing file reads as empty: no kind, no commands.
AliasFile ParseAliasFile(std::string_view bytes);
// The file's bytes: the kind index (none when negative) and every line holding a non-blank character.
std::string AliasFileBytes(int kind, const std::vector<std::string>& lines);
// The kind the editing dialog shows: a digit gives its index, four or more characters give the macro
// kind, anything else none (-1).
int EditingKind(std::string_view kind_line);
// The launcher's kind character for an alias file's first line: the line when it is one character,
// else "A" (a longer first line would spill into the launcher line and corrupt its name).
char LauncherKindOf(const std::optional<std::string>& kind_line);
// The program of a program alias: its first command without one pair of surrounding quotes.
std::string ProgramOfAlias(const AliasFile& file);

// A name the alias folder can hold as name + ".als": not empty, no character a file name refuses, not
// "." or "..", no reserved device name, and expressible in Shift-JIS (the launcher and key files store it).
bool ValidAliasName(std::string_view name);

// --- The launcher list ---

// One line of "lanch.dat": the name and one kind character.
std::string LauncherName(std::string_view line);
char LauncherKind(std::string_view line);
std::string LauncherLine(std::string_view name, char kind);

struct LauncherFile {
  std::vector<std::string> lines;
  std::string problem;  // set when the bytes were not taken (broken bytes, a line too long)
};
LauncherFile ParseLauncherFile(std::string_view bytes);
std::string LauncherFileBytes(const std::vector<std::string>& lines);

// Whether an alias file of that name exists; a launcher line whose alias does not exist is a group header.
using AliasExists = std::function<bool(const std::string& name)>;

inline constexpr std::string_view kRootTab = "ルート";

// The tabs: "ルート" first when the first line names an alias, then one per group header.
std::vector<std::string> LauncherTabs(const std::vector<std::string>& lines, const AliasExists& exists);

struct LauncherItem {
  std::string name;
  char kind = kNoKind;  // the line's kind character
  // The picture: -1 none ("A", "***"), 0 to 8 the kind's picture, kProgramKind the program's icon.
  int image = -1;
};
// The aliases of the tab's group: from the start ("ルート") or after the header named as the tab, up to
// the next header.
std::vector<LauncherItem> LauncherGroup(const std::vector<std::string>& lines, std::string_view tab,
                                        const AliasExists& exists);

// A dropped entry's line goes right after the header of the selected tab (at the top for "ルート" or
// when there are no tabs).
void InsertIntoGroup(std::vector<std::string>& lines, std::string_view tab, std::string line);
// Removes the first line naming `name`; false when none does.
bool RemoveFirstEntry(std::vector<std::string>& lines, std::string_view name);
// Every line naming `old_name` takes `new_name`, keeping its kind.
void RenameEntries(std::vector<std::string>& lines, std::string_view old_name, std::string_view new_name);

// --- Registration ---

struct NewAlias {
  int kind = kMacroKind;
  std::string command;
};
// The alias a dropped folder (kind 1, cd "<path>") or file (kind 9, "<path>") makes.
NewAlias DroppedAlias(std::string_view path, bool folder);

struct MarkedEntry {
  std::string name;
  bool folder = false;
};
// The registration dialog's first content for the cursor entry: the quoted path and one blank; for ".."
// the quoted folder and one blank.
std::string CursorEntryContent(std::string_view folder, std::string_view cursor_name);
// The choices of the dialog's list: the active and the other folder, then each marked entry (a folder as
// its name followed by "\*.*").
std::vector<std::string> RegistrationChoices(std::string_view active_folder, std::string_view other_folder,
                                             const std::vector<MarkedEntry>& marked);
// "ファイルコピー": one copy line per marked entry into the other folder.
std::vector<std::string> CopyLines(std::string_view active_folder, std::string_view other_folder,
                                   const std::vector<MarkedEntry>& marked);
// "マークファイル一覧": the marked choices, each in double quotes, a trailing "\*.*" removed.
std::vector<std::string> MarkedLines(const std::vector<MarkedEntry>& marked);

// --- Recording ---

// What a recording starts with: the folders saved, then both panes set, the active one last.
std::vector<std::string> RecordingStartLines(std::string_view left_folder, std::string_view right_folder,
                                             bool right_active);
inline constexpr std::string_view kRecordingEnd = "RestoreFolda all";
// From the second line on, of two neighbouring "cd" lines the first goes: a run keeps its last one.
std::vector<std::string> CompactRecording(std::vector<std::string> lines);

}  // namespace karvo::alias
