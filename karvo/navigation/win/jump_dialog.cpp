// The jump list dialog (see jump_dialog.h).
#include "karvo/navigation/win/jump_dialog.h"

#include <commctrl.h>

#include "karvo/navigation/navigation_rules.h"
#include "karvo/navigation/win/jump_change_dialog.h"
#include "karvo/navigation/win/navigation_dialogs_ids.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {
// Subclass id for ListProc on the jump list box, also used to remove it on WM_NCDESTROY.
constexpr UINT_PTR kListSubclass = 1;
bool Held(int vk) { return GetKeyState(vk) < 0; }
}  // namespace

TJumpDlg::TJumpDlg(std::vector<JumpEntry> entries, bool jump_sort)
    : Dialog(IDD_JUMP_DLG), entries(std::move(entries)), jump_sort(jump_sort) {}

void TJumpDlg::OnInit() {
  SetChecked(IDC_JUMP_SORT, jump_sort);
  // The first entry is selected when there is one.
  Fill(entries.empty() ? std::nullopt : std::optional<size_t>(0));
  SetWindowSubclass(Item(IDC_JUMP_LIST), ListProc, kListSubclass, reinterpret_cast<DWORD_PTR>(this));
  SetFocus(Item(IDC_JUMP_LIST));
}

// The list box is rebuilt from `entries`. `select` is clamped to the last row: deleting the last
// of three entries calls Fill(2), which selects row 1.
void TJumpDlg::Fill(std::optional<size_t> select) {
  SendItem(IDC_JUMP_LIST, LB_RESETCONTENT);
  for (const JumpEntry& entry : entries)
    SendItem(IDC_JUMP_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Wide(entry.name).c_str()));
  if (select && !entries.empty()) {
    const size_t index = std::min(*select, entries.size() - 1);
    SendItem(IDC_JUMP_LIST, LB_SETCURSEL, index);
  }
}

// Returns nullopt for no selection (LB_ERR) or for a row beyond `entries`.
std::optional<size_t> TJumpDlg::Selected() const {
  const LRESULT index = SendItem(IDC_JUMP_LIST, LB_GETCURSEL);
  if (index == LB_ERR || static_cast<size_t>(index) >= entries.size()) return std::nullopt;
  return static_cast<size_t>(index);
}

// Records the choice and the check box before the dialog ends. kNone ends with IDCANCEL and every
// other choice with IDOK. `index` stays 0 for the documents and desktop choices.
void TJumpDlg::Finish(Choice how, size_t index) {
  choice = how;
  chosen = index;
  jump_sort = Checked(IDC_JUMP_SORT);
  End(how == Choice::kNone ? IDCANCEL : IDOK);
}

bool TJumpDlg::OnCommand(int id, int code) {
  switch (id) {
    case IDOK:
      // OK with nothing selected closes as kNone.
      if (const std::optional<size_t> index = Selected()) {
        Finish(Choice::kEntry, *index);
      } else {
        Finish(Choice::kNone);
      }
      return true;
    case IDCANCEL: Finish(Choice::kNone); return true;
    case IDC_JUMP_LIST:
      // A double click on empty space selects nothing and leaves the dialog open.
      if (code == LBN_DBLCLK) {
        if (const std::optional<size_t> index = Selected()) Finish(Choice::kEntry, *index);
      }
      return true;
    case IDC_JUMP_DELETE: DeleteSelected(); return true;
    case IDC_JUMP_CHANGE: ChangeSelected(); return true;
    case IDC_JUMP_UP: MoveSelected(true); return true;
    case IDC_JUMP_DOWN: MoveSelected(false); return true;
    case IDC_JUMP_DOCUMENTS: Finish(Choice::kDocuments); return true;
    case IDC_JUMP_DESKTOP: Finish(Choice::kDesktop); return true;
    default: return Dialog::OnCommand(id, code);
  }
}

void TJumpDlg::DeleteSelected() {
  const std::optional<size_t> index = Selected();
  if (!index) return;
  // After the erase, Fill(*index) selects the entry that moved into this row, or the new last one.
  entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(*index));
  edited = true;
  Fill(*index);
  SetFocus(Item(IDC_JUMP_LIST));
}

void TJumpDlg::ChangeSelected() {
  const std::optional<size_t> index = Selected();
  if (!index) return;
  TJumpCng change(entries[*index]);
  if (change.RunModal(hwnd()) == IDOK) {
    entries[*index] = change.entry;
    edited = true;
    Fill(*index);
  }
  SetFocus(Item(IDC_JUMP_LIST));
}

void TJumpDlg::MoveSelected(bool up) {
  const std::optional<size_t> index = Selected();
  if (!index) return;
  // SwapJump returns the entry's new index. `edited` is set only when that index differs from the
  // old one.
  const size_t moved = navigation::SwapJump(entries, *index, up);
  if (moved != *index) edited = true;
  Fill(moved);
  SetFocus(Item(IDC_JUMP_LIST));
}

// Returns true when the key was taken. With Ctrl or Alt held, the list box handles the key itself.
// Letters and digits are taken even when PickByInitial finds no entry.
bool TJumpDlg::OnListKey(UINT vk) {
  if (Held(VK_CONTROL) || Held(VK_MENU)) return false;
  if (Held(VK_SHIFT) && (vk == 'M' || vk == 'D')) {
    Finish(vk == 'M' ? Choice::kDocuments : Choice::kDesktop);
    return true;
  }
  const bool letter = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
  if (!letter) return false;
  if (const auto pick = navigation::PickByInitial(entries, Selected(), vk)) {
    SendItem(IDC_JUMP_LIST, LB_SETCURSEL, pick->index);
    // When the pick says to jump, the dialog closes at once with that entry.
    if (pick->jump) Finish(Choice::kEntry, pick->index);
  }
  return true;
}

LRESULT CALLBACK TJumpDlg::ListProc(HWND list, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<TJumpDlg*>(data);
  switch (message) {
    case WM_KEYDOWN:
      if (self->OnListKey(static_cast<UINT>(wparam))) return 0;
      break;
    // Typed characters are dropped so the list box's own type-to-select does not move the
    // selection after OnListKey.
    case WM_CHAR: return 0;  // typed characters select nothing by themselves
    case WM_NCDESTROY: RemoveWindowSubclass(list, ListProc, kListSubclass); break;
    default: break;
  }
  return DefSubclassProc(list, message, wparam, lparam);
}

}  // namespace karvo
