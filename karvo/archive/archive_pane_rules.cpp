// The rules of archives listed in a pane (see archive_pane_rules.h).
#include "karvo/archive/archive_pane_rules.h"

#include "platform/text/ascii_case.h"

namespace karvo::archive {

namespace {

// Both separators split alike, so "a\b" and "a/b" give the same parts.
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool PartAccepted(std::string_view part) {
  // Empty parts come from a leading, doubled or trailing separator ("/a", "a//b", "a/"); they, "."
  // and ".." refuse the whole name.
  if (part.empty() || part == "." || part == "..") return false;
  for (char c : part) {
    const auto byte = static_cast<unsigned char>(c);
    // Control bytes and the characters Windows forbids in file names refuse the part; the colon
    // covers drives such as "C:". Bytes of 0x80 and above pass, so UTF-8 names keep their
    // non-ASCII parts.
    if (byte < 0x20 || c == ':' || c == '<' || c == '>' || c == '"' || c == '|' || c == '?' || c == '*') return false;
  }
  return true;
}

}  // namespace

std::vector<std::string_view> SafeEntryParts(std::string_view name) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // The loop runs one past the end so the last part is cut at i == size; "a\b/c" yields a, b, c,
  // and one bad part empties the whole result.
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && !IsSeparator(name[i])) continue;
    const std::string_view part = name.substr(start, i - start);
    if (!PartAccepted(part)) return {};
    parts.push_back(part);
    start = i + 1;
  }
  return parts;
}

// A depth below 1 becomes 1. The top's path "" yields no parts, so the prefix is empty; "a/b"
// gives a, b. ".." is put first among the folders and its name is reserved in names_.
ArchiveLevelBuilder::ArchiveLevelBuilder(ArchiveLevel level, int32_t now) : level_(std::move(level)) {
  if (level_.depth < 1) level_.depth = 1;
  for (std::string_view part : SafeEntryParts(level_.path)) prefix_.emplace_back(part);
  folders_.push_back(FileInfo::Synthesized(kParentName, now));
  names_.insert(std::string(kParentName));
}

void ArchiveLevelBuilder::Add(std::string_view name, uint64_t size, uint16_t dos_date, uint16_t dos_time) {
  // A folder record names its folder: "dir/" stands for "dir", a folder.
  bool record = false;
  // Stripping every trailing separator marks a folder record and keeps SafeEntryParts from
  // refusing the empty last part; a folder record with a nonzero size is skipped.
  while (!name.empty() && IsSeparator(name.back())) {
    name.remove_suffix(1);
    record = true;
  }
  if (record && size != 0) return;
  const std::vector<std::string_view> parts = SafeEntryParts(name);
  // Only entries strictly below this level show: with prefix a, "a/b/c.txt" shows folder b,
  // "a/d.txt" file d.txt, and "a" or "x/d.txt" nothing.
  if (parts.size() <= prefix_.size()) return;
  for (std::size_t i = 0; i < prefix_.size(); ++i)
    if (parts[i] != prefix_[i]) return;
  const std::string_view shown = parts[prefix_.size()];
  const bool folder = record || parts.size() > prefix_.size() + 1;
  // The first entry with a given shown name wins, case-sensitively; a later file or implied folder
  // of the same name is dropped.
  if (!names_.emplace(shown).second) return;
  // DOS date in the high 16 bits, time in the low 16, as CompleteExtension joins them.
  const int32_t time = static_cast<int32_t>((static_cast<uint32_t>(dos_date) << 16) | dos_time);
  if (folder) {
    folders_.emplace_back(shown, 0, kAttrFolder, time);
  } else {
    files_.emplace_back(shown, size, kAttrArchive, time);
  }
}

// Folders, ".." first, are moved out and the files appended in the order added; files_ and names_
// are emptied.
std::vector<FileInfo> ArchiveLevelBuilder::Take() {
  std::vector<FileInfo> items = std::move(folders_);
  items.reserve(items.size() + files_.size());
  for (FileInfo& file : files_) items.push_back(std::move(file));
  files_.clear();
  names_.clear();
  return items;
}

