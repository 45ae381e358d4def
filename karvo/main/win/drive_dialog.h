// The drive dialog TDriveDlg ("ドライブ変更"): a list of the drive captions in button order with the
// current drive selected; OK or a double click chooses, "ｷｬﾝｾﾙ" ends without a choice.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/win/dialog.h"

namespace karvo {

class TDriveDlg final : public win::Dialog {
 public:
  // caption: the title ("ドライブ変更", or "フォーマット" when it chooses the drive to format).
  TDriveDlg(std::vector<std::string> captions, int selected, std::string caption = "ドライブ変更");

  // The chosen index, or nothing after Cancel.
  std::optional<int> RunModal(HWND owner);
  std::optional<int> Chosen() const { return chosen_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  std::vector<std::string> captions_;
  std::string caption_;
  int selected_;
  std::optional<int> chosen_;
};

}  // namespace karvo
