// Archives in the panes: listing, the inner folders, entering and leaving (see archive_panes.h). The
// transfers are in archive_transfer.cpp, the three commands in archive_commands.cpp.
#include "karvo/archive/win/archive_panes.h"

#include <windows.h>

#include "karvo/archive/archive_errors.h"
#include "karvo/archive/archive_pane_rules.h"
#include "karvo/archive/archive_texts.h"
#include "karvo/archive/win/archive_services_win.h"
#include "karvo/common/command_router.h"
#include "karvo/common/commands.h"
#include "karvo/panes/kvflist.h"
#include "platform/app_locations.h"
#include "platform/text/codepage.h"
#include "platform/text/paths.h"
#include "platform/win/wide.h"

namespace karvo {

namespace {

// OpenArchive's mode for listing a pane.
constexpr uint32_t kListMode = 8388608;

}  // namespace

ArchivePanes::ArchivePanes(MainContext& form, Prompter& prompter, FolderService& folders, const PaneDrives& drives,
                           Clock& clock, Hooks hooks)
    : form_(form), prompter_(prompter), folders_(folders), drives_(drives), clock_(clock), hooks_(std::move(hooks)) {}

void ArchivePanes::RegisterCommands(CommandRouter& router) {
  router.Register(command::kExtract, [this] { ExtractCommand(); });
  router.Register(command::kPack, [this] { CompressCommand(); });
  router.Register(command::kMakeSelfExtracting, [this] { SelfExtracting(); });
}

std::string ArchivePanes::TempFolder(const TKVFLIST& pane) {
  // Each side has its own temporary folder, so the two panes can be in archives at once.
  const std::string folder = ProgramFile(SideOf(form_, pane) == PaneSide::kLeft ? "TempL" : "TempR");
  // An existing folder leaves this call without effect.
  CreateDirectoryW(win::WidePath(folder).c_str(), nullptr);
  return folder;
}

std::string ArchivePanes::ArchivePath(const TKVFLIST& pane) const { return JoinPath(pane.Directory(), pane.ArcName); }

std::unique_ptr<archive::TArchiveFile> ArchivePanes::OpenFacade(const std::string& path, std::string* failed) {
  auto facade = std::make_unique<archive::TArchiveFile>(archive::win::ProgramArchiverServices(), folders_,
                                                        archive::win::HiddenProgressWindows());
  facade->SetFileName(path);
  // Each facade counts its progress steps from 1 again.
  progress_position_ = 0;
  // An entry that began and did not end failed; the first one is kept.
  auto pending = std::make_shared<std::string>();
  facade->OnProgress = [this, failed, pending](archive::TArchiveFile&, unsigned state,
                                               const archive::ExtractingInfoEx* info, bool&) {
    if (state == archive::kExtractEnd) pending->clear();
    if (state != archive::kExtractBegin || !info) return;
    // A new entry beginning while the previous one is still pending means the previous one did not
    // end; only the first such entry is stored.
    if (failed && failed->empty() && !pending->empty()) *failed = *pending;
    *pending = SjisToUtf8(info->source_file_name);
    if (hooks_.progress_step) hooks_.progress_step(*pending, ++progress_position_);
  };
  // Without a failed out-parameter, last_pending_ keeps the pending entry of the last facade that
  // asked for one.
  if (failed) last_pending_ = pending;
  return facade;
}

std::string ArchivePanes::FailedEntry(const std::string& failed) const {
  // When the run recorded no failure, the entry still pending at the end, which may be empty, is
  // reported instead.
  return failed.empty() && last_pending_ ? *last_pending_ : failed;
}

ArchivePanes::ProgressScope::ProgressScope(ArchivePanes& owner, int steps) : owner_(owner) {
  // The progress end hook runs only when begin_progress existed and returned true.
  shown_ = owner_.hooks_.begin_progress && owner_.hooks_.begin_progress(steps);
}

ArchivePanes::ProgressScope::~ProgressScope() {
  if (shown_ && owner_.hooks_.end_progress) owner_.hooks_.end_progress();
}

void ArchivePanes::ShowError(const std::string& message) {
  prompter_.Ask({message, "", PromptIcon::Error, PromptButtons::Ok});
}

bool ArchivePanes::ListArchive(TKVFLIST& pane) {
  archive::ArchiveLevelBuilder builder({pane.ArcDepth, pane.ArcPath}, clock_.NowDosTime());
  try {
    std::unique_ptr<archive::TArchiveFile> facade = OpenFacade(ArchivePath(pane));
    // Failing to open shows an error and leaves the pane's entries and marks unchanged.
    if (!facade->OpenArchive(form_.OwnerWindow(), kListMode)) {
      ShowError(std::string(archive_texts::kCannotOpen));
      return false;
    }
    archive::IndividualInfo info{};
    // FindFirst and FindNext return 0 while an entry was found; each entry is converted from the
    // DLLs' code page.
    for (int found = facade->FindFirst("*.*", &info); found == 0; found = facade->FindNext(&info))
      builder.Add(SjisToUtf8(info.file_name), info.original_size64, info.date, info.time);
    facade->CloseArchive();
  } catch (const archive::EArchiver& error) {
    ShowError(error.what());
    return false;
  }
  // The pane is only changed after the whole listing succeeded.
  pane.ClearMarks();
  pane.ArcMode = true;
  pane.SetEntries(builder.Take());
  pane.LoadDirectory();
  form_.RefreshPaneStatus(pane);
  return true;
}

void ArchivePanes::ResetArchiveState(TKVFLIST& pane) {
  pane.ArcMode = false;
  pane.ArcName.clear();
  pane.ArcDepth = 0;
  pane.ArcPath.clear();
  pane.ArcPathBS.clear();
}

void ArchivePanes::EmptyFolder(const std::string& folder) {
  // Nothing is done for an empty path, a path that is not a folder, or when no shell hook is set.
  if (folder.empty() || !folders_.IsFolder(folder) || !hooks_.shell_file_op) return;
  hooks_.shell_file_op("nil", {JoinPath(folder, "*.*")}, 20, 3);
}

bool ArchivePanes::Enter(TKVFLIST& pane, const std::string& name) {
  // The archive state is set before listing because ListArchive reads the name, depth and inner
  // path from the pane.
  pane.ArcPath.clear();
  pane.ArcPathBS.clear();
  pane.ArcName = name;
  pane.ArcMode = true;
  pane.ArcDepth = 1;
  EmptyFolder(TempFolder(pane));
  if (ListArchive(pane)) return true;
  // A failed listing returns the pane to its folder, with the cursor back on the archive.
  ResetArchiveState(pane);
  pane.RefreshKeepMarks();
  pane.LocateName(name, false);
  form_.RefreshPaneStatus(pane);
  return false;
}

bool ArchivePanes::EnterInArchivePane() {
  TKVFLIST& pane = form_.ActiveList();
  if (!pane.ArcMode) return false;
  const FileInfo* cursor = pane.CursorItem();
  if (!cursor) return true;
  if (cursor->IsParent()) {
    // ".." at the archive's top level leaves the archive.
    if (pane.ArcDepth < 2) return LeaveArchive();
    const std::string previous = archive::LastInnerPart(pane.ArcPath);
    // The inner folder is emptied and removed before the depth and path change, since InnerFolder
    // is derived from them.
    EmptyFolder(InnerFolder(pane));
    RemoveDirectoryW(win::WidePath(InnerFolder(pane)).c_str());
    --pane.ArcDepth;
    pane.ArcPath = archive::ParentInnerPath(pane.ArcPath);
    pane.ArcPathBS = archive::BackslashPath(pane.ArcPath);
    if (ListArchive(pane)) pane.LocateName(previous, false);
    return true;
  }
  if (!cursor->IsFolder()) return true;
  const std::string name(cursor->Name());
  const std::string saved_path = pane.ArcPath;
  ++pane.ArcDepth;
  // Inner paths join with "/"; the backslash form is kept beside it.
  pane.ArcPath = pane.ArcPath.empty() ? name : pane.ArcPath + "/" + name;
  pane.ArcPathBS = archive::BackslashPath(pane.ArcPath);
  // When the inner folder cannot be listed, depth and paths go back to where they were.
  if (!ListArchive(pane)) {
    --pane.ArcDepth;
    pane.ArcPath = saved_path;
    pane.ArcPathBS = archive::BackslashPath(saved_path);
    return true;
  }
  std::string mirror = TempFolder(pane);
  // Creates the temporary folder's mirror of each part of the inner path, one level at a time.
  for (std::string_view part : archive::SafeEntryParts(pane.ArcPath)) {
    mirror = JoinPath(mirror, part);
    CreateDirectoryW(win::WidePath(mirror).c_str(), nullptr);
  }
  return true;
}

bool ArchivePanes::LeaveArchive() {
  TKVFLIST& pane = form_.ActiveList();
  if (!pane.ArcMode) return false;
  const std::string name = pane.ArcName;
  ResetArchiveState(pane);
  EmptyFolder(TempFolder(pane));
  pane.LoadDirectory();
  pane.LocateName(name, false);
  form_.RefreshPaneStatus(pane);
  return true;
}

void ArchivePanes::FolderChanged(TKVFLIST& pane) {
  // Returns early only when the pane is neither in archive mode nor at a non-zero depth.
  if (!pane.ArcMode && pane.ArcDepth == 0) return;
  ResetArchiveState(pane);
  EmptyFolder(TempFolder(pane));
}

std::optional<std::string> ArchivePanes::ExtractCursorEntry(TKVFLIST& pane) {
  const FileInfo* cursor = pane.CursorItem();
  // Only a file under the cursor in an archive pane is extracted; its folder in the temporary tree
  // is returned.
  if (!pane.ArcMode || !cursor || cursor->IsFolder()) return std::nullopt;
  const std::vector<Marked> entry{{std::string(cursor->Name()), false}};
  if (!ExtractForTransfer(pane, entry)) return std::nullopt;
  return InnerFolder(pane);
}

}  // namespace karvo
