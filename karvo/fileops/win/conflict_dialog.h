// The conflict dialog TCModeDlg ("同名ﾌｧｲﾙ"): asked once per job when a name exists at the destination.
// Its caption is the element's relative path; the choices are filled when it is shown, the first one
// selected and focused.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "karvo/common/win/choice_dialog.h"

namespace karvo {

class TCModeDlg final : public ChoiceDialog {
 public:
  TCModeDlg(std::string caption, const std::vector<std::string_view>& choices);
};

}  // namespace karvo
