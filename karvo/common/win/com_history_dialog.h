// The history list dialog `TComHistory` ("コマンド履歴" unless its creator renames it): one list, OK
// (also Enter and a double click) and Cancel (also Esc).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/dialog.h"

namespace karvo {

class TComHistory final : public win::Dialog {
 public:
  TComHistory(std::string_view caption, std::vector<std::string> lines, std::optional<size_t> selected);

  // The selected line after OK, if any.
  std::optional<size_t> Selected() const { return selected_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  std::string caption_;
  std::vector<std::string> lines_;
  std::optional<size_t> selected_;
};

// Shows the list and answers the chosen line, or nothing on cancel or without a selection.
std::optional<size_t> ChooseFromHistory(HWND owner, std::string_view caption, const std::vector<std::string>& lines,
                                        std::optional<size_t> selected);

}  // namespace karvo
