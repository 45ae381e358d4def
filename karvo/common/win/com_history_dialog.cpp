// The history list dialog.
#include "karvo/common/win/com_history_dialog.h"

#include "karvo/common/win/exe_dialog_ids.h"
#include "platform/win/wide.h"
#include "platform/win/window.h"

namespace karvo {

TComHistory::TComHistory(std::string_view caption, std::vector<std::string> lines, std::optional<size_t> selected)
    : Dialog(IDD_COM_HISTORY), caption_(caption), lines_(std::move(lines)), selected_(selected) {}

void TComHistory::OnInit() {
  win::SetWindowTextUtf8(hwnd(), caption_);
  for (const std::string& line : lines_)
    SendItem(IDC_HISTORY_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Wide(line).c_str()));
  // The preselected line is applied only when it lies inside the list; an index at or beyond
  // `lines_.size()` leaves the list without a selection.
  if (selected_ && *selected_ < lines_.size()) SendItem(IDC_HISTORY_LIST, LB_SETCURSEL, *selected_);
  SetFocus(Item(IDC_HISTORY_LIST));
}

bool TComHistory::OnCommand(int id, int code) {
  // A double click in the list counts as OK; any other list notification falls through to the
  // return false below.
  const bool accept = id == IDOK || (id == IDC_HISTORY_LIST && code == LBN_DBLCLK);
  if (!accept && id != IDCANCEL) return false;
  const LRESULT index = SendItem(IDC_HISTORY_LIST, LB_GETCURSEL);
  // The selection is read on Cancel too. LB_ERR (nothing selected) becomes nullopt.
  selected_ = index == LB_ERR ? std::nullopt : std::optional<size_t>(static_cast<size_t>(index));
  End(accept ? IDOK : IDCANCEL);
  return true;
}

std::optional<size_t> ChooseFromHistory(HWND owner, std::string_view caption, const std::vector<std::string>& lines,
                                        std::optional<size_t> selected) {
  TComHistory dialog(caption, lines, selected);
  // Anything but IDOK answers nothing, even when a line was selected.
  if (dialog.RunModal(owner) != IDOK) return std::nullopt;
  return dialog.Selected();
}

}  // namespace karvo