std::string BackslashPath(std::string_view slash_path) {
  std::string path(slash_path);
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::string ParentInnerPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  // Cuts at the last "/": "a/b/c" gives "a/b", a name without a slash gives "".
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::string LastInnerPart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string TransferName(const ArchiveLevel& level, std::string_view name, bool folder) {
  // At depth 1 or with an empty path the bare name is used; path "a/b", folder "c" give
  // "a\b\c\*.*".
  std::string inner = level.depth > 1 && !level.path.empty() ? BackslashPath(level.path) + "\\" : std::string();
  inner += name;
  if (folder) inner += "\\*.*";
  return inner;
}

namespace {

// Every field other than the response file, x, r and jso keeps what a default-built
// TArchiverOptions holds.
TArchiverOptions Base(const std::string& response_file, int8_t x, int8_t r, int8_t jso) {
  TArchiverOptions options;
  options.ResFileName = response_file;
  options.x = x;
  options.r = r;
  options.jso = jso;
  return options;
}

}  // namespace

TArchiverOptions TransferOutOptions(const std::string& response_file) {
  TArchiverOptions options = Base(response_file, 1, 2, 1);
  options.PackFilter = TPackFilter::pfComponent;
  options.p = 1;
  options.a = 1;
  options.jse = 1;
  return options;
}

TArchiverOptions PackingOptions(bool from_temporary, const std::string& response_file) {
  TArchiverOptions options = Base(response_file, 1, 2, 1);
  if (from_temporary) options.a = 2;
  return options;
}

TArchiverOptions RemovalOptions(const std::string& response_file) { return Base(response_file, 1, 2, 1); }

TArchiverOptions ExtractCommandOptions(const std::string& response_file) {
  TArchiverOptions options = Base(response_file, 1, 1, 1);
  options.jse = 1;
  return options;
}

TArchiverOptions CompressCommandOptions(const std::string& response_file) {
  TArchiverOptions options = Base(response_file, 1, 2, 1);
  options.PackFilter = TPackFilter::pfComponent;
  options.a = 2;
  options.p = 1;
  return options;
}

TArchiverOptions SfxOptions(const std::string& response_file) { return Base(response_file, 1, -1, 1); }

std::string PackArchiveName(std::string_view name, int type_index) {
  std::string result(name);
  // A name TypeByExtension maps to a type other than atNone or atAutoDetect is returned unchanged.
  if (TypeByExtension(result) != TArchiverType::atNone && TypeByExtension(result) != TArchiverType::atAutoDetect)
    return result;
  const int count = static_cast<int>(std::size(kPackTypes));
  // An index outside the list falls back to the first: "backup" with 1 gives "backup.ZIP", with 9
  // or -1 "backup.LZH".
  if (type_index < 0 || type_index >= count) type_index = 0;
  return result + "." + std::string(kPackTypes[type_index]);
}

void ApplySfxChoices(TArchiverOptions& options, int kind, bool upper_case, bool all_files) {
  // Kind 0 or any value outside 1 to 4 leaves jw and gw as they are.
  switch (kind) {
    case 1: options.jw = 1; break;
    case 2: options.jw = 3; break;
    case 3: options.gw = 1; break;
    case 4: options.gw = 3; break;
    default: break;
  }
  // Unchecked, i keeps its value, while gu is written either way.
  if (upper_case) options.i = 0;
  options.gu = all_files ? 1 : 0;
}

bool AddsToExistingArchive(TArchiverType type) {
  return type == TArchiverType::atLha || type == TArchiverType::atZip || type == TArchiverType::atBga ||
         type == TArchiverType::at7z;
}

bool RemovesEntries(TArchiverType type) { return AddsToExistingArchive(type); }

bool SfxSourceAccepted(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // "a.lzh" and "A.LZH" pass; "lzh" without a dot, or "a.lzh.bak", do not.
  return dot != std::string_view::npos && EqualsIgnoringAsciiCase(name.substr(dot + 1), "LZH");
}

}  // namespace karvo::archive
