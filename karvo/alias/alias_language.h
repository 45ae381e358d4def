// The alias command language without windows or files: splitting command texts into parts and words,
// quote re-joining, masks, alias files and alias names inside texts, the folder variables, the internal
// command words with their argument forms, the copy and move options, the saved folders, the search for
// the program of an outside part, and what opening the cursor entry does.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/common/mask_list.h"

namespace karvo::alias {

// --- Texts, parts and words ---

// The list splitting and mask rules the filter dialog shares (karvo/common/mask_list.h).
using karvo::NormaliseMasks;
using karvo::SplitList;
// A word that begins with a double quote and does not end with one takes the following words (one
// blank between each) up to the first that ends with one; every word loses its outer blanks.
void JoinQuotedWords(std::vector<std::string>& words);
// The words of one part: part + " " split at blanks, quoted words joined.
std::vector<std::string> SplitWords(std::string_view part);
// One pair of surrounding double quotes removed.
std::string Unquoted(std::string_view word);

// The argument of "mask": every "/" is a separator.
std::string MaskOfArgument(std::string_view argument);

// --- Alias files and alias names in texts ---

// Command texts longer than this are refused: expanding them would only grow without purpose.
inline constexpr size_t kMaxCommandText = 65536;

struct AliasText {
  std::string text;     // the commands joined with ";" (UTF-8); empty when `problem` is set
  std::string problem;  // why the file gives nothing to run: empty, broken bytes, too long
};
// An alias file's bytes (Shift-JIS): the first line is the kind; every further line is one command, in
// which ";" stands for "/"; the lines are joined with ";".
AliasText AliasTextOfFile(std::string_view bytes);

// The parts of a command text with the alias names replaced by their texts, as `load` gives them; an
// alias that gives nothing to run stops the expansion with its problem.
struct AliasExpansion {
  std::vector<std::string> parts;
  std::string problem;  // set when the expansion does not end (an alias that contains itself)
};
using AliasLoader = std::function<AliasText(const std::string& name)>;
AliasExpansion ExpandAliases(std::string_view text, const std::vector<std::string>& names, const AliasLoader& load);

// --- Variables ---

struct FolderValues {
  std::string program;  // the program's folder
  std::string left;     // the left pane's folder as stored
  std::string right;
  bool right_active = false;
};
// Each variable's first occurrence in the word (any case) replaced; the longer names first.
std::string SubstituteVariables(std::string_view word, const FolderValues& folders);
// A word that holds blanks or a character the command processor gives a meaning to after a folder was
// put into it is quoted, so that the folder stays one argument.
std::string QuotedIfNeeded(std::string_view word);

// --- Internal commands ---

enum class Command {
  kNone,  // not an internal command: the part is an outside program
  kCd,
  kCopy,
  kMove,
  kDel,
  kRen,
  kMkdir,
  kMark,
  kAllMark,
  kFileMark,
  kClearMark,
  kNoMarkToCurrentMark,
  kMask,
  kPack,
  kEdit,
  kKarvoEdit,
  kLeftWindow,
  kRightWindow,
  kBackupFolda,
  kRestoreFolda,
  kHideCommand,
};
// The internal command a part's words run, or kNone for an unknown word or missing arguments.
Command InternalCommand(const std::vector<std::string>& words);
bool HidesCommand(const std::vector<std::string>& words);  // the first word is "HIDECOMMAND"

// The copy and move options (the conflict answer numbers of the copy engine: 0 ask, 1 overwrite,
// 2 newer only, 4 rename, 5 skip).
struct CopyArguments {
  int preset = 0;
  std::optional<std::string> date_filter;
  std::optional<std::string> exclude;  // ";"-separated
  std::string source;                  // quotes removed; "MarkFiles" and "%1" as written
  std::string destination;             // quotes removed, one trailing "\"
};
// nullopt when the part is not a copy or move the language takes (too few words, no destination).
std::optional<CopyArguments> ParseCopyArguments(const std::vector<std::string>& words);
bool IsMarkFiles(std::string_view word);

// The two saved folders: the "right" slot keeps a folder of the LEFT pane, the "left" slot one of the
// RIGHT pane.
class SavedFolders {
 public:
  // False for a keyword that is none of "right", "left", "all".
  bool Backup(std::string_view keyword, const std::string& left_folder, const std::string& right_folder);
  struct Restore {
    std::optional<std::string> left;  // the folder the left pane is set to
    std::optional<std::string> right;
  };
  // An unknown keyword or a slot never filled sets nothing.
  Restore Restoring(std::string_view keyword) const;

 private:
  std::string right_slot_;  // the left pane's folder
  std::string left_slot_;   // the right pane's folder
};

// "ren": the new name's file-name part; with "*." in front the extension mode (the rest is the new
// extension).
struct RenameTarget {
  std::string name;
  bool extension_mode = false;
};
RenameTarget RenameTargetOf(std::string_view new_name);
// The match's name without its extension (cut at the first occurrence of its extension text).
std::string RenameBase(std::string_view name);

// --- Outside programs ---

// The program of a line and its parameters: the shortest leading run of the line (cut before a blank
// or at its end) that `is_program` accepts; a ".lnk" candidate is accepted without asking and gets no
// parameters. nullopt when no candidate is accepted.
struct ProgramLine {
  std::string program;  // as written, quotes included
  std::string parameters;
};
std::optional<ProgramLine> FindProgram(std::string_view line,
                                       const std::function<bool(const std::string&)>& is_program);

// --- Opening the cursor entry ---

// Whether a file with extension `ext` (without dot) is always opened through its association.
bool OpensByAssociation(std::string_view ext, std::string_view kanren, bool reversed);
// Bytes 40 to 44 of the file's head read "s SFX".
bool IsSelfExtracting(std::string_view head);

enum class SfxAnswer { kNotAsked, kYes, kNo, kCancel };
enum class OpenAction {
  kEnterArchive,    // list the archive in the pane
  kPlaySound,       // a WAV file
  kNothing,         // a self-extracting archive answered Cancel
  kView,            // the built-in viewer
  kShellOpen,       // a document the viewer list leaves to its association
  kRunCommandLine,  // command-line mode: the command line dialog, then its text
  kRunDirect,       // "[:コマンド:] : path", then the shell
};
struct OpenFacts {
  std::string ext;                  // without dot
  bool archive_type_known = false;  // the archive facade recognises a type from the name
  bool archive_pane = false;        // the pane lists an archive
  bool command_line_mode = false;
  bool viewer_mode = true;  // "VIEWERMD"
  std::string view_list;    // "VIEWMODE"
  SfxAnswer answer = SfxAnswer::kNotAsked;
};
OpenAction DecideOpening(const OpenFacts& facts);

// The extension of a name without its dot ("" when it has none).
std::string ExtensionOf(std::string_view name);

}  // namespace karvo::alias
