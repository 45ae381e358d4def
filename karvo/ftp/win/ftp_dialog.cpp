// The FTP connection dialog (see ftp_dialog.h).
#include "karvo/ftp/win/ftp_dialog.h"

#include <charconv>
#include <optional>

#include "karvo/ftp/ftp_pane_texts.h"
#include "karvo/ftp/win/ftp_dialog_ids.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

// The password field's mask character.
constexpr wchar_t kPasswordMask = L'\u25CF';

// Parses the whole text as a decimal number. Leading spaces, a sign other than '-', trailing
// characters and values outside 1..65535 all give no port: "21x", "" and "65536" give nullopt,
// "990" gives 990.
std::optional<int> PortOf(const std::string& text) {
  int port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535) return std::nullopt;
  return port;
}

}  // namespace

TFtpDlg::TFtpDlg(Prompter& prompter, std::vector<FtpSite> sites)
    : win::Dialog(IDD_FTP_DLG), prompter_(prompter), sites_(std::move(sites)) {}

// Starts with a port of 21 and an empty selection (FillList(-1)), so the fields stay blank until a
// stored site is picked.
void TFtpDlg::OnInit() {
  SendItem(IDC_FTP_PASS, EM_SETPASSWORDCHAR, kPasswordMask);
  SetItemText(IDC_FTP_PORT, "21");
  FillList(-1);
  SetFocus(Item(IDC_FTP_SITES));
}

bool TFtpDlg::OnCommand(int id, int code) {
  switch (id) {
    case IDC_FTP_SITES:
      // CB_GETCURSEL answers -1 when nothing is selected; ShowSite ignores any index outside the
      // table.
      if (code == CBN_SELCHANGE) ShowSite(static_cast<int>(SendItem(IDC_FTP_SITES, CB_GETCURSEL)));
      return true;
    case IDC_FTP_ADD: AddSite(); return true;
    case IDC_FTP_DELETE: DeleteSite(); return true;
    case IDOK:
      // The dialog stays open when Accept refuses the fields, so the user can correct them.
      if (Accept()) End(IDOK);
      return true;
    default: return win::Dialog::OnCommand(id, code);
  }
}

// An unreadable port becomes 0, which AddSite and Accept take as the bad-port case.
// trusted_certificate stays empty here; Accept fills it from the table.
FtpSite TFtpDlg::Fields() const {
  FtpSite site;
  site.host = ItemText(IDC_FTP_HOST);
  site.user = ItemText(IDC_FTP_USER);
  site.password = ItemText(IDC_FTP_PASS);
  site.port = PortOf(ItemText(IDC_FTP_PORT)).value_or(0);
  site.tls = Checked(IDC_FTP_TLS);
  return site;
}

// Rebuilds the list from sites_ so its item indexes match the table's indexes. A `selected` of -1
// leaves no item selected.
void TFtpDlg::FillList(int selected) {
  SendItem(IDC_FTP_SITES, CB_RESETCONTENT);
  for (const FtpSite& site : sites_)
    SendItem(IDC_FTP_SITES, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Wide(site.host).c_str()));
  SendItem(IDC_FTP_SITES, CB_SETCURSEL, static_cast<WPARAM>(selected));
}

void TFtpDlg::ShowSite(int index) {
  if (index < 0 || index >= static_cast<int>(sites_.size())) return;
  const FtpSite& site = sites_[static_cast<size_t>(index)];
  SetItemText(IDC_FTP_HOST, site.host);
  SetItemText(IDC_FTP_USER, site.user);
  SetItemText(IDC_FTP_PASS, site.password);
  SetItemText(IDC_FTP_PORT, std::to_string(site.port));
  SetChecked(IDC_FTP_TLS, site.tls);
}

void TFtpDlg::AddSite() {
  FtpSite site = Fields();
  // A site without host, user or password is ignored without a message. A full table is reported
  // before a bad port.
  if (site.host.empty() || site.user.empty() || site.password.empty()) return;
  if (sites_.size() >= FtpSettings::kMaxSites) {
    prompter_.Inform(std::string(ftp_pane_text::kSiteTableFull));
    return;
  }
  if (site.port == 0) {
    prompter_.Inform(std::string(ftp_pane_text::kBadPort));
    return;
  }
  if (prompter_.Ask({site.host + std::string(ftp_pane_text::kAddSite), "", PromptIcon::Information,
                     PromptButtons::OkCancel}) != PromptAnswer::Ok)
    return;
  // Sites are not checked for duplicates: the same host can be stored twice.
  sites_.push_back(std::move(site));
  // The new site is the last item and becomes the selected one.
  FillList(static_cast<int>(sites_.size()) - 1);
}

void TFtpDlg::DeleteSite() {
  const int index = static_cast<int>(SendItem(IDC_FTP_SITES, CB_GETCURSEL));
  if (index < 0 || index >= static_cast<int>(sites_.size())) return;
  if (prompter_.Ask({sites_[static_cast<size_t>(index)].host + std::string(ftp_pane_text::kDeleteSite), "",
                     PromptIcon::Information, PromptButtons::OkCancel}) != PromptAnswer::Ok)
    return;
  // The table and the list lose the same index, so they stay in step. The fields keep showing the
  // deleted site.
  sites_.erase(sites_.begin() + index);
  SendItem(IDC_FTP_SITES, CB_DELETESTRING, static_cast<WPARAM>(index));
}

// Only host and port are required; the user and password may be empty. With two matching table
// sites, the last one's certificate is taken.
bool TFtpDlg::Accept() {
  chosen_ = Fields();
  if (chosen_.host.empty()) {
    prompter_.Inform(std::string(ftp_pane_text::kNoHost));
    SetFocus(Item(IDC_FTP_HOST));
    return false;
  }
  if (chosen_.port == 0) {
    prompter_.Inform(std::string(ftp_pane_text::kBadPort));
    SetFocus(Item(IDC_FTP_PORT));
    return false;
  }
  // A site of the table keeps the certificate its user trusted.
  for (const FtpSite& site : sites_)
    if (site.host == chosen_.host && site.port == chosen_.port && site.user == chosen_.user && site.tls == chosen_.tls)
      chosen_.trusted_certificate = site.trusted_certificate;
  return true;
}

}  // namespace karvo
