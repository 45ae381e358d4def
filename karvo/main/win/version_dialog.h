// The version dialog TVersionDlg ("バージョン情報"): the program icon, the name and the version as the log
// banner shows it (the first six characters of the file version text), and OK.
#pragma once

#include <string>

#include "platform/win/dialog.h"

namespace karvo {

class TVersionDlg final : public win::Dialog {
 public:
  explicit TVersionDlg(std::string file_version);

 protected:
  void OnInit() override;

 private:
  std::string file_version_;
};

}  // namespace karvo
