// The alias subsystem's links to the other areas (see alias_links.h).
#include "karvo/main/win/alias_links.h"

#include "karvo/archive/archive_errors.h"
#include "karvo/archive/win/archive_services_win.h"
#include "platform/text/paths.h"

namespace karvo {

// The request is copied field by field into the engine's job. The preset is converted by number,
// so the two enums must list the same presets in the same order. The returned ticket is what
// CopyJobDone later asks the engine about.
std::optional<uint64_t> AliasLinks::QueueCopyJob(const CopyRequest& request) {
  copying::CopyJob job;
  job.source = request.source;
  job.destination = request.destination;
  job.copy = request.copy;
  for (const CopyEntry& entry : request.entries) job.entries.push_back({entry.name, entry.folder});
  job.preset = static_cast<copying::Preset>(request.preset);
  job.date_filter = request.date_filter;
  job.exclude = request.exclude;
  return operations_.Engine().QueueWithTicket(std::move(job));
}

// A detection failure reported as EArchiver reads the same as an unknown type: false.
bool AliasLinks::ArchiveTypeKnown(const std::string& path) {
  try {
    return archive::DetectTypeByName(path, archive::win::ProgramArchiverServices()) != archive::TArchiverType::atNone;
  } catch (const archive::EArchiver&) {
    return false;
  }
}

void AliasLinks::Pack(const std::string& archive_path, const std::string& folder,
                      const std::vector<std::string>& names) {
  archive_panes_.Pack(archive_path, folder, names);
}

void AliasLinks::ViewCursorFile() {
  TKVFLIST& pane = form_.ActiveList();
  const FileInfo* cursor = pane.CursorItem();
  // Outside an archive pane, or with no cursor item, the text face's own view command handles it.
  if (!pane.ArcMode || !cursor) {
    text_face_.FileInView();
    return;
  }
  if (cursor->IsFolder()) return;
  // The name is taken before extraction, and the cursor pointer is not used after it. A failed
  // extraction (no folder) views nothing.
  const std::string name(cursor->Name());
  if (const std::optional<std::string> folder = archive_panes_.ExtractCursorEntry(pane))
    text_face_.ViewInViewer(JoinPath(*folder, name), pane.Directory());
}

}  // namespace karvo
