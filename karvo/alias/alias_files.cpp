// The stored forms of the aliases (see alias_files.h).
#include "karvo/alias/alias_files.h"

#include "platform/text/ascii_case.h"
#include "platform/text/codepage.h"
#include "platform/text/paths.h"

namespace karvo::alias {
namespace {

// Bounds in bytes: 64 KiB for an alias file, 1 MiB for the launcher list, 1024 for one of its
// lines.
constexpr size_t kMaxAliasFile = 65536;
constexpr size_t kMaxLauncherFile = 1 << 20;
constexpr size_t kMaxLauncherLine = 1024;

constexpr std::string_view kBrokenBytes = "文字コードが正しくありません";
constexpr std::string_view kTooLong = "内容が長すぎます";
constexpr std::string_view kLongLine = "長すぎる行を読み飛ばしました";

// Empty lines count as blank too.
bool Blank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// Strips one pair of enclosing quotes; a lone quote character is kept as it is.
std::string Unquote(std::string_view text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    return std::string(text.substr(1, text.size() - 2));
  return std::string(text);
}

// The length of the UTF-8 character that ends `text`.
size_t LastCharLength(std::string_view text) {
  // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte: for "aé", whose é is C3
  // A9, the length is 2. A string of only continuation bytes gives its whole length.
  size_t length = 1;
  while (length < text.size() && (static_cast<unsigned char>(text[text.size() - length]) & 0xC0) == 0x80) ++length;
  return length;
}

// A line whose name is no existing alias heads a tab of the launcher list.
bool IsHeader(const std::string& line, const AliasExists& exists) { return !exists(LauncherName(line)); }

}  // namespace

std::vector<std::string> SplitFileLines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Running while start equals the size makes a final newline yield a last empty line and empty
  // input yield one empty line: "a\r\nb" gives {"a", "b"}, "a\n" gives {"a", ""}. One trailing
  // carriage return per line is removed.
  while (start <= bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string line(bytes.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

bool ValidSjisText(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    // A lead byte needs a trail byte from 0x40 to 0xFC other than 0x7F; of single bytes, 0x80,
    // 0xA0, 0xFD and above, and controls other than tab, CR and LF are refused.
    if (IsSjisLeadByte(c)) {
      if (i + 1 >= bytes.size()) return false;
      const auto trail = static_cast<unsigned char>(bytes[++i]);
      if (trail < 0x40 || trail == 0x7F || trail > 0xFC) return false;
    } else if (c == 0x80 || c == 0xA0 || c >= 0xFD || (c < 0x20 && c != '\t' && c != '\r' && c != '\n')) {
      return false;
    }
  }
  return true;
}

// --- Alias files ---

AliasFile ParseAliasFile(std::string_view bytes) {
  AliasFile file;
  // Empty bytes give an empty file with no problem; the size is checked before the encoding.
  if (bytes.empty()) return file;
  if (bytes.size() > kMaxAliasFile) {
    file.problem = kTooLong;
    return file;
  }
  if (!ValidSjisText(bytes)) {
    file.problem = kBrokenBytes;
    return file;
  }
  std::vector<std::string> lines = SplitFileLines(bytes);
  // SplitFileLines gives at least one line, so lines[0] exists; "5\r\ndir\r\n" splits to {"5",
  // "dir", ""} and ends as kind line "5" with the command "dir". Empty lines inside stay as
  // commands.
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();  // the end of the last line
  file.kind_line = SjisToUtf8(lines[0]);
  for (size_t i = 1; i < lines.size(); ++i) file.commands.push_back(SjisToUtf8(lines[i]));
  return file;
}

std::string AliasFileBytes(int kind, const std::vector<std::string>& lines) {
  // Kinds 0 to 9 are written as their digit, others as an empty first line; blank command lines
  // are dropped, so kind 3 with {"dir", " "} gives "3\r\ndir\r\n".
  std::string bytes = kind >= 0 && kind <= 9 ? std::string(1, static_cast<char>('0' + kind)) : std::string();
  bytes += "\r\n";
  for (const std::string& line : lines)
    if (!Blank(line)) bytes += Utf8ToSjis(line) + "\r\n";
  return bytes;
}

int EditingKind(std::string_view kind_line) {
  // A single digit gives its value, four or more characters a macro, and anything else (empty, two
  // or three characters, a non-digit) -1.
  if (kind_line.size() == 1 && kind_line[0] >= '0' && kind_line[0] <= '9') return kind_line[0] - '0';
  if (kind_line.size() >= 4) return kMacroKind;
  return -1;
}

char LauncherKindOf(const std::optional<std::string>& kind_line) {
  // Only a one-character kind line gives a kind; a missing or longer line gives kNoKind.
  return kind_line && kind_line->size() == 1 ? (*kind_line)[0] : kNoKind;
}

std::string ProgramOfAlias(const AliasFile& file) {
  return file.commands.empty() ? std::string() : Unquote(file.commands[0]);
}

bool ValidAliasName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
      return false;
  }
  // The system drops trailing dots and blanks of a file name: the file would carry another name.
  if (name.back() == '.' || name.back() == ' ') return false;
  // The stem runs to the first dot, so "con.txt" and "Com1.log" are refused as device names.
  const std::string_view stem = name.substr(0, name.find('.'));
  for (std::string_view device : {"CON", "PRN", "AUX", "NUL"})
    if (EqualsIgnoringAsciiCase(stem, device)) return false;
  if (stem.size() == 4 && stem[3] >= '1' && stem[3] <= '9' &&
      (EqualsIgnoringAsciiCase(stem.substr(0, 3), "COM") || EqualsIgnoringAsciiCase(stem.substr(0, 3), "LPT")))
    return false;
  // The name must convert to Shift-JIS without loss, the form the launcher list is written in.
  bool lossless = true;
  Utf8ToSjis(name, &lossless);
  return lossless;
}

