// The archive commands "ファイル解凍", "ファイル圧縮" and "自己解凍書庫の作成" (see archive_panes.h).
#include <windows.h>

#include "karvo/archive/archive_errors.h"
#include "karvo/archive/archive_pane_rules.h"
#include "karvo/archive/archive_texts.h"
#include "karvo/archive/win/archive_dialogs.h"
#include "karvo/archive/win/archive_panes.h"
#include "karvo/archive/win/archive_services_win.h"
#include "karvo/common/log_lines.h"
#include "karvo/panes/kvflist.h"
#include "karvo/settings/karvo_settings.h"
#include "platform/app_locations.h"
#include "platform/text/ascii_case.h"
#include "platform/text/paths.h"

namespace karvo {

namespace {

// The kind handed to hooks_.ask_dest_path when the typed-path choice is taken.
constexpr int kAskCompress = 3;
constexpr int kAskExtract = 4;

// The entries a command acts on: the marked ones, else the cursor entry (never "..").
std::vector<std::string> CommandNames(const TKVFLIST& pane) {
  std::vector<std::string> names;
  for (int i = 0; i < pane.Count(); ++i)
    if (pane.Marked(i) && !pane.Item(i).IsParent()) names.emplace_back(pane.Item(i).Name());
  // The cursor entry counts only when nothing usable is marked; a pane with only ".." marked and
  // the cursor on ".." gives an empty list.
  if (names.empty() && pane.CursorItem() && !pane.CursorItem()->IsParent())
    names.emplace_back(pane.CursorItem()->Name());
  return names;
}

// Re-reads each folder pane that shows `folder`.
void RefreshFolderPanes(MainContext& form, const std::string& folder) {
  for (PaneSide side : {PaneSide::kLeft, PaneSide::kRight}) {
    TKVFLIST& shown = form.Pane(side);
    // Panes in archive mode are skipped; the match ignores ASCII case and a trailing "\", so
    // "C:\Work\" matches "c:\work".
    if (!shown.ArcMode && EqualsIgnoringAsciiCase(StripTailYen(shown.Directory()), StripTailYen(folder)))
      shown.RefreshKeepMarks();
  }
}

}  // namespace

std::optional<std::string> ArchivePanes::ChooseDestination(std::string_view caption, int ask_kind,
                                                           std::string_view tree_choice) {
  TKVFLIST& active = form_.ActiveList();
  TKVFLIST& opposite = form_.OppositeList();
  enum Choice { kOpposite, kActive, kTyped, kTree };
  std::vector<std::string> captions;
  std::vector<Choice> choices;
  // captions and choices grow in step, so the dialog's index picks the matching Choice; with the
  // opposite drive not writable, index 0 means kActive.
  if (drives_.PaneDriveWritable(opposite)) {
    captions.emplace_back(archive_texts::kToOpposite);
    choices.push_back(kOpposite);
  }
  if (drives_.PaneDriveWritable(active)) {
    captions.emplace_back(archive_texts::kToActive);
    choices.push_back(kActive);
  }
  captions.emplace_back(archive_texts::kTypedPath);
  choices.push_back(kTyped);
  captions.emplace_back(tree_choice);
  choices.push_back(kTree);
  TArcDestDlg dialog(std::string(caption), captions);
  if (dialog.RunModal(form_.OwnerWindow()) != IDOK) return std::nullopt;
  std::string folder;
  // The clamp keeps any index the dialog returns inside choices.
  switch (choices[static_cast<size_t>(std::clamp(dialog.choice(), 0, static_cast<int>(choices.size()) - 1))]) {
    case kOpposite: folder = opposite.Directory(); break;
    case kActive: folder = active.Directory(); break;
    case kTyped: {
      if (!hooks_.ask_dest_path) return std::nullopt;
      const std::optional<std::string> typed = hooks_.ask_dest_path(ask_kind);
      if (!typed) return std::nullopt;
      folder = *typed;
      break;
    }
    case kTree:
      // After a tree selection succeeds, the destination is read from the opposite pane's folder.
      if (!hooks_.select_in_tree || !hooks_.select_in_tree()) return std::nullopt;
      folder = opposite.Directory();
      break;
  }
  // An empty result falls back to the active pane's folder; the trailing "\" is stripped so
  // callers add exactly one.
  if (folder.empty()) folder = active.Directory();
  return StripTailYen(folder);
}

void ArchivePanes::ExtractCommand() {
  TKVFLIST& pane = form_.ActiveList();
  if (pane.ArcMode) return;
  const std::vector<std::string> names = CommandNames(pane);
  if (names.empty()) return;
  const std::optional<std::string> destination =
      ChooseDestination(archive_texts::kExtractCaption, kAskExtract, archive_texts::kTreeSelect);
  if (!destination) return;
  const std::string folder = StripTailYen(pane.Directory());
  for (const std::string& name : names) {
    const std::string path = JoinPath(folder, name);
    try {
      // Names with no known archive type are skipped without a log line.
      if (archive::DetectTypeByName(path, archive::win::ProgramArchiverServices()) == archive::TArchiverType::atNone)
        continue;
      // Progress is shown with 0 steps and ended by the scope's destructor at the end of each
      // name's turn.
      const ProgressScope progress(*this, 0);
      std::unique_ptr<archive::TArchiveFile> facade = OpenFacade(path);
      facade->SetOutputSize(8192);
      const archive::TArchiverOptions options = archive::ExtractCommandOptions(ProgramFile("pach.wok"));
      const int result = facade->ExtractFiles(form_.OwnerWindow(), &options, {}, *destination + "\\");
      // Only a result of 0 counts as extracted; any other value logs a failure and shows an error
      // for that name, and the loop goes on.
      if (result == 0) {
        form_.AppendLog(log_line::Extract(folder, name));
      } else {
        form_.AppendLog(log_line::WithResult("[:解凍:] " + path + "...", log_line::Result::kFailed));
        ShowError(name + std::string(archive_texts::kArchiveNotExtracted));
      }
    } catch (const archive::EArchiver& error) {
      ShowError(error.what());
      // An archiver exception stops the loop, so the remaining names are not tried and no ready
      // line is logged for this one.
      break;
    }
    form_.AppendLog(log_line::kReady);
  }
  // Runs once, after every name, whether or not any extraction succeeded.
  RefreshFolderPanes(form_, *destination);
}

void ArchivePanes::Pack(const std::string& archive_path, const std::string& folder,
                        const std::vector<std::string>& names) {
  form_.AppendLog(log_line::Compress(archive_path));
  int result = 0;
  try {
    // One progress step per name being packed.
    const ProgressScope progress(*this, static_cast<int>(names.size()));
    std::unique_ptr<archive::TArchiveFile> facade = OpenFacade(archive_path);
    const archive::TArchiverOptions options = archive::CompressCommandOptions(ProgramFile("pach.wok"));
    result = facade->PackFiles(form_.OwnerWindow(), &options, names, StripTailYen(folder) + "\\");
  } catch (const archive::EArchiver& error) {
    // An exception gives -1: every name is logged as failed, but the error has already been shown,
    // so the message for positive results below is not repeated.
    result = -1;
    ShowError(error.what());
  }
  for (const std::string& name : names) {
    form_.AppendLog(result == 0 ? log_line::CompressTarget(name)
                                : log_line::WithResult(log_line::Arrow(name) + "...", log_line::Result::kFailed));
  }
  if (result > 0) ShowError(FileNamePart(archive_path) + std::string(archive_texts::kNotMade));
  form_.AppendLog(log_line::kReady);
}

void ArchivePanes::CompressCommand() {
  TKVFLIST& pane = form_.ActiveList();
  if (pane.ArcMode) return;
  const FileInfo* cursor = pane.CursorItem();
  if (!cursor) return;
  // The cursor name's body is the proposed archive name; on ".." it is empty.
  const std::string body(cursor->IsParent() ? std::string_view() : cursor->Body());
  bool auto_marked = false;
  // With nothing marked the cursor entry is marked for the command and unmarked again by finish.
  if (pane.MarkCount() == 0) {
    if (cursor->IsParent()) return;
    pane.SetMark(pane.Cursor, true);
    auto_marked = true;
  }
  const std::vector<std::string> names = CommandNames(pane);
  for (const std::string& name : names) {
    // Each target is recorded as a "mark" alias line and echoed to the log only when recording
    // accepts it.
    const std::string line = "mark " + Quoted(name);
    if (form_.RecordAliasCommand(line)) form_.AppendLog(log_line::AliasEcho(line));
  }
  // Undoes the temporary mark and refreshes the pane; every exit after this point calls it.
  const auto finish = [&] {
    if (auto_marked) pane.ClearMarks();
    pane.Redraw();
    pane.CountMarks();
    form_.RefreshPaneStatus(pane);
  };
  const std::optional<std::string> destination =
      ChooseDestination(archive_texts::kCompressCaption, kAskCompress, archive_texts::kTreeShow);
  if (!destination) return finish();
  TPackDlg dialog(body);
  // Cancel or an empty name ends the command without packing.
  if (dialog.RunModal(form_.OwnerWindow()) != IDOK || dialog.name().empty()) return finish();
  const std::string archive_path = JoinPath(*destination, archive::PackArchiveName(dialog.name(), dialog.type()));
  // names were collected before this, so clearing the marks here does not change what is packed.
  if (form_.Settings().key_info.clear_marks) pane.ClearMarks();
  const std::string line = "pack " + Quoted(archive_path);
  if (form_.RecordAliasCommand(line)) form_.AppendLog(log_line::AliasEcho(line));
  Pack(archive_path, pane.Directory(), names);
  finish();
  RefreshFolderPanes(form_, *destination);
}

void ArchivePanes::SelfExtracting() {
  TKVFLIST& pane = form_.ActiveList();
  TSfxDlg dialog;
  // The dialog is shown before the cursor entry is checked, so OK on an unsuitable entry does
  // nothing further.
  if (dialog.RunModal(form_.OwnerWindow()) != IDOK) return;
  const FileInfo* cursor = pane.CursorItem();
  if (pane.ArcMode || !cursor || cursor->IsFolder() || !archive::SfxSourceAccepted(cursor->Name())) return;
  const std::string folder = StripTailYen(pane.Directory());
  try {
    std::unique_ptr<archive::TArchiveFile> facade = OpenFacade(JoinPath(folder, cursor->Name()));
    archive::TArchiverOptions options = archive::SfxOptions(ProgramFile("pach.wok"));
    archive::ApplySfxChoices(options, dialog.kind(), dialog.upper_case(), dialog.all_files());
    // The self-extracting archive is made in the pane's own folder; any non-zero result reports
    // that it was not made.
    if (facade->MakeSfx(form_.OwnerWindow(), &options, folder) != 0)
      ShowError(std::string(cursor->Name()) + std::string(archive_texts::kNotMade));
  } catch (const archive::EArchiver& error) {
    ShowError(error.what());
  }
  // The active pane is re-read because the new file appears in its folder.
  pane.RefreshKeepMarks();
  form_.RefreshPaneStatus(pane);
}

}  // namespace karvo
