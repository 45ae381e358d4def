// The file operations in FTP panes: downloads, uploads, deletes and new folders on the server, each file
// with its log line, and the copy bar while files move (see ftp_subsystem.h).
#include <algorithm>

#include "karvo/common/log_lines.h"
#include "karvo/common/win/copy_panel.h"
#include "karvo/ftp/ftp_pane_rules.h"
#include "karvo/ftp/ftp_pane_texts.h"
#include "karvo/ftp/win/ftp_subsystem.h"
#include "karvo/panes/kvflist.h"
#include "karvo/settings/karvo_settings.h"
#include "platform/text/paths.h"

namespace karvo {
namespace {

// Shows progress in whole megabytes, rounded down: 1.5 MB done shows "1 MB".
constexpr uint64_t kMegabyte = 1 << 20;

// Returns indexes of marked entries, skipping ".." even when it is marked.
std::vector<int> MarkedEntries(const TKVFLIST& pane) {
  std::vector<int> marked;
  for (int i = 0; i < pane.Count(); ++i)
    if (pane.Marked(i) && !pane.Item(i).IsParent()) marked.push_back(i);
  return marked;
}

// Success logs as done, a user cancel as stopped, and any other error as failed.
log_line::Result ResultOf(const FtpResult& result) {
  if (result) return log_line::Result::kDone;
  return result.error == FtpError::Cancelled ? log_line::Result::kStopped : log_line::Result::kFailed;
}

}  // namespace

// Picks the type per file from ascii_extensions_, which FtpOpen loads. For example, "readme.TXT"
// with the list "txt;htm" goes ASCII, and "a.zip" goes binary.
FtpResult FtpSubsystem::SelectType(const std::string& name) {
  return client_->SetTransferType(ftp_pane::IsAsciiName(name, ascii_extensions_) ? FtpTransferType::Ascii
                                                                                 : FtpTransferType::Binary);
}

// The direction comes from the panes. An active FTP pane downloads into `destination`. An FTP pane
// opposite a local one uploads into ftp_path_. With neither, nothing is sent, but the marks are
// still handled.
void FtpSubsystem::TransferMarked(bool move, const std::string& destination) {
  // Neither direction removes the source: a move copies, and its lines say so.
  (void)move;
  TKVFLIST& active = form_.ActiveList();
  TKVFLIST& opposite = form_.OppositeList();
  if (active.FtpMode) {
    Download(active, destination);
  } else if (opposite.FtpMode) {
    Upload(active, opposite);
  }
  // A move always clears the marks, since its sources stay in place.
  if (form_.Settings().key_info.clear_marks || move) active.ClearMarks();
  active.Redraw();
}

void FtpSubsystem::Download(TKVFLIST& pane, const std::string& destination) {
  working_ = &pane;
  const std::vector<int> marked = MarkedEntries(pane);
  ShowTransferBar(static_cast<int>(marked.size()));
  int done = 0;
  for (int index : marked) {
    const FileInfo& entry = pane.Item(index);
    const std::string name(entry.Name());
    // Each marked folder shows its own message and is skipped; the batch goes on.
    if (entry.IsFolder()) {
      prompter_.Inform(std::string(ftp_pane_text::kFolderCopyNotYet));
      continue;
    }
    // A server name that Windows cannot store is logged as failed and skipped, without stopping
    // the batch.
    if (CheckFtpName(name) != FtpNameCheck::Ok) {
      Log(log_line::Copy(ftp_path_ + name, log_line::Result::kFailed));
      prompter_.Inform(std::string(ftp_pane_text::kNotLocalName) + name);
      continue;
    }
    if (panel_) {
      panel_->SetFile(name);
      panel_->SetFolder(ftp_path_);
      panel_->SetFileProgress(0);
    }
    FtpResult result = SelectType(name);
    // The name is relative: there is no folder change first, so this relies on the server folder
    // set by the last listing.
    if (result) result = client_->Download(name, JoinPath(destination, name));
    Log(log_line::Copy(ftp_path_ + name, ResultOf(result)));
    // The first failure ends the batch. The bar goes first, so the error box shows without it. The
    // second HideTransferBar below then does nothing.
    if (!result) {
      HideTransferBar();
      Failed(result);
      break;
    }
    // Only finished downloads advance the job bar; skipped entries do not.
    if (panel_) panel_->SetJobProgress(++done);
  }
  HideTransferBar();
  for (PaneSide side : {PaneSide::kLeft, PaneSide::kRight}) {
    TKVFLIST& local = form_.Pane(side);
    // StripTailYen makes "C:\tmp\" and "C:\tmp" compare equal, so any local pane showing the
    // destination picks up the new files.
    if (!local.FtpMode && StripTailYen(local.Directory()) == StripTailYen(destination)) local.RefreshKeepMarks();
  }
  // FtpPane is null when a failure closed the connection.
  if (TKVFLIST* ftp = FtpPane()) SetTitle(*ftp, Title());
}

void FtpSubsystem::Upload(TKVFLIST& local, TKVFLIST& remote) {
  working_ = &remote;
  const std::vector<int> marked = MarkedEntries(local);
  ShowTransferBar(static_cast<int>(marked.size()));
  // One folder change covers the whole batch. If it fails, the loop ends at once and Failed
  // reports it below.
  FtpResult result = client_->ChangeFolder(ftp_path_);
  int done = 0;
  for (int index : marked) {
    // Checked at the top, so a failed upload ends the loop. Folder skips leave `result` unchanged.
    if (!result) break;
    const FileInfo& entry = local.Item(index);
    const std::string name(entry.Name());
    if (entry.IsFolder()) {
      prompter_.Inform(std::string(ftp_pane_text::kFolderCopyNotYet));
      continue;
    }
    const std::string path = JoinPath(local.Directory(), name);
    if (panel_) {
      panel_->SetFile(name);
      panel_->SetFolder(ftp_path_);
      panel_->SetFileProgress(0);
    }
    result = SelectType(name);
    // Stored under its own name in the server folder that the change above selected.
    if (result) result = client_->Upload(path, name);
    Log(log_line::Copy(path, ResultOf(result)));
    if (result && panel_) panel_->SetJobProgress(++done);
  }
  HideTransferBar();
  if (!result) {
    Failed(result);
    // A lost connection already returned the pane to its local folder, so there is nothing to
    // relist.
    if (!remote.FtpMode) return;
  }
  // Also runs after a partial failure, so the files that did arrive show.
  Relist(remote);
}

// One confirmation covers all marked entries. Folders go through RemoveFolder, and the first
// failure stops the rest. The marks are cleared whatever happened.
void FtpSubsystem::DeleteMarked(TKVFLIST& pane) {
  if (!pane.FtpMode) return;
  working_ = &pane;
  if (prompter_.Ask({std::string(ftp_pane_text::kConfirmDelete), "", PromptIcon::Information,
                     PromptButtons::OkCancel}) != PromptAnswer::Ok)
    return;
  FtpResult result;
  for (int index : MarkedEntries(pane)) {
    const FileInfo& entry = pane.Item(index);
    const std::string name(entry.Name());
    result = entry.IsFolder() ? client_->RemoveFolder(name) : client_->DeleteRemoteFile(name);
    Log(log_line::Delete(ftp_path_ + name, result.ok()));
    if (!result) break;
  }
  pane.ClearMarks();
  if (!result) {
    Failed(result);
    if (!pane.FtpMode) return;
  }
  Relist(pane);
}

// False for a local pane, so it handles only FTP panes, and also when the server refused.
bool FtpSubsystem::MakeFolder(TKVFLIST& pane, const std::string& name) {
  if (!pane.FtpMode) return false;
  working_ = &pane;
  FtpResult result = client_->ChangeFolder(ftp_path_);
  if (result) result = client_->MakeFolder(name);
  const std::string line = log_line::MakeFolder(ftp_path_ + name);
  // A success logs the plain line; a failure adds the failed result to it.
  Log(result ? line : log_line::WithResult(line, log_line::Result::kFailed));
  if (!result) {
    Failed(result);
    return false;
  }
  // With enter_new_folder, the listing below opens the new folder. Without it, the same folder is
  // relisted and the cursor goes to the new name. The listing's outcome does not change the true
  // answer.
  if (form_.Settings().key_info.enter_new_folder) ftp_path_ = ftp_pane::ChildPath(ftp_path_, name);
  ListFtpFolder(pane);
  if (!form_.Settings().key_info.enter_new_folder) pane.LocateName(name, false);
  return true;
}

// The folder name is not used: the PWD serves as a connection check. If it fails while the
// connection stays up, the folder is listed anyway.
void FtpSubsystem::Relist(TKVFLIST& pane) {
  std::string current;
  const FtpResult result = client_->CurrentFolder(current);
  if (!result) {
    Failed(result);
    if (!pane.FtpMode) return;
  }
  ListFtpFolder(pane);
  form_.RefreshPaneStatus(pane);
}

void FtpSubsystem::ShowTransferBar(int count) {
  if (!panel_) {
    // The bar's current child is kept so HideTransferBar can put it back.
    previous_bar_content_ = GetWindow(form_.CopyBarWindow(), GW_CHILD);
    panel_ = std::make_unique<CopyPanel>();
    panel_->Create(form_.CopyBarWindow());
    // The caption change shows the cancel was taken. The running call then ends as Cancelled,
    // which logs as stopped.
    panel_->SetOnCancel([this] {
      panel_->SetCancelCaption(kCancellingCaption);
      client_->Cancel();
    });
  }
  form_.SetCopyBarContent(panel_->hwnd());
  BringWindowToTop(panel_->hwnd());
  // The panel is reused across batches while it exists, so Reset clears the last batch's figures.
  panel_->Reset();
  panel_->SetJobRange(count);
  form_.ShowCopyBar(true);
}

void FtpSubsystem::HideTransferBar() {
  if (!panel_) return;
  const HWND focus = GetFocus();
  // Read before the panel is destroyed, because afterwards the focus can no longer be traced to
  // it.
  const bool focus_in_bar = focus && (focus == panel_->hwnd() || IsChild(panel_->hwnd(), focus));
  form_.ShowCopyBar(false);
  panel_.reset();
  form_.SetCopyBarContent(previous_bar_content_);
  previous_bar_content_ = nullptr;
  // A click on "中止" gave the bar the focus: keys go to the active pane again, not to the bar that is
  // gone (with no focus they would arrive as system keys and be ignored).
  if (focus_in_bar || !GetFocus()) form_.ActivatePane(form_.ActiveSide());
}

void FtpSubsystem::OnFtpProgress(uint64_t done, uint64_t total) {
  if (!panel_) return;
  // The percentage is capped at 100: 3 MB of 4 MB gives 75. A total of 0 leaves the file bar as it
  // was.
  if (total > 0) panel_->SetFileProgress(static_cast<int>(std::min<uint64_t>(done * 100 / total, 100)));
  panel_->SetMegabytes(std::to_string(done / kMegabyte) + " MB");
}

}  // namespace karvo
