// The alias command language's pure rules (see alias_language.h).
#include "karvo/alias/alias_language.h"

#include <array>

#include "karvo/alias/alias_files.h"
#include "platform/text/ascii_case.h"
#include "platform/text/codepage.h"
#include "platform/text/paths.h"

namespace karvo::alias {
namespace {

// ExpandAliases gives up with kEndlessAlias when the 64th pass still replaces something. An alias
// nested 63 deep still expands, because its last pass changes nothing.
constexpr int kMaxExpansionPasses = 64;
// FindProgram keeps at most this many bytes of the text after the program's blank as its
// parameters.
constexpr size_t kMaxParameters = 255;

// These are the problem texts. When a loaded alias fails, ExpandAliases prefixes the loader's
// problem with the alias name and ": ". It does the same for kLongAlias when one part grows too
// long, but not when the whole text or the rejoined parts are too long.
constexpr std::string_view kEmptyAlias = "エイリアスの内容が空です。";
constexpr std::string_view kBrokenAlias = "エイリアスファイルの文字コードが正しくありません。";
constexpr std::string_view kLongAlias = "エイリアスの内容が長すぎます。";
constexpr std::string_view kEndlessAlias = "エイリアスの展開が終わりません（自分自身を含んでいます）。";

// Only blanks are stripped, not tabs, and an all-blank word gives an empty string; for example "
// a b " becomes "a b".
std::string Trimmed(std::string_view word) {
  const size_t first = word.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = word.find_last_not_of(' ');
  return std::string(word.substr(first, last - first + 1));
}

// Case is ignored only for ASCII letters, so the entries are compared byte for byte otherwise.
bool ContainsIgnoringCase(const std::vector<std::string>& list, std::string_view text) {
  for (const std::string& entry : list)
    if (EqualsIgnoringAsciiCase(entry, text)) return true;
  return false;
}

// This is a plain left-to-right scan that returns the first match; an empty `what` matches at 0.
size_t FindIgnoringCase(std::string_view text, std::string_view what) {
  if (what.size() > text.size()) return std::string_view::npos;
  for (size_t i = 0; i + what.size() <= text.size(); ++i)
    if (StartsWithIgnoringAsciiCase(text.substr(i), what)) return i;
  return std::string_view::npos;
}

// Each part gets a trailing ";", the same trailing-separator form the other SplitList calls in
// this file are given.
std::string JoinParts(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) joined += part + ";";
  return joined;
}

// The first occurrence of `name` in `part` when it stands as a word: at the start or after a blank or a
// double quote, and before a blank, a double quote or the end.
size_t AliasOccurrence(std::string_view part, std::string_view name) {
  const size_t at = part.find(name);
  if (at == std::string_view::npos) return at;
  // A double quote counts as a boundary, so in the part `"go"` the name go is found at 1.
  const bool before = at == 0 || part[at - 1] == ' ' || part[at - 1] == '"';
  const size_t end = at + name.size();
  const bool after = end == part.size() || part[end] == ' ' || part[end] == '"';
  return before && after ? at : std::string_view::npos;
}

}  // namespace

// For example, {`"C:\My`, `Docs"`, `x`} becomes {`"C:\My Docs"`, `x`}. A word with an opening
// quote that is never closed swallows every remaining word. Empty words outside quotes stay as
// empty entries.
void JoinQuotedWords(std::vector<std::string>& words) {
  std::vector<std::string> joined;
  for (size_t i = 0; i < words.size(); ++i) {
    std::string word = Trimmed(words[i]);
    // The size check means a lone `"` does not close itself, so it opens a join; as a following
    // word it does close one.
    const auto ends_quoted = [](const std::string& w) { return w.size() >= 2 && w.back() == '"'; };
    if (!word.empty() && word.front() == '"' && !ends_quoted(word)) {
      while (i + 1 < words.size()) {
        const std::string next = Trimmed(words[++i]);
        word += " " + next;
        if (!next.empty() && next.back() == '"') break;
      }
    }
    joined.push_back(std::move(word));
  }
  words = std::move(joined);
}

// The appended blank gives SplitList the same trailing-separator form the ";" lists here get.
std::vector<std::string> SplitWords(std::string_view part) {
  std::vector<std::string> words = SplitList(std::string(part) + " ", ' ');
  JoinQuotedWords(words);
  return words;
}

// A lone `"` stays as it is, and `""` becomes empty.
std::string Unquoted(std::string_view word) {
  if (word.size() >= 2 && word.front() == '"' && word.back() == '"')
    return std::string(word.substr(1, word.size() - 2));
  return std::string(word);
}

