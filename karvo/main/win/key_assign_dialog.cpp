// The key assignment dialog (see key_assign_dialog.h).
#include "karvo/main/win/key_assign_dialog.h"

#include <commctrl.h>

#include <algorithm>

#include "karvo/main/key_texts.h"
#include "karvo/main/win/key_assign_ids.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

// Pixel widths of the key view's two columns: the key name and the command bound to that key under
// the Shift and Ctrl states currently checked.
constexpr int kKeyColumnWidth = 66;
constexpr int kBindingColumnWidth = 147;
// Owner-drawn command list rows are 16 pixels high, set by MeasureCommandRow, and DrawCommandRow
// places their text 2 pixels in from the row's top-left corner.
constexpr int kCommandRowHeight = 16;
constexpr int kCommandTextInset = 2;
// Group numbers are CommandGroup values counted from 1, while the combo holds them from position
// 0, so combo position = group - 1; ListGroup and ChooseGroupFromCombo both rely on this offset.
constexpr int kAliasGroup = static_cast<int>(CommandGroup::kAliases);
constexpr int kFirstGroup = static_cast<int>(CommandGroup::kFileOperations);

// The wide caption lives in a local string that the list view reads during the synchronous
// SendMessageW, so it only has to outlive that call.
void InsertColumn(HWND view, int index, std::string_view caption, int width) {
  std::wstring text = win::Wide(caption);
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.pszText = text.data();
  column.cx = width;
  SendMessageW(view, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

// Sets the text of column `column` in an existing row; rows exist only after FillKeyView has
// inserted them.
void SetCellText(HWND view, int row, int column, std::string_view text) {
  std::wstring wide = win::Wide(text);
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = wide.data();
  SendMessageW(view, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

TKeyAssign::TKeyAssign(KeyBindings& bindings, std::vector<std::string> alias_names)
    : Dialog(IDD_KEY_ASSIGN), bindings_(bindings), alias_names_(std::move(alias_names)) {}

// Only owner-draw messages of the command list are answered here; returning FALSE for other
// controls leaves those messages to default handling, and TRUE tells the dialog procedure the
// message was handled.
INT_PTR TKeyAssign::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_MEASUREITEM:  // comes before OnInit
      if (wparam != IDC_COMMAND_LIST) return FALSE;
      MeasureCommandRow(*reinterpret_cast<MEASUREITEMSTRUCT*>(lparam));
      return TRUE;
    case WM_DRAWITEM:
      if (wparam != IDC_COMMAND_LIST) return FALSE;
      DrawCommandRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
      return TRUE;
    default: return FALSE;
  }
}

// The order matters: the columns must exist before rows and cell texts, and the combo must hold
// its groups before ListGroup selects position group - 1.
void TKeyAssign::OnInit() {
  HWND view = Item(IDC_KEY_VIEW);
  SendMessageW(view, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  InsertColumn(view, 0, key_texts::kKeyColumn, kKeyColumnWidth);
  InsertColumn(view, 1, key_texts::kBindingColumn, kBindingColumnWidth);
  // Combo position 0 receives group 1, position 1 group 2, and so on up to kCommandGroupCount.
  for (int group = 1; group <= kCommandGroupCount; ++group) {
    const std::wstring name = win::Wide(CommandGroupName(static_cast<CommandGroup>(group)));
    SendItem(IDC_GROUP_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  FillKeyView();
  ShowOptions();
  ListGroup(kFirstGroup);
  SetFocus(Item(IDOK));
}

// Each key is inserted at its KeyTable index, so a row number equals a key index;
// RefreshBindingColumn, ChooseKeyRow and OnNotify all depend on that.
void TKeyAssign::FillKeyView() {
  HWND view = Item(IDC_KEY_VIEW);
  for (int key = 0; key < kKeyCount; ++key) {
    std::wstring name = win::Wide(KeyTable()[static_cast<size_t>(key)].name);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = key;
    item.pszText = name.data();
    SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  RefreshBindingColumn();
}

// The same key row maps to one of four slots, chosen by the Shift and Ctrl check boxes; SlotIndex
// combines the key index with both flags.
int TKeyAssign::CurrentSlot(int key_index) const {
  return SlotIndex(key_index, Checked(IDC_SHIFT_CHECK), Checked(IDC_CTRL_CHECK));
}

// Column 1 is rewritten for every key, because either a modifier box change or a new binding
// alters what each row shows.
void TKeyAssign::RefreshBindingColumn() {
  for (int key = 0; key < kKeyCount; ++key) {
    SetCellText(Item(IDC_KEY_VIEW), key, 1, bindings_.Slots()[CurrentSlot(key)]);
  }
}

// Records the group, selects its combo position and refills the list. The alias group lists
// alias_names_ in their stored order; any other group lists the names of its commands.
void TKeyAssign::ListGroup(int group) {
  group_ = group;
  SendItem(IDC_GROUP_COMBO, CB_SETCURSEL, static_cast<WPARAM>(group - 1), 0);
  HWND list = Item(IDC_COMMAND_LIST);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  std::vector<std::string> names;
  if (group == kAliasGroup) {
    names = alias_names_;
  } else {
    for (const CommandInfo* info : CommandsOfGroup(static_cast<CommandGroup>(group))) names.emplace_back(info->name);
  }
  for (const std::string& name : names) {
    const std::wstring wide = win::Wide(name);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  }
}

// CB_GETCURSEL answers a negative value (CB_ERR) when nothing is selected, and in that case the
// list is left as it is.
void TKeyAssign::ChooseGroupFromCombo() {
  const LRESULT position = SendItem(IDC_GROUP_COMBO, CB_GETCURSEL, 0, 0);
  if (position >= 0) ListGroup(static_cast<int>(position) + 1);
}

// Shows the chosen key's current binding. A slot naming a command opens that command's group; an
// alias name opens the alias group; an empty or unknown slot shows the none command in the first
// group. Commands are checked before aliases, so a name that is both counts as a command.
void TKeyAssign::ChooseKeyRow(int key_index) {
  chosen_key_ = key_index;
  const std::string& name = bindings_.Slots()[CurrentSlot(key_index)];
  std::string_view shown = CommandName(command::kNone);
  int group = kFirstGroup;
  if (const CommandInfo* info = FindCommand(name)) {
    shown = info->name;
    group = static_cast<int>(info->group);
  } else if (std::find(alias_names_.begin(), alias_names_.end(), name) != alias_names_.end()) {
    shown = name;
    group = kAliasGroup;
  }
  ListGroup(group);
  // Exact comparison: alias names differ by letter case.
  const LRESULT count = SendItem(IDC_COMMAND_LIST, LB_GETCOUNT, 0, 0);
  const std::wstring wanted = win::Wide(shown);
  // If no row matches, the list stays without a selection. LB_SETCURSEL does not send
  // LBN_SELCHANGE, so selecting a row here does not rebind the key through ChooseCommand.
  for (LRESULT row = 0; row < count; ++row) {
    std::wstring text(static_cast<size_t>(SendItem(IDC_COMMAND_LIST, LB_GETTEXTLEN, row, 0)), L'\0');
    SendItem(IDC_COMMAND_LIST, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
    if (text == wanted) {
      SendItem(IDC_COMMAND_LIST, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
      break;
    }
  }
}

// Writes the selected list entry into the chosen key's slot for the current Shift/Ctrl state.
// Choosing the none entry in a command group stores an empty string, which clears the slot. In the
// alias group the same text is stored as an alias name.
void TKeyAssign::ChooseCommand() {
  HWND list = Item(IDC_COMMAND_LIST);
  const LRESULT row = SendMessageW(list, LB_GETCURSEL, 0, 0);
  // Until a key row has been chosen there is no slot to write, so the list selection is removed
  // again and the list does not look bound to anything.
  if (chosen_key_ < 0) {
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    return;
  }
  // A negative row (LB_ERR) means no entry is selected, so nothing is written.
  if (row < 0) return;
  std::wstring text(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0)), L'\0');
  SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
  const std::string name = win::Utf8(text);
  const bool none = group_ != kAliasGroup && name == CommandName(command::kNone);
  bindings_.Slots().Set(CurrentSlot(chosen_key_), none ? std::string() : name);
  RefreshBindingColumn();
}

void TKeyAssign::ShowOptions() {
  const KeyOptions& options = bindings_.Options();
  SetChecked(IDC_NUM_DRIVE, options.numeric_drive_change);
  SetChecked(IDC_INC_SEARCH, options.initial_search);
  SetChecked(IDC_INC_CTRL, options.initial_search_ctrl);
  SetChecked(IDC_INC_SHIFT, options.initial_search_shift);
  SetChecked(IDC_FILE_SEARCH, options.name_search);
  SetChecked(IDC_FILE_CTRL, options.name_search_ctrl);
  SetChecked(IDC_FILE_SHIFT, options.name_search_shift);
  UpdateSearchModifierControls();
}

// Only the two incremental-search modifiers follow their search box; the file-name search
// modifiers always stay enabled.
void TKeyAssign::UpdateSearchModifierControls() {
  const bool enabled = Checked(IDC_INC_SEARCH);
  EnableWindow(Item(IDC_INC_CTRL), enabled);
  EnableWindow(Item(IDC_INC_SHIFT), enabled);
}

void TKeyAssign::OnOptionClicked(int id) {
  // The file-name search needs at least one of its two modifiers.
  if ((id == IDC_FILE_CTRL || id == IDC_FILE_SHIFT) && !Checked(IDC_FILE_CTRL) && !Checked(IDC_FILE_SHIFT)) {
    // Example: with FShift unchecked, unchecking FCtrl checks FCtrl again, so one of the two
    // modifiers always stays on.
    SetChecked(id, true);
  }
  // All seven flags are copied on every click, so the options always match the boxes, including a
  // box this method has just re-checked.
  KeyOptions& options = bindings_.Options();
  options.numeric_drive_change = Checked(IDC_NUM_DRIVE);
  options.initial_search = Checked(IDC_INC_SEARCH);
  options.initial_search_ctrl = Checked(IDC_INC_CTRL);
  options.initial_search_shift = Checked(IDC_INC_SHIFT);
  options.name_search = Checked(IDC_FILE_SEARCH);
  options.name_search_ctrl = Checked(IDC_FILE_CTRL);
  options.name_search_shift = Checked(IDC_FILE_SHIFT);
  UpdateSearchModifierControls();
}

// OK saves the slots and options before Dialog::OnCommand closes the dialog. Cancel saves nothing,
// and the in-memory edits stay in bindings_ until RunKeyAssign reloads them. A handled control
// notification returns true.
bool TKeyAssign::OnCommand(int id, int code) {
  switch (id) {
    case IDOK: bindings_.SaveAssignments(); return Dialog::OnCommand(id, code);
    case IDCANCEL: return Dialog::OnCommand(id, code);
    case IDC_SHIFT_CHECK:
    case IDC_CTRL_CHECK:
      if (code == BN_CLICKED) RefreshBindingColumn();
      return true;
    case IDC_GROUP_COMBO:
      if (code == CBN_SELCHANGE) ChooseGroupFromCombo();
      return true;
    case IDC_COMMAND_LIST:
      if (code == LBN_SELCHANGE) ChooseCommand();
      return true;
    case IDC_NUM_DRIVE:
    case IDC_INC_SEARCH:
    case IDC_INC_CTRL:
    case IDC_INC_SHIFT:
    case IDC_FILE_SEARCH:
    case IDC_FILE_CTRL:
    case IDC_FILE_SHIFT:
      if (code == BN_CLICKED) OnOptionClicked(id);
      return true;
    default: return false;
  }
}

// Only a row that becomes selected picks a key; the notification for the old row losing its
// selection is ignored. Other notifications from the key view are still reported as handled.
bool TKeyAssign::OnNotify(const NMHDR& header) {
  if (header.idFrom != IDC_KEY_VIEW) return false;
  if (header.code != LVN_ITEMCHANGED) return true;
  const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
  const bool now_selected = (change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED);
  if (now_selected && change.iItem >= 0 && change.iItem < kKeyCount) ChooseKeyRow(change.iItem);
  return true;
}

void TKeyAssign::MeasureCommandRow(MEASUREITEMSTRUCT& measure) {
  measure.itemHeight = static_cast<UINT>(kCommandRowHeight);
}

void TKeyAssign::DrawCommandRow(const DRAWITEMSTRUCT& draw) const {
  const bool selected = (draw.itemState & ODS_SELECTED) != 0;
  FillRect(draw.hDC, &draw.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // An empty list can still be asked to draw with itemID -1; only its background is painted, with
  // no text and no focus rectangle.
  if (draw.itemID == static_cast<UINT>(-1)) return;
  std::wstring text(static_cast<size_t>(SendMessageW(draw.hwndItem, LB_GETTEXTLEN, draw.itemID, 0)), L'\0');
  SendMessageW(draw.hwndItem, LB_GETTEXT, draw.itemID, reinterpret_cast<LPARAM>(text.data()));
  SetBkMode(draw.hDC, TRANSPARENT);
  SetTextColor(draw.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  TextOutW(draw.hDC, draw.rcItem.left + kCommandTextInset, draw.rcItem.top + kCommandTextInset, text.c_str(),
           static_cast<int>(text.size()));
  if (draw.itemState & ODS_FOCUS) DrawFocusRect(draw.hDC, &draw.rcItem);
}

void RunKeyAssign(HWND owner, KeyBindings& bindings, const std::vector<std::string>& alias_names) {
  bindings.LoadKeys(false, false);
  {
    // The inner block destroys the dialog before the second LoadKeys, so the reload happens after
    // the dialog has finished using `bindings`.
    TKeyAssign dialog(bindings, alias_names);
    dialog.RunModal(owner);
  }
  bindings.LoadKeys(false, false);
}

}  // namespace karvo