// --- The launcher list ---

std::string LauncherName(std::string_view line) {
  if (line.empty()) return {};
  // Drops the last whole UTF-8 character, the kind: "メモ5" gives "メモ".
  return std::string(line.substr(0, line.size() - LastCharLength(line)));
}

// The kind is the last byte of the line.
char LauncherKind(std::string_view line) { return line.empty() ? kNoKind : line.back(); }

std::string LauncherLine(std::string_view name, char kind) { return std::string(name) + kind; }

LauncherFile ParseLauncherFile(std::string_view bytes) {
  LauncherFile file;
  // Empty bytes pass both checks and give no lines.
  if (bytes.size() > kMaxLauncherFile) {
    file.problem = kTooLong;
    return file;
  }
  if (!ValidSjisText(bytes)) {
    file.problem = kBrokenBytes;
    return file;
  }
  for (const std::string& line : SplitFileLines(bytes)) {
    // An overlong line is skipped and noted while reading goes on; lengths are counted in
    // Shift-JIS bytes.
    if (line.size() > kMaxLauncherLine) {
      file.problem = kLongLine;
      continue;
    }
    // A line holds a name and its kind character; shorter ones (the end of the file) carry nothing.
    if (line.size() >= 2) file.lines.push_back(SjisToUtf8(line));
  }
  return file;
}

std::string LauncherFileBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += Utf8ToSjis(line) + "\r\n";
  return bytes;
}

std::vector<std::string> LauncherTabs(const std::vector<std::string>& lines, const AliasExists& exists) {
  std::vector<std::string> tabs;
  // Each header line opens a tab; when the first line is not a header, the entries above the first
  // header form the root tab, listed first. With "a" an alias and "Tools" not, {"a5", "Tools3",
  // "b3"} gives {kRootTab, "Tools"}.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (IsHeader(lines[i], exists))
      tabs.push_back(LauncherName(lines[i]));
    else if (i == 0)
      tabs.emplace_back(kRootTab);
  }
  return tabs;
}

std::vector<LauncherItem> LauncherGroup(const std::vector<std::string>& lines, std::string_view tab,
                                        const AliasExists& exists) {
  size_t start = 0;
  // A named tab's group starts after its header; an unknown tab starts past the end and yields no
  // items. The group ends at the next header.
  if (tab != kRootTab) {
    start = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (LauncherName(lines[i]) == tab && IsHeader(lines[i], exists)) {
        start = i + 1;
        break;
      }
    }
  }
  std::vector<LauncherItem> items;
  for (size_t i = start; i < lines.size() && !IsHeader(lines[i], exists); ++i) {
    LauncherItem item{LauncherName(lines[i]), LauncherKind(lines[i])};
    // A digit kind gives the image of that number, except for entries named "***".
    if (item.kind >= '0' && item.kind <= '9' && item.name != "***") item.image = item.kind - '0';
    items.push_back(std::move(item));
  }
  return items;
}

