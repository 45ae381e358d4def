// The FTP panes: one connection for the window, the connection dialog TFtpDlg reached by typing "ftp" as
// a path (FtpOpen), the listing of the server folder FtpPath into a pane (ListFtpFolder), Enter and ".."
// in an FTP pane (FtpEnter, FtpReturnName), leaving FTP mode (FtpQuit), and the transfers of the file
// operations: downloads, uploads, deletes and new folders on the server, with their log lines and a
// copy bar whose "中止" (or Esc) cancels. The client's status texts go to the pane's title and the log,
// its trace lines to the log. Fills the FTP role.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "karvo/common/win/area_roles.h"
#include "karvo/common/win/main_context.h"
#include "karvo/settings/ftp_sites.h"
#include "platform/clock.h"
#include "platform/ftp/ftp_client.h"
#include "platform/prompter.h"

namespace karvo {

class CopyPanel;

class FtpSubsystem final : public FtpRole, private FtpEvents {
 public:
  FtpSubsystem(MainContext& form, Prompter& prompter, Clock& clock, std::unique_ptr<FtpClient> client);
  ~FtpSubsystem() override;

  // "ftp" typed as a path: the site dialog, then the connection on "接続"; the site table is stored.
  void FtpOpen();
  // Connects to `site` (a trusted certificate the user accepts is written back into it) and lists "/"
  // in the active pane; false when it failed (the pane is not switched).
  bool FtpConnect(FtpSite& site);
  // Lists FtpPath into `pane`; false when it failed (the pane keeps what it showed).
  bool ListFtpFolder(TKVFLIST& pane);
  // Enter on the active FTP pane: 1 when the pane left FTP mode ("..", at "/"), else 0.
  int FtpEnter();
  // Leaves FTP mode on `pane` and closes the connection.
  void FtpQuit(TKVFLIST& pane);

  const std::string& FtpPath() const { return ftp_path_; }
  FtpClient& Client() { return *client_; }

  // --- FtpRole ---
  void LeaveFtpMode() override;
  bool EnterInSpecialPane() override;
  bool MakeFolder(TKVFLIST& pane, const std::string& name) override;
  void TransferMarked(bool move, const std::string& destination) override;
  void DeleteMarked(TKVFLIST& pane) override;

 private:
  // FtpEvents.
  void OnFtpStatus(FtpStatus status, const std::string& text) override;
  void OnFtpTrace(const std::string& line) override;
  void OnFtpProgress(uint64_t done, uint64_t total) override;

  // The error box for a failed call; when the connection is gone, the FTP pane returns to its local
  // folder. A cancel shows no box.
  void Failed(const FtpResult& result);
  void ShowLocal(TKVFLIST& pane);
  TKVFLIST* FtpPane();
  void SetTitle(TKVFLIST& pane, const std::string& title);
  std::string Title() const;
  FtpResult SelectType(const std::string& name);
  // PWD and a new listing of the FTP pane after its folder changed.
  void Relist(TKVFLIST& pane);
  void Download(TKVFLIST& pane, const std::string& destination);
  void Upload(TKVFLIST& local, TKVFLIST& remote);
  // The copy bar during transfers (`count` files).
  void ShowTransferBar(int count);
  void HideTransferBar();
  void Log(std::string_view line) { form_.AppendLog(line); }

  MainContext& form_;
  Prompter& prompter_;
  Clock& clock_;
  std::unique_ptr<FtpClient> client_;
  FtpSite site_;  // the connection's site
  std::string ascii_extensions_ = std::string(FtpSettings::kDefaultAscii);
  std::string ftp_path_ = "/";   // FtpPath
  std::string return_name_;      // FtpReturnName
  std::set<std::string> links_;  // the links of the last listing: Enter tries them as folders
  TKVFLIST* working_ = nullptr;  // the pane whose title shows the client's status
  std::unique_ptr<CopyPanel> panel_;
  HWND previous_bar_content_ = nullptr;
};

}  // namespace karvo
