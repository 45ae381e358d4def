// The FTP panes: the connection, listing, Enter and leaving (see ftp_subsystem.h); the transfers are in
// ftp_transfers.cpp.
#include "karvo/ftp/win/ftp_subsystem.h"

#include "karvo/common/log_lines.h"
#include "karvo/common/win/copy_panel.h"
#include "karvo/ftp/ftp_pane_rules.h"
#include "karvo/ftp/ftp_pane_texts.h"
#include "karvo/ftp/win/ftp_dialog.h"
#include "karvo/panes/kvflist.h"
#include "karvo/settings/settings_service.h"

namespace karvo {
namespace {

// The port narrows to 16 bits. Ports that come from the dialog are already limited to 1..65535 by
// PortOf.
FtpServer ServerOf(const FtpSite& site) {
  FtpServer server;
  server.host = site.host;
  server.port = static_cast<uint16_t>(site.port);
  server.user = site.user;
  server.password = site.password;
  server.explicit_tls = site.tls;
  server.trusted_certificate_sha256 = site.trusted_certificate;
  return server;
}

// WM_KEYFIRST..WM_KEYLAST covers the key down, key up and character messages.
bool IsKeyMessage(unsigned message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

}  // namespace

FtpSubsystem::FtpSubsystem(MainContext& form, Prompter& prompter, Clock& clock, std::unique_ptr<FtpClient> client)
    : form_(form), prompter_(prompter), clock_(clock), client_(std::move(client)) {
  // The destructor clears both the event sink and the filter, so the client keeps no callbacks
  // into a destroyed subsystem.
  client_->SetEvents(this);
  // While a call runs the window keeps painting; its keys start nothing, and Esc cancels the call.
  client_->SetMessageFilter([this](unsigned message, uint64_t wparam) {
    // Returning true swallows the message; other messages, such as painting, pass through while a
    // call blocks.
    if (!IsKeyMessage(message)) return false;
    if (message == WM_KEYDOWN && wparam == VK_ESCAPE) client_->Cancel();
    return true;
  });
}

FtpSubsystem::~FtpSubsystem() {
  client_->SetEvents(nullptr);
  client_->SetMessageFilter({});
}

// Settings are read again each time, so the Ascii list and the table match what is stored.
void FtpSubsystem::FtpOpen() {
  const SettingsServices& services = form_.SettingsAccess();
  FtpSettings ftp;
  LoadSettings(services, ftp);
  ascii_extensions_ = ftp.ascii_extensions;
  TFtpDlg dialog(prompter_, ftp.sites);
  // Cancel saves nothing: the table edits made in the dialog are dropped.
  if (dialog.RunModal(form_.OwnerWindow()) != IDOK) return;
  ftp.sites = dialog.Sites();
  FtpSite chosen = dialog.Chosen();
  // The return value is ignored: the table is saved even when the connection fails. `chosen` may
  // come back holding a newly trusted certificate.
  FtpConnect(chosen);
  // A certificate the user trusted belongs to the stored site it was accepted for.
  for (FtpSite& site : ftp.sites)
    if (site.host == chosen.host && site.port == chosen.port && site.user == chosen.user && site.tls == chosen.tls)
      site.trusted_certificate = chosen.trusted_certificate;
  SaveSettings(services, ftp);
  Log(log_line::kReady);
}

bool FtpSubsystem::FtpConnect(FtpSite& site) {
  TKVFLIST& pane = form_.ActiveList();
  // One connection for the window: a new one takes the other pane out of FTP mode.
  TKVFLIST& other = form_.OppositeList();
  // Quitting the other pane closes the single shared client before it reconnects here.
  if (other.FtpMode) {
    FtpQuit(other);
    ShowLocal(other);
  }
  // Set before Connect so that status texts during the connect are tied to this pane. OnFtpStatus
  // shows them in the title only once the pane is in FTP mode.
  working_ = &pane;
  FtpResult result = client_->Connect(ServerOf(site));
  // The user is asked only for a certificate error that carries a hash. "Yes" retries with that
  // hash trusted; "No" leaves the first failure in `result`.
  if (result.error == FtpError::Certificate && !result.certificate_sha256.empty() &&
      prompter_.Ask({result.message + std::string(ftp_pane_text::kTrustCertificate), "", PromptIcon::Warning,
                     PromptButtons::YesNo}) == PromptAnswer::Yes) {
    site.trusted_certificate = result.certificate_sha256;
    result = client_->Connect(ServerOf(site));
  }
  // FtpMode is not set yet, so a failed connect leaves the pane as it was.
  if (!result) {
    Failed(result);
    form_.RefreshPaneStatus(pane);
    return false;
  }
  // site_ changes only on success; Title() builds every title from it.
  site_ = site;
  ftp_path_.assign(1, '/');  // the top (assign: GCC 12 warns wrongly about = "/" here)
  return_name_.clear();
  // Set before listing so that Failed's FtpPane finds this pane and, if the server went away,
  // returns it to its local folder.
  pane.FtpMode = true;
  if (!ListFtpFolder(pane)) {
    // If Failed already quit because the connection dropped, FtpMode is false here. Otherwise the
    // still-open connection is closed so the pane does not stay half in FTP mode.
    if (pane.FtpMode) FtpQuit(pane);
    form_.RefreshPaneStatus(pane);
    return false;
  }
  return true;
}

bool FtpSubsystem::ListFtpFolder(TKVFLIST& pane) {
  working_ = &pane;
  // Each step runs only if the one before succeeded. The listing itself goes in ASCII.
  FtpResult result = client_->ChangeFolder(ftp_path_);
  if (result) result = client_->SetTransferType(FtpTransferType::Ascii);
  FtpListing listing;
  if (result) result = client_->List(listing);
  if (!result) {
    Failed(result);
    return false;
  }
  // links_ is rebuilt only after a successful listing, so a failure keeps the previous set along
  // with the pane's old entries.
  links_.clear();
  for (const FtpEntry& entry : listing.entries)
    if (entry.link) links_.insert(entry.name);
  pane.SetEntries(ftp_pane::PaneEntries(listing, clock_.NowDosTime()));
  // Every listing starts at the top, unless return_name_ moves the cursor below.
  pane.Cursor = 0;
  pane.TopLine = 0;
  pane.RefreshKeepMarks();
  // After "..", the cursor lands on the folder just left. The name is cleared so a later listing
  // does not reuse it.
  if (!return_name_.empty()) pane.LocateName(return_name_, false);
  return_name_.clear();
  SetTitle(pane, Title());
  return true;
}

int FtpSubsystem::FtpEnter() {
  TKVFLIST& pane = form_.ActiveList();
  const FileInfo* cursor = pane.CursorItem();
  // Returns 0 also when the pane is not an FTP pane or is empty.
  if (!pane.FtpMode || !cursor) return 0;
  const std::string previous = ftp_path_;
  if (!cursor->IsParent()) {
    const std::string name(cursor->Name());
    // A plain file does nothing. A link is tried as a folder, and the server's folder change
    // decides whether that works.
    if (!cursor->IsFolder() && !links_.contains(name)) return 0;
    ftp_path_ = ftp_pane::ChildPath(ftp_path_, name);
  } else if (ftp_path_ != "/") {
    // From "/pub/docs/", ".." gives ftp_path_ "/pub/" and return_name_ "docs".
    ftp_pane::ParentMove up = ftp_pane::ParentPath(ftp_path_);
    ftp_path_ = std::move(up.path);
    return_name_ = std::move(up.return_name);
  } else {
    // ".." at "/" leaves FTP mode and closes the connection; 1 tells the caller the pane left FTP
    // mode.
    FtpQuit(pane);
    form_.RefreshPaneStatus(pane);
    return 1;
  }
  if (!ListFtpFolder(pane)) {
    // The old path comes back only while still connected. A lost connection already returned the
    // pane to its local folder in Failed.
    if (pane.FtpMode) ftp_path_ = previous;
    return_name_.clear();
  }
  form_.RefreshPaneStatus(pane);
  return pane.FtpMode ? 0 : 1;
}

// Marks the pane local before Quit, so a status event raised by Quit finds no FTP pane to retitle.
// The pane's entries stay as they were.
void FtpSubsystem::FtpQuit(TKVFLIST& pane) {
  pane.FtpMode = false;
  pane.FtpTitle.clear();
  links_.clear();
  client_->Quit();
}

void FtpSubsystem::LeaveFtpMode() {
  TKVFLIST& pane = form_.ActiveList();
  if (pane.FtpMode) FtpQuit(pane);
}

// True when Enter was handled and the pane is still in FTP mode. It is false for a local pane, or
// after ".." at "/" left FTP mode.
bool FtpSubsystem::EnterInSpecialPane() {
  if (!form_.ActiveList().FtpMode) return false;
  return FtpEnter() == 0;
}

void FtpSubsystem::Failed(const FtpResult& result) {
  // A cancel shows no box but still goes through the connection check below.
  if (result.error != FtpError::Cancelled) prompter_.Ask({result.message, "", PromptIcon::Error, PromptButtons::Ok});
  TKVFLIST* pane = FtpPane();
  if (!pane) return;
  // Still connected: the title goes back from the last status text to the server folder.
  if (client_->Connected()) {
    SetTitle(*pane, Title());
    return;
  }
  // The server went away: the pane shows its own folder again.
  FtpQuit(*pane);
  ShowLocal(*pane);
  Log(log_line::Error(ftp_pane_text::kConnectionClosed));
}

void FtpSubsystem::ShowLocal(TKVFLIST& pane) {
  pane.ClearMarks();
  pane.LoadDirectory();
  form_.RefreshPaneStatus(pane);
}

// Looks at the left pane first. FtpConnect allows only one FTP pane at a time.
TKVFLIST* FtpSubsystem::FtpPane() {
  for (PaneSide side : {PaneSide::kLeft, PaneSide::kRight})
    if (form_.Pane(side).FtpMode) return &form_.Pane(side);
  return nullptr;
}

void FtpSubsystem::SetTitle(TKVFLIST& pane, const std::string& title) {
  pane.FtpTitle = title;
  form_.RefreshPaneStatus(pane);
}

std::string FtpSubsystem::Title() const { return ftp_pane::Title(site_.user, site_.host, site_.port, ftp_path_); }

// The status kind is ignored; only the text is used. Without an FTP pane, it goes to working_, but
// only once that pane is in FTP mode.
void FtpSubsystem::OnFtpStatus(FtpStatus, const std::string& text) {
  Log(text);
  TKVFLIST* pane = FtpPane();
  if (!pane) pane = working_;
  if (pane && pane->FtpMode) SetTitle(*pane, text);
}

void FtpSubsystem::OnFtpTrace(const std::string& line) { Log(line); }

}  // namespace karvo