std::string MaskOfArgument(std::string_view argument) {
  std::string text(argument);
  for (char& c : text)
    if (c == '/') c = ';';
  return NormaliseMasks(SplitList(text + ";", ';'));
}

// The length is checked on the raw Shift-JIS bytes before validation and conversion. Each ";"
// inside a line becomes "/", so the ";" joints between lines are the only separators. Lines of
// blanks or tabs are skipped. For example, lines "0", "cd a;b", "", "mark x" give "cd a/b;mark x".
AliasText AliasTextOfFile(std::string_view bytes) {
  if (bytes.size() > kMaxCommandText) return {{}, std::string(kLongAlias)};
  if (!ValidSjisText(bytes)) return {{}, std::string(kBrokenAlias)};
  const std::vector<std::string> lines = SplitFileLines(bytes);
  std::string text;
  for (size_t i = 1; i < lines.size(); ++i) {  // line 0 is the kind
    std::string line = lines[i];
    for (char& c : line)
      if (c == ';') c = '/';
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    if (!text.empty()) text += ";";
    text += line;
  }
  if (text.empty()) return {{}, std::string(kEmptyAlias)};
  return {SjisToUtf8(text), {}};
}

// Names match case-sensitively. `load` is called again for every occurrence, with nothing cached.
// Within one pass, a name later in `names` also sees text that an earlier name just inserted. On
// any problem, `parts` stays empty.
AliasExpansion ExpandAliases(std::string_view text, const std::vector<std::string>& names, const AliasLoader& load) {
  AliasExpansion result;
  if (text.size() > kMaxCommandText) {
    result.problem = kLongAlias;
    return result;
  }
  const auto fetch = [&](const std::string& name) -> std::optional<std::string> {
    AliasText alias = load(name);
    if (!alias.problem.empty()) {
      result.problem = name + ": " + alias.problem;
      return std::nullopt;
    }
    return std::move(alias.text);
  };
  std::vector<std::string> parts = SplitList(std::string(text) + ";", ';');
  // A text that is exactly one alias name is replaced by that alias's parts directly, before the
  // word search.
  if (parts.size() == 1) {
    for (const std::string& name : names) {
      if (parts[0] != name) continue;
      const std::optional<std::string> alias = fetch(name);
      if (!alias) return result;
      parts = SplitList(*alias + ";", ';');
      break;
    }
  }
  for (int pass = 0;; ++pass) {
    bool changed = false;
    for (std::string& part : parts) {
      for (const std::string& name : names) {
        const size_t at = AliasOccurrence(part, name);
        if (name.empty() || at == std::string::npos) continue;
        const std::optional<std::string> alias = fetch(name);
        if (!alias) return result;
        // Only the first word occurrence of each name per part is replaced in one pass; later
        // occurrences wait for the following passes.
        part.replace(at, name.size(), *alias);
        changed = true;
        if (part.size() > kMaxCommandText) {
          result.problem = name + ": " + std::string(kLongAlias);
          return result;
        }
      }
    }
    if (!changed) break;
    if (pass + 1 >= kMaxExpansionPasses) {
      result.problem = kEndlessAlias;
      return result;
    }
    const std::string joined = JoinParts(parts);
    if (joined.size() > kMaxCommandText) {
      result.problem = kLongAlias;
      return result;
    }
    // Rejoining and splitting again makes the ";" separators inside an inserted alias text into
    // separate parts for the next pass.
    parts = SplitList(joined, ';');
  }
  result.parts = std::move(parts);
  return result;
}

std::string SubstituteVariables(std::string_view word, const FolderValues& folders) {
  const std::string left = StripTailYen(folders.left);
  const std::string right = StripTailYen(folders.right);
  // The order matters: %LFOLDAY must come before %LFOLDA, or "%LFOLDAY" would match %LFOLDA and
  // leave a stray "Y". %ACTFOLDA is the right folder when right_active is set, and %DSTFOLDA is
  // the other one.
  const std::array<std::pair<std::string_view, std::string>, 7> variables = {{
      {"%KARVOFOLDA", StripTailYen(folders.program) + "\\"},
      {"%LFOLDAY", left + "\\"},
      {"%RFOLDAY", right + "\\"},
      {"%LFOLDA", left},
      {"%RFOLDA", right},
      {"%ACTFOLDA", folders.right_active ? right : left},
      {"%DSTFOLDA", folders.right_active ? left : right},
  }};
  std::string text(word);
  for (const auto& [name, value] : variables) {
    const size_t at = FindIgnoringCase(text, name);
    if (at != std::string::npos) text.replace(at, name.size(), value);
  }
  return text;
}

