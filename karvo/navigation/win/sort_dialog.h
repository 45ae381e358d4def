// "ソート方法" (TSortDlg): the sort key and direction of a pane. Choosing a key shows the direction
// remembered for it; choosing a direction remembers it for the chosen key unless the defaults are fixed.
#pragma once

#include <array>
#include <cstdint>

#include "platform/win/dialog.h"

namespace karvo {

class TSortDlg final : public win::Dialog {
 public:
  // `choice`: none 0, name 1, extension 2, size 3, date 4; `descending` the direction.
  TSortDlg(int choice, bool descending, std::array<int32_t, 5>& remembered, bool fixed_defaults);

  int choice;
  bool descending;

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  std::array<int32_t, 5>& remembered_;
  bool fixed_defaults_;
};

}  // namespace karvo
