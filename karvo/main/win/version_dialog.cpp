// The version dialog (see version_dialog.h).
#include "karvo/main/win/version_dialog.h"

#include "karvo/main/menu_texts.h"
#include "karvo/main/win/menu_dialogs_ids.h"

namespace karvo {

TVersionDlg::TVersionDlg(std::string file_version) : Dialog(IDD_VERSION), file_version_(std::move(file_version)) {}

void TVersionDlg::OnInit() {
  HICON icon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
  if (!icon) icon = LoadIconW(nullptr, IDI_APPLICATION);
  SendItem(IDC_VERSION_ICON, STM_SETICON, reinterpret_cast<WPARAM>(icon));
  SetItemText(IDC_VERSION_NAME, menu_texts::kProductName);
  // Version texts are ASCII ("0.10.0.0"): six characters are six bytes.
  SetItemText(IDC_VERSION_NUMBER, std::string(menu_texts::kVersionPrefix) + file_version_.substr(0, 6));
}

}  // namespace karvo
