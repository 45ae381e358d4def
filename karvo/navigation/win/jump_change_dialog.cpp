// The jump entry editor (see jump_change_dialog.h).
#include "karvo/navigation/win/jump_change_dialog.h"

#include "karvo/navigation/win/navigation_dialogs_ids.h"

namespace karvo {

// The entry is copied in. The caller reads `entry` after RunModal returns IDOK.
TJumpCng::TJumpCng(JumpEntry entry) : Dialog(IDD_JUMP_CNG), entry(std::move(entry)) {}

void TJumpCng::OnInit() {
  SetItemText(IDC_JUMP_CNG_NAME, entry.name);
  SetItemText(IDC_JUMP_CNG_PATH, entry.path);
  SetFocus(Item(IDC_JUMP_CNG_NAME));
  // The whole name is selected, so typing replaces it.
  SendItem(IDC_JUMP_CNG_NAME, EM_SETSEL, 0, -1);
}

bool TJumpCng::OnCommand(int id, int code) {
  // The fields are read back only on OK. Cancelling leaves `entry` as it was passed in.
  if (id == IDOK) {
    entry.name = ItemText(IDC_JUMP_CNG_NAME);
    entry.path = ItemText(IDC_JUMP_CNG_PATH);
  }
  return Dialog::OnCommand(id, code);
}

}  // namespace karvo
