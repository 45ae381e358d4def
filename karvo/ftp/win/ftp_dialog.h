// The FTP connection dialog TFtpDlg ("FTP接続設定"): the stored sites in a drop-down list ("定義済み"),
// the fields HOST, USER, PASSWORD (shown as "●"), PORT and the FTPS choice, "追加" and "削除" for the
// site table, "接続" and "キャンセル". The table is edited in the dialog's own copy; the caller stores it.
#pragma once

#include <string>
#include <vector>

#include "karvo/settings/ftp_sites.h"
#include "platform/prompter.h"
#include "platform/win/dialog.h"

namespace karvo {

class TFtpDlg final : public win::Dialog {
 public:
  TFtpDlg(Prompter& prompter, std::vector<FtpSite> sites);

  // After "接続": the site to connect to, from the fields (not from the table).
  const FtpSite& Chosen() const { return chosen_; }
  // The site table as the dialog left it.
  const std::vector<FtpSite>& Sites() const { return sites_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  FtpSite Fields() const;
  void FillList(int selected);
  void ShowSite(int index);
  void AddSite();
  void DeleteSite();
  bool Accept();

  Prompter& prompter_;
  std::vector<FtpSite> sites_;
  FtpSite chosen_;
};

}  // namespace karvo
