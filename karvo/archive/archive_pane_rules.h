// The rules of archives listed in a pane: how the stored entry names of an archive become the entries of
// one inner level (folders implied by the paths, each once; names that would leave the folder they are
// written to are not listed), the inner names the transfers pass to the archivers, the name of a new
// archive from the compress dialog and the switches of the self-extracting dialog.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "karvo/archive/archiver_options.h"
#include "karvo/archive/archivers.h"
#include "karvo/panes/file_info.h"

namespace karvo::archive {

// Where a pane stands inside an archive: depth 1 at the top, one more per inner folder; the inner path
// with "/" between folders ("" at the top).
struct ArchiveLevel {
  int depth = 1;
  std::string path;
};

// The parts of a stored name ("\" and "/" both separate), or an empty list when the name is refused: an
// empty, "." or ".." part (absolute names and climbing out), a drive, or a character that no Windows file
// name may hold.
std::vector<std::string_view> SafeEntryParts(std::string_view name);

// Builds the entries of one level from the archive's entries, in the archive's order; ".." first.
class ArchiveLevelBuilder {
 public:
  ArchiveLevelBuilder(ArchiveLevel level, int32_t now);
  // One stored entry (name UTF-8). A folder record ("dir/") shows its folder.
  void Add(std::string_view name, uint64_t size, uint16_t dos_date, uint16_t dos_time);
  // The entries, folders in front of the files.
  std::vector<FileInfo> Take();

 private:
  ArchiveLevel level_;
  std::vector<std::string> prefix_;  // the parts of level.path
  std::vector<FileInfo> folders_;
  std::vector<FileInfo> files_;
  std::unordered_set<std::string> names_;
};

// The inner path with "\" ("a\b"), as the temporary folders mirror it.
std::string BackslashPath(std::string_view slash_path);
// The path one level up ("a/b" -> "a"; "a" -> "").
std::string ParentInnerPath(std::string_view path);
// The last part of an inner path ("a/b" -> "b").
std::string LastInnerPart(std::string_view path);

// The name an archiver gets for a marked entry of a level: at the top the name, deeper the inner path
// with "\" + "\" + name; a folder gets "\*.*".
std::string TransferName(const ArchiveLevel& level, std::string_view name, bool folder);

// The option sets of the archives in the panes, each with the response file `response_file`: extracting
// for a transfer out, packing into an archive (from a temporary folder: hidden files too), removing
// entries, and the extract, compress and self-extracting commands.
TArchiverOptions TransferOutOptions(const std::string& response_file);
TArchiverOptions PackingOptions(bool from_temporary, const std::string& response_file);
TArchiverOptions RemovalOptions(const std::string& response_file);
TArchiverOptions ExtractCommandOptions(const std::string& response_file);
TArchiverOptions CompressCommandOptions(const std::string& response_file);
TArchiverOptions SfxOptions(const std::string& response_file);

// The compress dialog's types, in the order it offers them.
inline constexpr std::string_view kPackTypes[] = {"LZH", "ZIP", "7Z", "CAB", "TAR", "BZA", "YZ1"};
// A name without a known archive extension gets "." + the chosen type.
std::string PackArchiveName(std::string_view name, int type_index);

// The self-extracting dialog's choices: kind 0 DOS, 1 "jw1", 2 "jw3", 3 "gw1", 4 "gw3"; the upper-case box
// sets "i0", the all-files box "gu1" or "gu0".
void ApplySfxChoices(TArchiverOptions& options, int kind, bool upper_case, bool all_files);

// Whether packing into an existing archive of this type keeps its other entries (the TAR family, CAB
// and YZ1 write a new archive instead), and whether entries can be removed from it.
bool AddsToExistingArchive(TArchiverType type);
bool RemovesEntries(TArchiverType type);

// Whether the self-extracting command works on this file (an ".lzh", any letter case).
bool SfxSourceAccepted(std::string_view name);

}  // namespace karvo::archive