void InsertIntoGroup(std::vector<std::string>& lines, std::string_view tab, std::string line) {
  size_t at = 0;
  // The line goes to the top of the group: after the first line of that name, header or not, and
  // at the very start for the root tab or a name not found.
  if (tab != kRootTab) {
    for (size_t i = 0; i < lines.size(); ++i) {
      if (LauncherName(lines[i]) == tab) {
        at = i + 1;
        break;
      }
    }
  }
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

bool RemoveFirstEntry(std::vector<std::string>& lines, std::string_view name) {
  // Only the first line of that name goes, wherever it stands.
  for (auto it = lines.begin(); it != lines.end(); ++it) {
    if (LauncherName(*it) == name) {
      lines.erase(it);
      return true;
    }
  }
  return false;
}

void RenameEntries(std::vector<std::string>& lines, std::string_view old_name, std::string_view new_name) {
  // Every line of that name is renamed, each keeping its kind character.
  for (std::string& line : lines)
    if (LauncherName(line) == old_name) line = LauncherLine(new_name, LauncherKind(line));
}

// --- Registration ---

NewAlias DroppedAlias(std::string_view path, bool folder) {
  // A folder becomes a jump alias changing to it, anything else a program alias of the quoted
  // path.
  if (folder) return {kJumpKind, "cd " + Quoted(path)};
  return {kProgramKind, Quoted(path)};
}

std::string CursorEntryContent(std::string_view folder, std::string_view cursor_name) {
  // ".." stands for the folder itself; both forms end with a space.
  if (cursor_name == "..") return Quoted(folder) + " ";
  return Quoted(JoinPath(folder, cursor_name)) + " ";
}

std::vector<std::string> RegistrationChoices(std::string_view active_folder, std::string_view other_folder,
                                             const std::vector<MarkedEntry>& marked) {
  std::vector<std::string> choices{std::string(active_folder), std::string(other_folder)};
  // The two folders come first, then each marked entry, folders with "\*.*" appended.
  for (const MarkedEntry& entry : marked) choices.push_back(entry.folder ? entry.name + "\\*.*" : entry.name);
  return choices;
}

std::vector<std::string> CopyLines(std::string_view active_folder, std::string_view other_folder,
                                   const std::vector<MarkedEntry>& marked) {
  std::vector<std::string> lines;
  // The destination is the other folder passed through StripTailYen, given one trailing backslash
  // and quoted; each marked entry is copied from the active folder.
  const std::string destination = Quoted(StripTailYen(other_folder) + "\\");
  for (const MarkedEntry& entry : marked)
    lines.push_back("copy " + Quoted(JoinPath(active_folder, entry.name)) + " " + destination);
  return lines;
}

std::vector<std::string> MarkedLines(const std::vector<MarkedEntry>& marked) {
  std::vector<std::string> lines;
  for (const MarkedEntry& entry : marked) lines.push_back(Quoted(entry.name));
  return lines;
}

// --- Recording ---

std::vector<std::string> RecordingStartLines(std::string_view left_folder, std::string_view right_folder,
                                             bool right_active) {
  const std::string left_cd = "cd " + Quoted(left_folder);
  const std::string right_cd = "cd " + Quoted(right_folder);
  // The inactive window is set first and the active one last, so a replay ends in the window that
  // was active.
  if (right_active) return {"BackupFolda all", "leftwindow", left_cd, "rightwindow", right_cd};
  return {"BackupFolda all", "rightwindow", right_cd, "leftwindow", left_cd};
}

std::vector<std::string> CompactRecording(std::vector<std::string> lines) {
  // Only the command "cd" counts: a recorded program name may begin with the letters "cd" too.
  const auto is_cd = [](const std::string& line) { return line.rfind("cd ", 0) == 0; };
  size_t i = 1;
  while (i + 1 < lines.size()) {
    if (is_cd(lines[i]) && is_cd(lines[i + 1]))
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
  return lines;
}

}  // namespace karvo::alias
