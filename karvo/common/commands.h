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

// The commands by their number in the table; handlers are registered against these.
namespace command {
inline constexpr int kNone = 0;
inline constexpr int kCopy = 1;
inline constexpr int kMove = 2;
inline constexpr int kRecycle = 3;
inline constexpr int kDelete = 4;
inline constexpr int kRefresh = 5;
inline constexpr int kDropToOtherApp = 6;
inline constexpr int kRename = 7;
inline constexpr int kChangeExtensions = 8;
inline constexpr int kAttributes = 9;
inline constexpr int kViewFile = 10;
inline constexpr int kCommandLine = 11;
inline constexpr int kCommandLineEmpty = 12;
inline constexpr int kTimeStamp = 13;
inline constexpr int kDiskUsage = 14;
inline constexpr int kFormatDisk = 15;
inline constexpr int kCopyDisk = 16;
inline constexpr int kShutDown = 17;
inline constexpr int kMinimise = 18;
inline constexpr int kSortDialog = 19;
inline constexpr int kNoSort = 20;
inline constexpr int kSortByName = 21;
inline constexpr int kSortByExtension = 22;
inline constexpr int kSortBySize = 23;
inline constexpr int kSortByDate = 24;
inline constexpr int kReverseSort = 25;
inline constexpr int kMark = 26;
inline constexpr int kCompareMark = 27;
inline constexpr int kInvertMarks = 28;
inline constexpr int kMarkAll = 29;
inline constexpr int kMarkAllFiles = 30;
inline constexpr int kSplitFile = 31;
inline constexpr int kJoinFiles = 32;
inline constexpr int kPack = 33;
inline constexpr int kExtract = 34;
inline constexpr int kMakeSelfExtracting = 35;
inline constexpr int kParentFolder = 36;
inline constexpr int kRootFolder = 37;
inline constexpr int kPreviousFolder = 38;
inline constexpr int kChangeDrive = 39;
inline constexpr int kChangePath = 40;
inline constexpr int kMakeFolder = 41;
inline constexpr int kKarvoTextEditor = 42;
inline constexpr int kTextEditor = 43;
inline constexpr int kBinaryEditor = 44;
inline constexpr int kFolderJump = 45;
inline constexpr int kAddJumpFolder = 46;
inline constexpr int kSplitRight = 47;
inline constexpr int kSplitLeft = 48;
inline constexpr int kNextDrive = 49;
inline constexpr int kPreviousDrive = 50;
inline constexpr int kSamePathBoth = 51;
inline constexpr int kFindFile = 52;
inline constexpr int kResident = 53;
inline constexpr int kLeaveResident = 54;
inline constexpr int kExit = 55;
inline constexpr int kExitResident = 56;
inline constexpr int kFilterSettings = 57;
inline constexpr int kFilterDocuments = 58;
inline constexpr int kFilterMusic = 59;
inline constexpr int kFilterPictures = 60;
inline constexpr int kFilterPrograms = 61;
inline constexpr int kFilterExecutables = 62;
inline constexpr int kFilterArchives = 63;
inline constexpr int kFilterOther1 = 64;
inline constexpr int kFilterOther2 = 65;
inline constexpr int kContextMenu = 66;
inline constexpr int kRegisterAlias = 67;
inline constexpr int kHelp = 68;
inline constexpr int kScrollRight = 69;
inline constexpr int kScrollLeft = 70;
inline constexpr int kGrep = 71;
inline constexpr int kNewTextFile = 72;
inline constexpr int kRefreshDrives = 73;
inline constexpr int kConnectNetworkDrive = 74;
inline constexpr int kDisconnectNetworkDrive = 75;
inline constexpr int kNearbyComputers = 76;
inline constexpr int kHideDrive = 77;
inline constexpr int kSynchroniseFolders = 78;
inline constexpr int kProperties = 79;
inline constexpr int kToggleTree = 80;
inline constexpr int kToLauncher = 81;
inline constexpr int kLeaveLauncher = 82;
inline constexpr int kToggleLauncher = 83;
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
inline constexpr int kConvertNameCode = 96;
}  // namespace command

std::span<const CommandInfo> CommandTable();
const CommandInfo& Command(int number);
std::string_view CommandName(int number);
// The command of that name (exact match), or null.
const CommandInfo* FindCommand(std::string_view name);
// The command a menu, pop-up or tool caption names: its table name, the menu caption of a command with a
// menu item cut at its "(" ("名前変更(&N)"), or one of the other captions of a command ("名前の変更"); null
// when the caption names no command of the table.
const CommandInfo* CommandOfCaption(std::string_view caption);
// The commands of one group in table order; empty for the alias group.
std::vector<const CommandInfo*> CommandsOfGroup(CommandGroup group);
std::string_view CommandGroupName(CommandGroup group);

// A menu caption cut at its first "(" ("ファイルのコピー(&C)" gives "ファイルのコピー").
std::string_view MenuCaptionCommand(std::string_view caption);

}  // namespace karvo
