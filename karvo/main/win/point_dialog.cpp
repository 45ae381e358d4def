// The tips dialog (see point_dialog.h).
#include "karvo/main/win/point_dialog.h"

#include <shellapi.h>

#include "karvo/main/main_texts.h"
#include "karvo/main/tips_pages.h"
#include "karvo/main/win/point_dialog_ids.h"
#include "platform/dpi_scale.h"
#include "platform/text/codepage.h"
#include "platform/win/wide.h"
#include "platform/win/window.h"
#include "platform/win/window_geometry.h"

namespace karvo {
namespace {

// Font height is 12 at 96 dpi and scales with the window, so 144 dpi gives 18.
edit::TEditorProp PointEditorSettings(int dpi) {
  edit::TEditorProp prop;
  prop.font_height = ScaleToDpi(12, dpi);
  // The reserved words are copied in, and the bold markers become one bracket pair drawn in black.
  for (std::string_view word : TipsReservedWords()) prop.reserved_words.emplace_back(word);
  prop.brackets.push_back({std::string(kTipsBoldOpen), std::string(kTipsBoldClose), edit::kBlack, true, false});
  // No quotation or hex-prefix entries remain, and lines wrap at the tips' line width.
  prop.quotation.clear();
  prop.hex_prefix.clear();
  prop.word_wrap = true;
  prop.wrap_width = kTipsLineWidth;
  return prop;
}

// A web address opens with the shell's "open" verb, a mail address as "mailto:" followed by it.
void OpenLink(const std::string& link, bool mail) {
  const std::wstring target = win::Wide(mail ? "mailto:" + link : link);
  ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

TPointDlg::TPointDlg() : Dialog(IDD_POINT_DLG) {}

// The answer is show_next_time_, which Close refreshes from the check box; a run that ends without
// Close answers the value passed in.
bool TPointDlg::RunModal(HWND owner, int page, bool show_next_time) {
  page_ = page;
  show_next_time_ = show_next_time;
  done_ = false;
  Dialog::RunModal(owner);
  return show_next_time_;
}

// True only when both the dialog and its editor were created, since a failed editor leaves hwnd()
// null.
bool TPointDlg::Create(HWND owner, int page, bool show_next_time) {
  page_ = page;
  show_next_time_ = show_next_time;
  done_ = false;
  return CreateModeless(owner) != nullptr && point_editor_.hwnd() != nullptr;
}

void TPointDlg::OnInit() {
  win::SetWindowTextUtf8(hwnd(), main_texts::kTipsCaption);
  SetItemText(IDC_POINT_PREVIOUS, main_texts::kTipsPrevious);
  SetItemText(IDC_POINT_NEXT, main_texts::kTipsNext);
  SetItemText(IDC_POINT_CHECK, main_texts::kTipsShowNextTime);
  SetItemText(IDCANCEL, main_texts::kTipsClose);
  // The editor takes the place and size of the IDC_POINT_EDITOR item in the template.
  const RECT area = ItemRect(IDC_POINT_EDITOR);
  if (point_editor_.Create(hwnd(), area.left, area.top, area.right - area.left, area.bottom - area.top)) {
    point_editor_.SetViewSettings(PointEditorSettings(WindowDpi(hwnd())));
    point_editor_.SetReadOnly(true);
    point_editor_.SetScrollBars(false, true);  // the pages wrap: no sideways scrolling
    point_editor_.events.link_click = OpenLink;
  }
  // The check box starts from the passed-in state, and the Next button holds the focus.
  SetChecked(IDC_POINT_CHECK, show_next_time_);
  ShowPage(page_);
  SetFocus(Item(IDC_POINT_NEXT));
}

bool TPointDlg::OnCommand(int id, int code) {
  switch (id) {
    case IDC_POINT_NEXT: NextPage(); return true;
    case IDC_POINT_PREVIOUS: PreviousPage(); return true;
    // The close button and Escape both go through Close, so the check box is read while the dialog
    // still exists.
    case IDCANCEL: Close(); return true;
    default: return Dialog::OnCommand(id, code);
  }
}

void TPointDlg::ShowPage(int page) {
  // Wraps both ways with eight pages: -1 gives (-1 % 8 + 8) % 8 = 7, and 8 gives 0; the page is
  // stored even when there is no editor.
  page_ = (page % kTipsPageCount + kTipsPageCount) % kTipsPageCount;  // past the last page comes the first
  if (!point_editor_.hwnd()) return;
  // The editor holds Shift_JIS text; PageText converts it back to UTF-8.
  point_editor_.Lines().SetText(Utf8ToSjis(TipsPageText(page_)));
  point_editor_.SetCaret(0, 0);
}

// The live check box while the window exists, the remembered state afterwards.
bool TPointDlg::ShowNextTime() const { return hwnd() ? Checked(IDC_POINT_CHECK) : show_next_time_; }

std::string TPointDlg::PageText() { return SjisToUtf8(point_editor_.Lines().Text()); }

// done_ keeps a second Close from reading the check box or ending the dialog again.
void TPointDlg::Close() {
  if (done_) return;
  show_next_time_ = ShowNextTime();
  done_ = true;
  End(IDCANCEL);
}

}  // namespace karvo
