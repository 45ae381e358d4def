// The conflict dialog (see conflict_dialog.h).
#include "karvo/fileops/win/conflict_dialog.h"

#include "karvo/fileops/win/conflict_dialog_ids.h"

namespace karvo {

// Builds the conflict dialog on ChoiceDialog with its own dialog ID and the six choice buttons
// from CHOICE0 to CHOICE5. The caption and the choices are copied into owned strings.
TCModeDlg::TCModeDlg(std::string caption, const std::vector<std::string_view>& choices)
    : ChoiceDialog(IDD_CMODE_DLG, IDC_CMODE_CHOICE0, IDC_CMODE_CHOICE5 - IDC_CMODE_CHOICE0 + 1, std::move(caption),
                   std::vector<std::string>(choices.begin(), choices.end())) {}

}  // namespace karvo
