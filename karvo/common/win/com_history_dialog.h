// The history list dialog `TComHistory` ("コマンド履歴" unless its creator renames it): one list, OK
// (also Enter and a double click) and Cancel (also Esc).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvo {

class TComHistory {
 public:
  TComHistory(std::string_view caption, std::vector<std::string> lines, std::optional<size_t> selected);
  TComHistory(const TComHistory&) = delete;
  TComHistory& operator=(const TComHistory&) = delete;

  // IDOK or IDCANCEL.
  INT_PTR RunModal(HWND owner);
  // The selected line after OK, if any.
  std::optional<size_t> Selected() const { return selected_; }

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
  void OnInit();
  void Finish(INT_PTR result);

  std::string caption_;
  std::vector<std::string> lines_;
  std::optional<size_t> selected_;
  HWND hwnd_ = nullptr;
};

// Shows the list and answers the chosen line, or nothing on cancel or without a selection.
std::optional<size_t> ChooseFromHistory(HWND owner, std::string_view caption, const std::vector<std::string>& lines,
                                        std::optional<size_t> selected);

}  // namespace karvo
