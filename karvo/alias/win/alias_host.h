// What the alias language and the opening of the cursor entry reach of the areas other subsystems own:
// the copy queue, deleting a list of paths, the archive facade, the text face, the previous folders and
// the archives listed in the panes. The program's wiring fills it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace karvo {

class TKVFLIST;

class AliasHost {
 public:
  struct CopyEntry {
    std::string name;
    bool folder = false;
  };
  struct CopyRequest {
    std::string source;       // ends in "\"
    std::string destination;  // ends in "\"
    bool copy = true;         // false: move
    std::vector<CopyEntry> entries;
    int preset = 0;  // 0 ask, 1 overwrite, 2 newer only, 4 rename, 5 skip
    std::string date_filter;
    std::string exclude;
  };

  virtual ~AliasHost() = default;

  // --- Copy queue ---
  // A ticket for CopyJobDone, or nullopt while all ten slots are taken.
  virtual std::optional<uint64_t> QueueCopyJob(const CopyRequest& request) = 0;
  virtual bool CopyJobDone(uint64_t ticket) = 0;

  // --- Files ---
  // Deletes the full paths without the shell, each on the log.
  virtual void DeleteList(const std::vector<std::string>& paths) = 0;
  // Packs `names` (relative to `folder`) into `archive`, with the log lines of compressing.
  virtual void Pack(const std::string& archive, const std::string& folder, const std::vector<std::string>& names) = 0;
  // Whether the archive facade recognises an archive type from the name (for ".exe" the content).
  virtual bool ArchiveTypeKnown(const std::string& path) = 0;

  // --- Faces ---
  virtual bool FilesHidden() = 0;  // the text or picture face covers the panes
  virtual void ShowFiles() = 0;
  virtual void ViewCursorFile() = 0;  // "ファイル閲覧" on the active pane
  virtual void ViewFile(const std::string& path) = 0;
  virtual void OpenInEditor(const std::string& path) = 0;

  // --- Navigation ---
  virtual void RecordPreviousFolder(const std::string& folder) = 0;

  // --- Archives listed in the panes ---
  // Lists the archive `name` of the pane's folder inside the pane; false when the pane cannot.
  virtual bool EnterArchive(TKVFLIST& pane, const std::string& name) = 0;
  // Extracts the cursor entry of a pane that lists an archive into the pane's temporary folder and
  // answers the folder it went to; nullopt when it could not be extracted.
  virtual std::optional<std::string> ExtractCursorEntry(TKVFLIST& pane) = 0;
};

}  // namespace karvo
