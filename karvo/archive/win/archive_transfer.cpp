// Copy and move out of, into and between archives, and delete inside an archive (see archive_panes.h).
// Entries travel through the panes' temporary folders: an archive side is extracted into its pane's
// folder first and packed from the opposite pane's folder; nothing reaches a destination before the
// archiver has finished without an error.
#include <windows.h>

#include "karvo/archive/archive_errors.h"
#include "karvo/archive/archive_pane_rules.h"
#include "karvo/archive/archive_texts.h"
#include "karvo/archive/win/archive_panes.h"
#include "karvo/archive/win/archive_services_win.h"
#include "karvo/common/log_lines.h"
#include "karvo/common/shell_operation_codes.h"
#include "karvo/panes/kvflist.h"
#include "karvo/settings/karvo_settings.h"
#include "platform/app_locations.h"
#include "platform/text/ascii_case.h"
#include "platform/text/codepage.h"
#include "platform/text/paths.h"
#include "platform/win/wide.h"

namespace karvo {

namespace {

// Both sides pass through StripTailYen and are compared ignoring ASCII case only, so "C:\Work\"
// matches "c:\work", while non-ASCII letters must match exactly.
bool SameFolder(std::string_view a, std::string_view b) {
  return EqualsIgnoringAsciiCase(StripTailYen(a), StripTailYen(b));
}

// Any attribute result counts, so a folder is reported as existing just like a file.
bool Exists(const std::string& path) {
  return GetFileAttributesW(win::WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Creates each level of the inner path in turn under root, using only the parts SafeEntryParts
// yields; CreateDirectoryW failing on an existing level is ignored, so calling it again for the
// same path changes nothing.
void MakeFolders(const std::string& root, std::string_view inner_bs) {
  std::string folder = root;
  for (std::string_view part : archive::SafeEntryParts(inner_bs)) {
    folder = JoinPath(folder, part);
    CreateDirectoryW(win::WidePath(folder).c_str(), nullptr);
  }
}

}  // namespace

// An empty inner path means the pane is at the archive's top level, whose mirror is the temporary
// folder itself.
std::string ArchivePanes::InnerFolder(TKVFLIST& pane) {
  const std::string temp = TempFolder(pane);
  return pane.ArcPathBS.empty() ? temp : JoinPath(temp, pane.ArcPathBS);
}

// The ".." entry is never taken even when marked; each entry keeps whether it is a folder, which
// TransferName needs.
std::vector<ArchivePanes::Marked> ArchivePanes::MarkedEntries(TKVFLIST& pane) {
  std::vector<Marked> marked;
  for (int i = 0; i < pane.Count(); ++i) {
    const FileInfo& entry = pane.Item(i);
    if (pane.Marked(i) && !entry.IsParent()) marked.push_back({std::string(entry.Name()), entry.IsFolder()});
  }
  return marked;
}

// One archiver name per marked entry, in the same order, built from the pane's depth and inner
// path.
std::vector<std::string> ArchivePanes::TransferNames(const TKVFLIST& pane, const std::vector<Marked>& marked) const {
  const archive::ArchiveLevel level{pane.ArcDepth, pane.ArcPath};
  std::vector<std::string> names;
  for (const Marked& entry : marked) names.push_back(archive::TransferName(level, entry.name, entry.folder));
  return names;
}

// Without a shell hook the move counts as failed.
bool ArchivePanes::ShellMove(const std::vector<std::string>& sources, const std::string& target, int flags) {
  return hooks_.shell_file_op && hooks_.shell_file_op(target, sources, flags, kShellMove);
}

// Only existing paths are passed, and no call is made when none exist, so this can run both before
// and after an operation whatever was left behind.
void ArchivePanes::DeletePaths(const std::vector<std::string>& paths) {
  std::vector<std::string> present;
  for (const std::string& path : paths)
    if (Exists(path)) present.push_back(path);
  if (!present.empty() && hooks_.shell_file_op) hooks_.shell_file_op("nil", present, kShellSilent, kShellDelete);
}

// The archiver gets the temporary folder as its base and names that keep their inner folders, so
// the entries land under the mirror of the inner path, which is created first.
bool ArchivePanes::ExtractForTransfer(TKVFLIST& pane, const std::vector<Marked>& marked) {
  const std::string inner = InnerFolder(pane);
  MakeFolders(TempFolder(pane), pane.ArcPathBS);
  std::vector<std::string> copies;
  for (const Marked& entry : marked) copies.push_back(JoinPath(inner, entry.name));
  DeletePaths(copies);  // an earlier copy never stands in for the entry
  std::string current;
  int result = 0;
  try {
    // The copy bar counts one step per marked entry; the scope puts it away when the block ends,
    // also when an exception leaves it.
    const ProgressScope progress(*this, static_cast<int>(marked.size()));
    // `current` receives the entry the archiver began last without ending; it is read after the
    // facade is gone.
    std::unique_ptr<archive::TArchiveFile> facade = OpenFacade(ArchivePath(pane), &current);
    const archive::TArchiverOptions options = archive::TransferOutOptions(ProgramFile("pach.wok"));
    result = facade->ExtractFiles(form_.OwnerWindow(), &options, TransferNames(pane, marked),
                                  StripTailYen(TempFolder(pane)) + "\\");
  } catch (const archive::EArchiver& error) {
    DeletePaths(copies);
    ShowError(error.what());
    return false;
  }
  // A zero result is not enough: every expected copy must also exist, so an entry the archiver
  // skipped without an error still fails the whole transfer.
  bool complete = result == 0;
  for (const std::string& copy : copies) complete = complete && Exists(copy);
  if (complete) return true;
  DeletePaths(copies);
  // When no entry was left unfinished, the log line and the message name the archive instead.
  const std::string entry = FailedEntry(current);
  const std::string failed = entry.empty() ? pane.ArcName : entry;
  form_.AppendLog(log_line::WithResult("[:解凍:] " + failed + " ...", log_line::Result::kFailed));
  ShowError(failed + std::string(archive_texts::kEntryNotExtracted));
  return false;
}

bool ArchivePanes::PackInto(TKVFLIST& pane, const std::vector<std::string>& names, const std::string& base,
                            const archive::TArchiverOptions& options) {
  // The base gets exactly one trailing backslash, e.g. both "C:\Tmp\" and "C:\Tmp" become
  // "C:\Tmp\".
  return ChangeArchive(pane, [&](archive::TArchiveFile& facade) {
    return facade.PackFiles(form_.OwnerWindow(), &options, names, StripTailYen(base) + "\\");
  });
}

// Removal builds its own options; the base is passed unchanged, and Delete passes it empty.
bool ArchivePanes::RemoveFrom(TKVFLIST& pane, const std::vector<std::string>& names, const std::string& base) {
  return ChangeArchive(pane, [&](archive::TArchiveFile& facade) {
    const archive::TArchiverOptions options = archive::RemovalOptions(ProgramFile("pach.wok"));
    return facade.DeleteFiles(form_.OwnerWindow(), &options, names, base);
  });
}

// The facade lives only inside the try block, so it is released before the result is judged; an
// exception from opening or changing is shown with its own text, a nonzero result as the archive
// not written.
bool ArchivePanes::ChangeArchive(TKVFLIST& pane, const std::function<int(archive::TArchiveFile&)>& change) {
  int result = 0;
  try {
    const ProgressScope progress(*this, 0);
    std::unique_ptr<archive::TArchiveFile> facade = OpenFacade(ArchivePath(pane));
    result = change(*facade);
  } catch (const archive::EArchiver& error) {
    ShowError(error.what());
    return false;
  }
  if (result == 0) return true;
  ShowError(pane.ArcName + std::string(archive_texts::kNotWritten));
  return false;
}

// An exception from detection becomes atNone instead of reaching the caller.
archive::TArchiverType ArchivePanes::TypeOf(const TKVFLIST& pane) {
  try {
    return archive::DetectTypeByName(ArchivePath(pane), archive::win::ProgramArchiverServices());
  } catch (const archive::EArchiver&) {
    return archive::TArchiverType::atNone;
  }
}

// The cursor keeps its index but is clamped to the new list, e.g. cursor 7 with 5 entries now goes
// to 4 and an empty list gives 0; when listing fails the pane is left as ListArchive left it.
void ArchivePanes::Relist(TKVFLIST& pane) {
  const int cursor = pane.Cursor;
  if (!ListArchive(pane)) return;
  pane.Cursor = std::min(cursor, std::max(pane.Count() - 1, 0));
  pane.Redraw();
}

// Returns false only when neither side involves an archive, so the caller does the plain file
// operation; every other case, refusals and failures included, returns true because it was handled
// here.
bool ArchivePanes::Transfer(int kind, const std::string& destination) {
  TKVFLIST& active = form_.ActiveList();
  TKVFLIST& opposite = form_.OppositeList();
  // A plain destination equal to the folder of an archive opposite pane means packing into that
  // archive.
  const bool into_archive = opposite.ArcMode && SameFolder(destination, opposite.Directory());
  if (!active.ArcMode && !into_archive) return false;
  const std::vector<Marked> marked = MarkedEntries(active);
  if (marked.empty()) return true;
  // Both capability checks run before anything is extracted, so a refused operation leaves the
  // panes and files untouched; kind 1, a move, must also remove the entries from the source
  // archive.
  if (into_archive && !archive::AddsToExistingArchive(TypeOf(opposite))) {
    ShowError(std::string(archive_texts::kCannotAdd));
    return true;
  }
  if (active.ArcMode && kind == 1 && !archive::RemovesEntries(TypeOf(active))) {
    ShowError(std::string(archive_texts::kCannotRemove));
    return true;
  }
  if (active.ArcMode) {
    TransferOut(kind, destination, marked, into_archive);
  } else {
    TransferIn(kind, marked);
  }
  SetForegroundWindow(form_.OwnerWindow());
  return true;
}

// One log line per entry: a move for kind 1, a copy for any other kind.
void ArchivePanes::LogTransfer(int kind, const std::vector<Marked>& marked, bool done) {
  const log_line::Result result = done ? log_line::Result::kDone : log_line::Result::kFailed;
  for (const Marked& entry : marked)
    form_.AppendLog(kind == 1 ? log_line::Move(entry.name, result) : log_line::Copy(entry.name, result));
}

// Order: extract into the active pane's temporary folder, move the copies to the destination (or
// into the opposite pane's temporary folder and pack from there), clear the temporaries, and
// remove the entries from the source archive only after a successful move.
void ArchivePanes::TransferOut(int kind, const std::string& destination, const std::vector<Marked>& marked,
                               bool into_archive) {
  TKVFLIST& active = form_.ActiveList();
  TKVFLIST& opposite = form_.OppositeList();
  // Marks are cleared before the work when the setting asks for it, whatever the outcome.
  if (form_.Settings().key_info.clear_marks) active.ClearMarks();
  if (!ExtractForTransfer(active, marked)) {
    LogTransfer(kind, marked, false);
    active.Redraw();
    return;
  }
  const std::string from = InnerFolder(active);
  std::vector<std::string> sources;
  for (const Marked& entry : marked) sources.push_back(JoinPath(from, entry.name));
  bool done = false;
  if (into_archive) {
    const std::string to = InnerFolder(opposite);
    MakeFolders(TempFolder(opposite), opposite.ArcPathBS);
    std::vector<std::string> names;
    std::vector<std::string> copies;
    for (const Marked& entry : marked) {
      // Names are relative to the opposite pane's temporary folder, so they carry its inner path,
      // e.g. inner path "doc" and entry "a.txt" give "doc\a.txt".
      names.push_back(opposite.ArcPathBS.empty() ? entry.name : opposite.ArcPathBS + "\\" + entry.name);
      copies.push_back(JoinPath(to, entry.name));
    }
    // Packing runs only after the shell move succeeded; the moved copies are deleted afterwards in
    // either case.
    done = ShellMove(sources, to, kShellSilentMakeFolders) &&
           PackInto(opposite, names, TempFolder(opposite), archive::PackingOptions(true, ProgramFile("pach.wok")));
    DeletePaths(copies);
  } else {
    done = ShellMove(sources, StripTailYen(destination), kShellSilent);
  }
  // Removes whatever the shell move did not take, e.g. everything after a failed move.
  DeletePaths(sources);
  LogTransfer(kind, marked, done);
  // Entries leave the source archive only after a successful transfer; if that removal fails it is
  // shown, but the log lines already written stay as they are.
  if (done && kind == 1)
    RemoveFrom(active, TransferNames(active, marked),
               into_archive ? ProgramFile("Temp") + "\\" : StripTailYen(destination) + "\\");
  // An archive opposite pane is relisted to show the packed entries; a plain one is refreshed only
  // when it shows the destination folder.
  if (opposite.ArcMode) {
    Relist(opposite);
  } else if (SameFolder(opposite.Directory(), destination)) {
    opposite.RefreshKeepMarks();
  }
  // A move changed the source archive, so it is relisted; after a copy a redraw is enough for the
  // marks.
  if (kind == 1) {
    Relist(active);
  } else {
    active.Redraw();
  }
}

// With the opposite depth at most 1 the files are packed straight from the active pane's folder;
// deeper, they are first copied under the mirror of the inner path so their names carry that path.
void ArchivePanes::TransferIn(int kind, const std::vector<Marked>& marked) {
  TKVFLIST& active = form_.ActiveList();
  TKVFLIST& opposite = form_.OppositeList();
  std::vector<std::string> paths;
  for (const Marked& entry : marked) paths.push_back(JoinPath(active.Directory(), entry.name));
  bool done = false;
  if (opposite.ArcDepth <= 1) {
    std::vector<std::string> names;
    for (const Marked& entry : marked) names.push_back(entry.name);
    done = PackInto(opposite, names, active.Directory(), archive::PackingOptions(false, ProgramFile("pach.wok")));
  } else {
    const std::string to = InnerFolder(opposite);
    MakeFolders(TempFolder(opposite), opposite.ArcPathBS);
    std::vector<std::string> names;
    std::vector<std::string> copies;
    for (const Marked& entry : marked) {
      names.push_back(opposite.ArcPathBS + "\\" + entry.name);
      copies.push_back(JoinPath(to, entry.name));
    }
    // A leftover copy is removed first so that it cannot be packed in place of the current file.
    DeletePaths(copies);
    // Copying rather than moving keeps the sources where they are until the packing has succeeded.
    done = hooks_.shell_file_op && hooks_.shell_file_op(to, paths, kShellSilent, kShellCopy) &&
           PackInto(opposite, names, TempFolder(opposite), archive::PackingOptions(true, ProgramFile("pach.wok")));
    DeletePaths(copies);
  }
  LogTransfer(kind, marked, done);
  // Relisted whatever the outcome, so the pane shows the archive as it now is.
  Relist(opposite);
  // A move deletes its sources only once they are in the archive.
  if (done && kind == 1) DeletePaths(paths);
  // A move always clears the marks; a copy clears them only when the setting asks.
  if (form_.Settings().key_info.clear_marks || kind == 1) active.ClearMarks();
  if (kind == 1) {
    active.RefreshKeepMarks();
  } else {
    active.Redraw();
  }
}

// Returns false for a plain pane so the caller deletes files itself; otherwise true, even when the
// user cancels or the removal fails.
bool ArchivePanes::Delete() {
  TKVFLIST& pane = form_.ActiveList();
  if (!pane.ArcMode) return false;
  const std::vector<Marked> marked = MarkedEntries(pane);
  if (marked.empty()) return true;
  if (prompter_.Ask({std::string(archive_texts::kDeleteQuestion), "", PromptIcon::Information,
                     PromptButtons::OkCancel}) != PromptAnswer::Ok)
    return true;
  // Log lines join the archive name with each entry's archiver name and are written only when the
  // removal succeeded; the pane is relisted either way.
  if (RemoveFrom(pane, TransferNames(pane, marked), "")) {
    for (const Marked& entry : marked)
      form_.AppendLog(log_line::Delete(
          JoinPath(pane.ArcName, archive::TransferName({pane.ArcDepth, pane.ArcPath}, entry.name, false)), true));
  }
  Relist(pane);
  SetForegroundWindow(form_.OwnerWindow());
  return true;
}

}  // namespace karvo
