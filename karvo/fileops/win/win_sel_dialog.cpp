// The destination dialog (see win_sel_dialog.h).
#include "karvo/fileops/win/win_sel_dialog.h"

#include <algorithm>

#include "karvo/fileops/copy_rules.h"
#include "karvo/fileops/split_rules.h"
#include "karvo/fileops/win/win_sel_dialog_ids.h"
#include "karvo/fileops/win/win_sel_split_ids.h"
#include "platform/text/number_format.h"
#include "platform/win/locale_formats.h"
#include "platform/win/wide.h"

namespace karvo {

// The copy form: `form_` keeps its default kCopy, and `choices_` and `split_` stay empty.
TWinSel::TWinSel(Prompter& prompter, std::string caption, bool tree_choice, SetSettings& settings,
                 std::string now_minus_day)
    : Dialog(IDD_WINSEL_DLG),
      prompter_(prompter),
      caption_(std::move(caption)),
      tree_choice_(tree_choice),
      settings_(&settings),
      default_date_(std::move(now_minus_day)) {}

// A non-null `split` selects the split resource and form; a null one selects join. `settings_`
// stays null here, and it is used only on paths guarded by the copy form.
TWinSel::TWinSel(Prompter& prompter, std::string caption, std::vector<std::string> choices, InfoSettings* split)
    : Dialog(split ? IDD_WINSEL_SPLIT_DLG : IDD_WINSEL_JOIN_DLG),
      prompter_(prompter),
      caption_(std::move(caption)),
      form_(split ? Form::kSplit : Form::kJoin),
      choices_(std::move(choices)),
      split_(split) {}

// Each form starts with focus on the first destination radio button.
void TWinSel::OnInit() {
  SetWindowTextW(hwnd(), win::Wide(caption_).c_str());
  if (form_ == Form::kCopy) {
    InitCopy();
  } else {
    InitChoices();
  }
  SetFocus(Item(IDC_WINSEL_DEST0));
}

void TWinSel::InitCopy() {
  ShowItem(IDC_WINSEL_DEST2, tree_choice_);
  CheckRadioButton(hwnd(), IDC_WINSEL_DEST0, IDC_WINSEL_DEST2, IDC_WINSEL_DEST0);
  SetChecked(IDC_WINSEL_DEFAULT, settings_->copy_default);
  // The stored mode is clamped to 0..3, so a bad setting still checks one of the four mode radio
  // buttons.
  const int mode = std::clamp(settings_->copy_default_mode, 0, 3);
  CheckRadioButton(hwnd(), IDC_WINSEL_MODE0, IDC_WINSEL_MODE3, IDC_WINSEL_MODE0 + mode);
  // The date filter always starts off, with its box disabled and showing the default date.
  SetChecked(IDC_WINSEL_DATE_CHECK, false);
  SetItemText(IDC_WINSEL_DATE, default_date_);
  EnableWindow(Item(IDC_WINSEL_DATE), FALSE);
  EnableModes();
}

// The Radio group refilled with the destinations offered; a split shows the stored piece size.
void TWinSel::InitChoices() {
  // There are two slots; a slot without a choice is hidden. Example: one choice shows DEST0 and
  // hides DEST0 + 1.
  for (int choice = 0; choice < 2; ++choice) {
    const bool offered = static_cast<size_t>(choice) < choices_.size();
    ShowItem(IDC_WINSEL_DEST0 + choice, offered);
    if (offered) SetItemText(IDC_WINSEL_DEST0 + choice, choices_[static_cast<size_t>(choice)]);
  }
  CheckRadioButton(hwnd(), IDC_WINSEL_DEST0, IDC_WINSEL_DEST0 + 1, IDC_WINSEL_DEST0);
  if (!split_) return;
  const int position = split_->split_pos;
  // A stored position outside the preset table checks no size radio button, while the box still
  // shows the stored size; a negative size shows as 0.
  if (position >= 0 && position < static_cast<int>(splitting::kSplitSizes.size()))
    CheckRadioButton(hwnd(), IDC_SPLIT_SIZE0, IDC_SPLIT_SIZE5, IDC_SPLIT_SIZE0 + position);
  ShowPieceSize(static_cast<uint32_t>(std::max(split_->split_size_kb, 0)));
}

void TWinSel::ShowPieceSize(uint32_t kilobytes) {
  SetItemText(IDC_SPLIT_DIGITS, GroupedNumber(kilobytes, win::SystemNumberStyle()));
}

void TWinSel::EnableModes() {
  const bool on = settings_->copy_default;
  EnableWindow(Item(IDC_WINSEL_MODE_GROUP), on);
  for (int id = IDC_WINSEL_MODE0; id <= IDC_WINSEL_MODE3; ++id) EnableWindow(Item(id), on);
}

// OK ends the dialog only when Accept succeeds, so invalid input keeps it open.
bool TWinSel::OnCommand(int id, int code) {
  if (id == IDOK) {
    if (Accept()) End(IDOK);
    return true;
  }
  if (form_ == Form::kSplit) {
    if (id >= IDC_SPLIT_SIZE0 && id <= IDC_SPLIT_SIZE5 && code == BN_CLICKED) {
      // A preset radio button copies its kilobytes into the box, which stays editable.
      ShowPieceSize(splitting::kSplitSizes[static_cast<size_t>(id - IDC_SPLIT_SIZE0)].kilobytes);
      return true;
    }
    // A typed size gets its separators when the box is left.
    if (id == IDC_SPLIT_DIGITS && code == EN_KILLFOCUS) {
      // Text that does not parse is left exactly as typed; AcceptPieceSize rejects it on OK.
      if (const std::optional<uint32_t> typed = splitting::ParsePieceKb(ItemText(IDC_SPLIT_DIGITS)))
        ShowPieceSize(*typed);
      return true;
    }
    return Dialog::OnCommand(id, code);
  }
  // The join form has no controls of its own beyond the destinations.
  if (form_ != Form::kCopy) return Dialog::OnCommand(id, code);
  if (id == IDC_WINSEL_DEFAULT && code == BN_CLICKED) {
    // The copy conditions are written into the settings at once, so Cancel does not undo them.
    settings_->copy_default = Checked(IDC_WINSEL_DEFAULT);
    EnableModes();
    return true;
  }
  if (id >= IDC_WINSEL_MODE0 && id <= IDC_WINSEL_MODE3 && code == BN_CLICKED) {
    for (int mode = 0; mode < 4; ++mode)
      if (Checked(IDC_WINSEL_MODE0 + mode)) settings_->copy_default_mode = mode;
    return true;
  }
  if (id == IDC_WINSEL_DATE_CHECK && code == BN_CLICKED) {
    EnableWindow(Item(IDC_WINSEL_DATE), Checked(IDC_WINSEL_DATE_CHECK));
    return true;
  }
  return Dialog::OnCommand(id, code);
}

// The destination is reset to 0 on each attempt, so a rejected OK leaves no earlier choice behind.
bool TWinSel::Accept() {
  destination_ = kOpposite;
  if (form_ != Form::kCopy) {
    // The second slot counts only when two choices were offered.
    if (Checked(IDC_WINSEL_DEST0 + 1) && choices_.size() > 1) destination_ = 1;
    // Join always accepts here; split also needs a valid piece size.
    return form_ == Form::kJoin || AcceptPieceSize();
  }
  date_filter_.clear();
  if (Checked(IDC_WINSEL_DATE_CHECK)) {
    const std::string text = ItemText(IDC_WINSEL_DATE);
    // An invalid date restores the default text and keeps the dialog open, with `date_filter_`
    // left empty.
    if (!copying::ParseDateFilter(text)) {
      prompter_.Inform(std::string(copying::kBadDate));
      SetItemText(IDC_WINSEL_DATE, default_date_);
      return false;
    }
    date_filter_ = text;
  }
  exclude_ = ItemText(IDC_WINSEL_EXCLUDE);
  // The last checked button in the loop sets the destination, so the checked one wins because the
  // buttons exclude one another.
  for (int choice = 0; choice < 3; ++choice)
    if (Checked(IDC_WINSEL_DEST0 + choice)) destination_ = choice;
  return true;
}

// "SplitPos" and "SplitNum" take the dialog's values; a box that holds no size keeps the dialog open.
bool TWinSel::AcceptPieceSize() {
  const std::optional<uint32_t> kilobytes = splitting::ParsePieceKb(ItemText(IDC_SPLIT_DIGITS));
  if (!kilobytes) {
    prompter_.Inform(std::string(splitting::kBadPieceSize));
    SetFocus(Item(IDC_SPLIT_DIGITS));
    // Selecting the whole text lets the user type a new size over the bad one.
    SendItem(IDC_SPLIT_DIGITS, EM_SETSEL, 0, -1);
    return false;
  }
  // `split_pos` changes only if a size radio button is checked; the typed size is stored even when
  // it differs from that button's preset.
  for (int position = 0; position < static_cast<int>(splitting::kSplitSizes.size()); ++position)
    if (Checked(IDC_SPLIT_SIZE0 + position)) split_->split_pos = position;
  split_->split_size_kb = static_cast<int32_t>(*kilobytes);
  return true;
}

}  // namespace karvo
