// The file-information dialog (see attr_dialog.h).
#include "karvo/fileops/win/attr_dialog.h"

#include <string_view>

#include "karvo/fileops/win/attr_dialog_ids.h"
#include "platform/win/wide.h"
#include "platform/win/window.h"

namespace karvo {
namespace {

// Runs the file-information dialog on its own copy of AttrDlgValues. OnInit writes the name, the
// four attribute boxes, the two case combos, the code radio buttons and the time into the
// controls. It then puts the focus where the mode asks. OnCommand fills the time from the Clock
// for the two time buttons and redraws the case and code previews as the choices change. On OK it
// calls Collect, which reads every control back into values_ before the base class ends the
// dialog.
constexpr std::string_view kCaseItems[] = {"そのまま", "大文字", "小文字", "先頭大文字"};
// The order matches values_.boxes, so box index i always drives the control kBoxIds[i].
constexpr int kBoxIds[] = {IDC_ATTR_READ, IDC_ATTR_HIDE, IDC_ATTR_ARC, IDC_ATTR_SYS};
constexpr int kTimeIds[] = {IDC_ATTR_YEAR, IDC_ATTR_MONTH, IDC_ATTR_DAY, IDC_ATTR_HOUR, IDC_ATTR_MIN, IDC_ATTR_SEC};
// The code buttons are taken as consecutive IDs, and each code value is its offset from
// IDC_ATTR_CODE0.
constexpr int kCodeCount = IDC_ATTR_CODE6 - IDC_ATTR_CODE0 + 1;

// The pointers follow the order of kTimeIds, so ShowTime and Collect pair field i with control i.
// They point into the object passed in and are only valid while it lives.
std::array<int*, 6> TimeFields(DateTimeParts& time) {
  return {&time.year, &time.month, &time.day, &time.hour, &time.minute, &time.second};
}

// An empty extension gives the bare body without a trailing dot.
std::string JoinedName(std::string_view body, std::string_view ext) {
  return ext.empty() ? std::string(body) : std::string(body) + "." + std::string(ext);
}

}  // namespace

TAttrDlg::TAttrDlg(Clock& clock, AttrDlgValues values, int mode)
    : Dialog(IDD_ATTR_DLG), clock_(clock), values_(std::move(values)), mode_(mode) {}

void TAttrDlg::OnInit() {
  SetItemText(IDC_ATTR_FILE_NAME, JoinedName(values_.body, values_.ext));
  for (size_t box = 0; box < values_.boxes.size(); ++box) {
    const fileops::AttributeBox& state = values_.boxes[box];
    CheckDlgButton(hwnd(), kBoxIds[box],
                   state.grayed    ? BST_INDETERMINATE
                   : state.checked ? BST_CHECKED
                                   : BST_UNCHECKED);
  }
  for (int combo : {IDC_ATTR_FILE_COMBO, IDC_ATTR_EXT_COMBO}) {
    // Both combos get the items in the same order, so an item's index is the case value used by
    // CB_SETCURSEL, ChangeCase and Collect.
    for (std::string_view item : kCaseItems)
      SendMessageW(Item(combo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Wide(item).c_str()));
  }
  SendMessageW(Item(IDC_ATTR_FILE_COMBO), CB_SETCURSEL, static_cast<WPARAM>(values_.change.file_case), 0);
  SendMessageW(Item(IDC_ATTR_EXT_COMBO), CB_SETCURSEL, static_cast<WPARAM>(values_.change.ext_case), 0);
  // The radio button is chosen by adding the code to IDC_ATTR_CODE0; code 2, for example, checks
  // IDC_ATTR_CODE0 + 2.
  CheckRadioButton(hwnd(), IDC_ATTR_CODE0, IDC_ATTR_CODE6, IDC_ATTR_CODE0 + values_.change.code);
  ShowTime(values_.time);
  // Any mode other than time stamp or character code starts on the read-only box.
  const int focus = mode_ == kTimeStamp       ? IDC_ATTR_YEAR
                    : mode_ == kCharacterCode ? IDC_ATTR_CODE0 + values_.change.code
                                              : IDC_ATTR_READ;
  SetFocus(Item(focus));
}

bool TAttrDlg::OnCommand(int id, int notification) {
  // Collect runs before the base handler closes the dialog, so values() reflects the controls
  // after IDOK. Cancel leaves values_ as it was given.
  if (id == IDOK) Collect();
  if (id == IDOK || id == IDCANCEL) return Dialog::OnCommand(id, notification);
  if (id == IDC_ATTR_NOW || id == IDC_ATTR_TODAY) {
    DateTimeParts now = UnpackDosTime(clock_.NowDosTime());
    // "本日正午" gives today at the start of the day.
    if (id == IDC_ATTR_TODAY) now.hour = now.minute = now.second = 0;
    ShowTime(now);
    // The flag stays set even if the fields are edited by hand afterwards.
    time_set_by_button_ = true;
  } else if ((id == IDC_ATTR_FILE_COMBO || id == IDC_ATTR_EXT_COMBO) && notification == CBN_SELCHANGE) {
    PreviewCase();
  } else if (id >= IDC_ATTR_CODE0 && id <= IDC_ATTR_CODE6 && notification == BN_CLICKED) {
    PreviewCode();
  } else {
    // Returning false passes any other command to the default handling.
    return false;
  }
  return true;
}

void TAttrDlg::ShowTime(const DateTimeParts& time) {
  // A copy is needed because TimeFields takes a non-const object.
  DateTimeParts shown = time;
  const auto fields = TimeFields(shown);
  for (size_t i = 0; i < fields.size(); ++i) SetDlgItemInt(hwnd(), kTimeIds[i], static_cast<UINT>(*fields[i]), FALSE);
}

void TAttrDlg::PreviewCase() {
  const auto choice = [this](int combo) { return static_cast<int>(SendMessageW(Item(combo), CB_GETCURSEL, 0, 0)); };
  win::SetWindowTextUtf8(Item(IDC_ATTR_FILE_NAME),
                         JoinedName(fileops::ChangeCase(values_.body, choice(IDC_ATTR_FILE_COMBO)),
                                    fileops::ChangeCase(values_.ext, choice(IDC_ATTR_EXT_COMBO))));
}

void TAttrDlg::PreviewCode() {
  int code = 0;
  for (int i = 0; i < kCodeCount; ++i)
    if (IsDlgButtonChecked(hwnd(), IDC_ATTR_CODE0 + i) == BST_CHECKED) code = i;
  win::SetWindowTextUtf8(
      Item(IDC_ATTR_EDIT1),
      code == 0 ? std::string() : fileops::ConvertNameCode(JoinedName(values_.body, values_.ext), code));
}

void TAttrDlg::Collect() {
  for (size_t box = 0; box < values_.boxes.size(); ++box) {
    const UINT state = IsDlgButtonChecked(hwnd(), kBoxIds[box]);
    // Each box becomes {checked, grayed}; an indeterminate box is stored as unchecked and grayed.
    values_.boxes[box] = {state == BST_CHECKED, state == BST_INDETERMINATE};
  }
  const auto fields = TimeFields(values_.time);
  for (size_t i = 0; i < fields.size(); ++i)
    *fields[i] = static_cast<int>(GetDlgItemInt(hwnd(), kTimeIds[i], nullptr, FALSE));
  values_.change.file_case = static_cast<int>(SendMessageW(Item(IDC_ATTR_FILE_COMBO), CB_GETCURSEL, 0, 0));
  values_.change.ext_case = static_cast<int>(SendMessageW(Item(IDC_ATTR_EXT_COMBO), CB_GETCURSEL, 0, 0));
  // If no button is checked, code keeps the value the dialog was opened with.
  for (int i = 0; i < kCodeCount; ++i)
    if (IsDlgButtonChecked(hwnd(), IDC_ATTR_CODE0 + i) == BST_CHECKED) values_.change.code = i;
}

}  // namespace karvo
