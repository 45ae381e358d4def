// The tool bar dialog (see tool_bar_dialog.h).
#include "karvo/main/win/tool_bar_dialog.h"

#include "karvo/main/win/menu_dialogs_ids.h"
#include "platform/dpi_scale.h"
#include "platform/win/wide.h"
#include "platform/win/window_geometry.h"

namespace karvo {
namespace {

constexpr int kListFontHeight = 15;  // pixels at 96 DPI, both lists

}  // namespace

// The editor takes ownership of the entry list and does all the list editing; the dialog only
// shows its results.
TToolBarDlg::TToolBarDlg(std::vector<std::string> entries) : Dialog(IDD_TOOL_BAR), editor_(std::move(entries)) {}

void TToolBarDlg::OnInit() {
  // The list font copies the system message font and replaces only its height; `list_font_` keeps
  // it alive while both lists use it.
  NONCLIENTMETRICSW metrics{sizeof metrics};
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  LOGFONTW font = metrics.lfMessageFont;
  font.lfHeight = -ScaleToDpi(kListFontHeight, WindowDpi(hwnd()));
  font.lfWidth = 0;
  list_font_.reset(CreateFontIndirectW(&font));
  for (int id : {IDC_TOOL_LIST, IDC_TOOL_AVAILABLE})
    SendItem(id, WM_SETFONT, reinterpret_cast<WPARAM>(list_font_.get()), TRUE);
  // Passing -1 fills both lists with nothing selected.
  Fill(-1);
  SetFocus(Item(IDC_TOOL_LIST));
}

void TToolBarDlg::Fill(int chosen) {
  // Rebuilds both lists from the editor, then selects `chosen` in the current list; -1 clears the
  // selection.
  SendItem(IDC_TOOL_LIST, LB_RESETCONTENT);
  for (const std::string& entry : editor_.Entries())
    SendItem(IDC_TOOL_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Wide(entry).c_str()));
  SendItem(IDC_TOOL_AVAILABLE, LB_RESETCONTENT);
  for (const std::string& caption : editor_.Available())
    SendItem(IDC_TOOL_AVAILABLE, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Wide(caption).c_str()));
  SendItem(IDC_TOOL_LIST, LB_SETCURSEL, static_cast<WPARAM>(chosen));
}

int TToolBarDlg::Chosen(int list) const {
  const auto index = static_cast<int>(SendItem(list, LB_GETCURSEL));
  // LB_ERR (no selection) is turned into -1, the value the editor calls receive.
  return index == LB_ERR ? -1 : index;
}

void TToolBarDlg::AddChosen() {
  // Adds the chosen available tool at the chosen position in the current list; a negative result
  // means nothing was added and the lists are left as they were.
  const int at = editor_.Add(Chosen(IDC_TOOL_AVAILABLE), Chosen(IDC_TOOL_LIST));
  if (at >= 0) Fill(at);
}

void TToolBarDlg::RemoveChosen() {
  const int chosen = Chosen(IDC_TOOL_LIST);
  if (chosen < 0) return;
  // Remove returns the index to select afterwards.
  Fill(editor_.Remove(chosen));
}

bool TToolBarDlg::OnCommand(int id, int code) {
  switch (id) {
    case IDC_TOOL_ADD: AddChosen(); return true;
    case IDC_TOOL_REMOVE: RemoveChosen(); return true;
    case IDC_TOOL_SEPARATOR: {
      const int at = editor_.InsertSeparator(Chosen(IDC_TOOL_LIST));
      if (at >= 0) Fill(at);
      return true;
    }
    case IDC_TOOL_UP:
    case IDC_TOOL_DOWN: {
      const int chosen = Chosen(IDC_TOOL_LIST);
      // MoveUp and MoveDown return the entry's new index, which Fill then selects.
      if (chosen >= 0) Fill(id == IDC_TOOL_UP ? editor_.MoveUp(chosen) : editor_.MoveDown(chosen));
      return true;
    }
    case IDC_TOOL_AVAILABLE:
      // A double-click in the available list adds the tool and one in the current list removes it;
      // other list notifications are consumed.
      if (code == LBN_DBLCLK) AddChosen();
      return true;
    case IDC_TOOL_LIST:
      if (code == LBN_DBLCLK) RemoveChosen();
      return true;
    default: return Dialog::OnCommand(id, code);
  }
}

}  // namespace karvo
