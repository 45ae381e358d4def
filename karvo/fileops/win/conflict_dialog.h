// The conflict dialog TCModeDlg ("同名ﾌｧｲﾙ"): asked once per job when a name exists at the destination.
// Its caption is the element's relative path; the choices are filled when it is shown, the first one
// selected and focused.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win/dialog.h"

namespace karvo {

class TCModeDlg final : public win::Dialog {
 public:
  TCModeDlg(std::string caption, std::vector<std::string_view> choices);

  // RunModal answers IDOK or IDCANCEL; after OK, the chosen index.
  int choice() const { return choice_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  std::string caption_;
  std::vector<std::string_view> choices_;
  int choice_ = 0;
};

}  // namespace karvo
