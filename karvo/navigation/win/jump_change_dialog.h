// "ジャンプ変更" (TJumpCng): the name and the folder of one jump list entry.
#pragma once

#include "karvo/settings/karvo_settings.h"
#include "platform/win/dialog.h"

namespace karvo {

class TJumpCng final : public win::Dialog {
 public:
  explicit TJumpCng(JumpEntry entry);

  // The entry as edited; valid after OK.
  JumpEntry entry;

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;
};

}  // namespace karvo
