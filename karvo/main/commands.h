// The command table: every bindable command of the file view by its name, its group in the key dialog,
// whether a main-menu item carries its name, and whether it needs entries in the active pane. The one
// place every other area looks a command up; the handlers are registered by name in CommandRouter.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace karvo {

// The ten groups of the key dialog, numbered as shown there (1 to 10).
enum class CommandGroup : int {
  kFileOperations = 1,
  kMarks = 2,
  kCursor = 3,
  kSort = 4,
  kFoldersDrives = 5,
  kWindow = 6,
  kArchivesDisks = 7,
  kAliases = 8,  // not fixed commands: the names of the registered aliases
  kFilters = 9,
  kOther = 10,
};
inline constexpr int kCommandGroupCount = 10;

struct CommandInfo {
  int number;  // position in the table, 0 to 96
  std::string_view name;
  CommandGroup group;
  bool has_menu;       // a main-menu item has this caption (before its first "(")
  bool needs_entries;  // the key handler runs it only when the active pane has entries
};

inline constexpr int kCommandCount = 97;

// The numbers of the commands that the key handling itself refers to.
namespace command {
inline constexpr int kNone = 0;
inline constexpr int kMark = 26;
inline constexpr int kParentFolder = 36;
inline constexpr int kNextDrive = 49;
inline constexpr int kPreviousDrive = 50;
inline constexpr int kCommandLine = 11;
inline constexpr int kCommandLineEmpty = 12;
inline constexpr int kLeaveLauncher = 82;
inline constexpr int kCursorRight = 84;
inline constexpr int kCursorLeft = 85;
inline constexpr int kCursorUp = 86;
inline constexpr int kCursorDown = 87;
inline constexpr int kCursorTop = 88;
inline constexpr int kCursorBottom = 89;
inline constexpr int kCursorFastUp = 90;
inline constexpr int kCursorFastDown = 91;
inline constexpr int kPageDown = 92;
inline constexpr int kPageUp = 93;
inline constexpr int kCallUp = 94;
inline constexpr int kEnterKey = 95;
}  // namespace command

std::span<const CommandInfo> CommandTable();
const CommandInfo& Command(int number);
std::string_view CommandName(int number);
// The command of that name (exact match), or null.
const CommandInfo* FindCommand(std::string_view name);
// The commands of one group in table order; empty for the alias group.
std::vector<const CommandInfo*> CommandsOfGroup(CommandGroup group);
std::string_view CommandGroupName(CommandGroup group);

// A menu caption cut at its first "(" ("ファイルのコピー(&C)" gives "ファイルのコピー").
std::string_view MenuCaptionCommand(std::string_view caption);

}  // namespace karvo