std::string QuotedIfNeeded(std::string_view word) {
  if (word.empty() || word.front() == '"') return std::string(word);
  // A word that is empty, already starts with a quote, or holds none of these characters is
  // returned unchanged; anything else goes to Quoted.
  if (word.find_first_of(" &|<>^;,()") == std::string_view::npos) return std::string(word);
  return Quoted(word);
}

// `minimum` counts the command word itself, so "cd" needs one argument and "copy" needs two. A
// known word with too few words gives kNone, so the part is treated as an outside program. Only
// the first word is compared, ignoring ASCII case.
Command InternalCommand(const std::vector<std::string>& words) {
  struct Entry {
    std::string_view word;
    size_t minimum;
    Command command;
  };
  static constexpr Entry kCommands[] = {
      {"cd", 2, Command::kCd},
      {"copy", 3, Command::kCopy},
      {"move", 3, Command::kMove},
      {"del", 2, Command::kDel},
      {"ren", 3, Command::kRen},
      {"mkdir", 2, Command::kMkdir},
      {"mark", 2, Command::kMark},
      {"allmark", 1, Command::kAllMark},
      {"filemark", 1, Command::kFileMark},
      {"clearmark", 1, Command::kClearMark},
      {"nomarktocurrentmark", 1, Command::kNoMarkToCurrentMark},
      {"mask", 2, Command::kMask},
      {"pack", 2, Command::kPack},
      {"edit", 2, Command::kEdit},
      {"karvoedit", 2, Command::kKarvoEdit},
      {"leftwindow", 1, Command::kLeftWindow},
      {"rightwindow", 1, Command::kRightWindow},
      {"backupfolda", 2, Command::kBackupFolda},
      {"restorefolda", 2, Command::kRestoreFolda},
      {"hidecommand", 1, Command::kHideCommand},
  };
  if (words.empty()) return Command::kNone;
  for (const Entry& entry : kCommands)
    if (EqualsIgnoringAsciiCase(words[0], entry.word))
      return words.size() >= entry.minimum ? entry.command : Command::kNone;
  return Command::kNone;
}

bool HidesCommand(const std::vector<std::string>& words) {
  return !words.empty() && EqualsIgnoringAsciiCase(words[0], "HIDECOMMAND");
}

bool IsMarkFiles(std::string_view word) { return EqualsIgnoringAsciiCase(word, "MARKFILES"); }

std::optional<CopyArguments> ParseCopyArguments(const std::vector<std::string>& words) {
  CopyArguments arguments;
  size_t i = 1;
  // Options are the leading words that start with "-". While any option is present, the part needs
  // at least four words, command included. Unknown options are skipped, and a later preset
  // overrides an earlier one.
  while (i < words.size() && !words[i].empty() && words[i].front() == '-') {
    if (words.size() < 4) return std::nullopt;
    const std::string& word = words[i];
    if (EqualsIgnoringAsciiCase(word, "-new")) {
      arguments.preset = 2;
    } else if (EqualsIgnoringAsciiCase(word, "-over")) {
      arguments.preset = 1;
    } else if (EqualsIgnoringAsciiCase(word, "-no")) {
      arguments.preset = 5;
    } else if (EqualsIgnoringAsciiCase(word, "-rename")) {
      arguments.preset = 4;
    } else if (word.find("-t:") != std::string::npos) {
      if (i + 1 >= words.size()) return std::nullopt;
      // The date filter is this word's tail plus the following word, which is consumed.
      arguments.date_filter = word.substr(3) + " " + words[++i];
    } else if (word.find("-n:") != std::string::npos) {
      std::string exclude = word.substr(3);
      for (char& c : exclude)
        if (c == '/') c = ';';
      arguments.exclude = exclude;
    }
    ++i;
  }
  // For example, "copy -new a b" gives preset 2, source "a", and destination StripTailYen("b") +
  // "\". Words after the destination are ignored.
  if (i + 1 >= words.size()) return std::nullopt;  // no destination
  arguments.source = Unquoted(words[i]);
  arguments.destination = StripTailYen(Unquoted(words[i + 1])) + "\\";
  return arguments;
}

// The slots are filled crosswise: "right" stores the left pane's folder in right_slot_. An unknown
// keyword touches neither slot.
bool SavedFolders::Backup(std::string_view keyword, const std::string& left_folder, const std::string& right_folder) {
  const bool all = EqualsIgnoringAsciiCase(keyword, "all");
  const bool right = all || EqualsIgnoringAsciiCase(keyword, "right");
  const bool left = all || EqualsIgnoringAsciiCase(keyword, "left");
  if (right) right_slot_ = left_folder;
  if (left) left_slot_ = right_folder;
  return right || left;
}

// Backup("right") followed by Restoring("right") sets the left pane back to the folder saved from
// it; an empty slot is skipped.
SavedFolders::Restore SavedFolders::Restoring(std::string_view keyword) const {
  const bool all = EqualsIgnoringAsciiCase(keyword, "all");
  Restore restore;
  if ((all || EqualsIgnoringAsciiCase(keyword, "right")) && !right_slot_.empty()) restore.left = right_slot_;
  if ((all || EqualsIgnoringAsciiCase(keyword, "left")) && !left_slot_.empty()) restore.right = left_slot_;
  return restore;
}

// For example, "*.bak" gives name "bak" with extension_mode set.
RenameTarget RenameTargetOf(std::string_view new_name) {
  RenameTarget target;
  target.name = FileNamePart(Unquoted(new_name));
  if (target.name.find("*.") != std::string::npos) {
    target.name.erase(0, 2);
    target.extension_mode = true;
  }
  return target;
}

// The cut is at the first occurrence of the last extension text, dot included. For example,
// "x.tar.gz" gives "x.tar", and "a.b.b" gives "a".
std::string RenameBase(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::string(name);
  return std::string(name.substr(0, name.find(name.substr(dot))));
}

std::optional<ProgramLine> FindProgram(std::string_view line,
                                       const std::function<bool(const std::string&)>& is_program) {
  // The cut points are each blank and the line's end, tried from the shortest candidate. Quotes
  // are kept, so `"C:\Program` is asked before the full quoted path. An empty line gives nullopt.
  for (size_t j = 1; j <= line.size(); ++j) {
    if (j < line.size() && line[j] != ' ') continue;
    const std::string candidate(line.substr(0, j));
    const std::string bare = Unquoted(candidate);
    const bool link =
        bare.size() >= 4 && EqualsIgnoringAsciiCase(std::string_view(bare).substr(bare.size() - 4), ".lnk");
    // `is_program` is still called for a ".lnk" candidate, but its answer is not needed.
    if (!is_program(candidate) && !link) continue;
    ProgramLine found{candidate, {}};
    // Only one blank after the program is dropped, so any further blanks begin the parameters.
    if (!link && j < line.size()) found.parameters = std::string(line.substr(j + 1, kMaxParameters));
    return found;
  }
  return std::nullopt;
}

bool OpensByAssociation(std::string_view ext, std::string_view kanren, bool reversed) {
  // The `kanren` list is split at ";" and compared with `ext` ignoring ASCII case; `reversed`
  // inverts the result.
  const bool listed = ContainsIgnoringCase(SplitList(std::string(kanren) + ";", ';'), ext);
  return reversed ? !listed : listed;
}

// The comparison is exact and case-sensitive, and a head shorter than 45 bytes is never
// self-extracting.
bool IsSelfExtracting(std::string_view head) { return head.size() >= 45 && head.substr(40, 5) == "s SFX"; }

OpenAction DecideOpening(const OpenFacts& facts) {
  const std::string ext = AsciiUppered(facts.ext);
  const bool program = ext == "EXE" || ext == "COM" || ext == "LNK";
  // An entry is listed as an archive when its type is known and it is not an EXE, or when an EXE
  // was answered No, unless command-line mode or an archive pane forces opening. For example, a
  // known ZIP with no answer gives kEnterArchive.
  const bool open_file = ((!facts.archive_type_known || ext == "EXE") && facts.answer != SfxAnswer::kNo) ||
                         facts.command_line_mode || facts.archive_pane;
  if (!open_file) return OpenAction::kEnterArchive;
  // This branch covers non-programs and programs answered Cancel. WAV plays before the Cancel
  // test, and an empty view list views every such file.
  if (facts.viewer_mode && (!program || facts.answer == SfxAnswer::kCancel)) {
    if (ext == "WAV") return OpenAction::kPlaySound;
    if (facts.answer == SfxAnswer::kCancel) return OpenAction::kNothing;
    if (facts.view_list.empty() || ContainsIgnoringCase(SplitList(facts.view_list + ";", ';'), facts.ext))
      return OpenAction::kView;
    return OpenAction::kShellOpen;
  }
  return facts.command_line_mode ? OpenAction::kRunCommandLine : OpenAction::kRunDirect;
}

// The last dot decides: "a." gives "" and ".profile" gives "profile".
std::string ExtensionOf(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

}  // namespace karvo::alias
