// The settings dialog (see settings_dialog.h).
#include "karvo/settings/win/settings_dialog.h"

#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <set>

#include "karvo/settings/settings_dialog_ids.h"
#include "platform/dpi_scale.h"
#include "platform/win/folder_browser.h"
#include "platform/win/wide.h"
#include "platform/win/window.h"
#include "platform/win/window_geometry.h"

namespace karvo {
namespace {

// Indexed by SettingsPage value, so the order must match the enum and the tab captions.
constexpr int kPageTemplates[kSettingsPageCount] = {
    IDD_SETTINGS_GENERAL, IDD_SETTINGS_SORT,       IDD_SETTINGS_START,   IDD_SETTINGS_DISPLAY, IDD_SETTINGS_DRIVES,
    IDD_SETTINGS_COLORS,  IDD_SETTINGS_EXT_COLORS, IDD_SETTINGS_FILTERS, IDD_SETTINGS_TOOLS,
};

// Tool tips for the eight edge buttons, taken in id order from IDC_SD_EDGE_UL.
constexpr const char* kEdgeHints[8] = {"左上で表示", "上端で表示", "右上で表示", "左端で表示",
                                       "右端で表示", "左下で表示", "下端で表示", "右下で表示"};

constexpr ColorRef kTitleBack = 0x000000;
constexpr ColorRef kTitleText = 0xFFFFFF;
constexpr ColorRef kWhite = 0xFFFFFF;
// Scaled to the list's DPI when an item is measured.
constexpr int kExtLineHeight = 16;  // at 96 DPI

// This range test holds only while the four title ids are consecutive.
bool IsTitle(int id) { return id >= IDC_SG_TITLE1 && id <= IDC_SG_TITLE4; }

// "エディタ|*.exe" as the file dialog takes it: pairs ended by NUL, the list by a second NUL.
std::wstring FilterList(const std::string& filter) {
  // For example, "エディタ|*.exe" becomes "エディタ\0*.exe\0\0": each '|' turns into a NUL, and two NULs
  // close the list.
  std::wstring list = win::Wide(filter);
  std::replace(list.begin(), list.end(), L'|', L'\0');
  list.push_back(L'\0');
  list.push_back(L'\0');
  return list;
}

std::optional<ColorRef> ChooseSystemColor(HWND owner, ColorRef initial) {
  // Static, so the custom colours a user defines are kept between dialog openings for the life of
  // the process.
  static COLORREF custom[16] = {};
  CHOOSECOLORW choose{sizeof choose};
  choose.hwndOwner = owner;
  choose.rgbResult = initial;
  choose.lpCustColors = custom;
  choose.Flags = CC_RGBINIT | CC_FULLOPEN;
  // Cancel or failure answers nothing, and the caller keeps its old colour.
  if (!ChooseColorW(&choose)) return std::nullopt;
  return static_cast<ColorRef>(choose.rgbResult);
}

std::optional<std::string> ChooseSystemFile(HWND owner, const FileChoice& choice) {
  std::wstring name(32768, L'\0');
  const std::wstring start = win::Wide(choice.start);
  // The start text becomes the dialog's initial file name. At most size-1 characters are copied,
  // so the buffer always ends in a NUL.
  std::copy_n(start.begin(), std::min(start.size(), name.size() - 1), name.begin());
  const std::wstring filter = FilterList(choice.filter);
  const std::wstring extension = win::Wide(choice.extension);
  OPENFILENAMEW open{sizeof open};
  open.hwndOwner = owner;
  open.lpstrFilter = filter.c_str();
  open.lpstrFile = name.data();
  open.nMaxFile = static_cast<DWORD>(name.size());
  open.lpstrDefExt = extension.c_str();
  open.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
  if (!GetOpenFileNameW(&open)) return std::nullopt;
  // c_str stops at the first NUL, so only the chosen path is converted.
  return win::Utf8(name.c_str());
}

int CALLBACK AddFontName(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM names) {
  // Faces whose name begins with '@' are left out. The set drops duplicates and keeps the names
  // sorted; returning 1 lets the enumeration continue.
  if (font->lfFaceName[0] != L'@') reinterpret_cast<std::set<std::wstring>*>(names)->insert(font->lfFaceName);
  return 1;
}

// The settings dialog open on this thread, for its page keys.
thread_local SettingsDialog* t_open_dialog = nullptr;

}  // namespace

SettingsDialogChoosers SystemSettingsChoosers() { return {ChooseSystemColor, ChooseSystemFile, win::BrowseForFolder}; }

// One page: a child dialog that hands its controls' commands and messages to the settings dialog.
class SettingsDialog::Page final : public win::Dialog {
 public:
  Page(SettingsDialog& owner, int template_id) : Dialog(template_id), owner_(owner) {}

 protected:
  // Commands and messages from every page go to the one owning dialog, so its handlers cover all
  // nine pages.
  bool OnCommand(int id, int code) override { return owner_.OnPageCommand(id, code); }
  INT_PTR OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    return owner_.OnPageMessage(*this, message, wparam, lparam);
  }

 private:
  SettingsDialog& owner_;
};

// The dialog edits only its copy in edited_; `current` is never touched here.
SettingsDialog::SettingsDialog(Prompter& prompter, const KarvoSettings& current, SettingsDialogChoosers choosers)
    : Dialog(IDD_SETTINGS), prompter_(prompter), choosers_(std::move(choosers)), edited_(current) {}

SettingsDialog::~SettingsDialog() = default;

// True only when OK got past Accept, so a refused number never ends the dialog with IDOK.
bool SettingsDialog::Run(HWND owner) { return RunModal(owner) == IDOK; }

HWND SettingsDialog::Control(int id) const {
  // Ids are searched page by page in page order, then among the dialog's own items. Pages not
  // created yet are skipped, so before OnInit only the dialog's own items are found.
  for (const auto& page : pages_) {
    if (!page || !page->hwnd()) continue;
    if (HWND control = GetDlgItem(page->hwnd(), id)) return control;
  }
  return Item(id);
}

// Ctrl+Tab and Ctrl+PageDown show the next page, Ctrl+Shift+Tab and Ctrl+PageUp the one before, from
// any control of the dialog, and Down opens a closed font list: the dialog's loop hands its messages to
// this filter first.
LRESULT CALLBACK SettingsDialog::PageKeys(int code, WPARAM wparam, LPARAM lparam) {
  const auto* message = reinterpret_cast<const MSG*>(lparam);
  // A hook procedure gets no context of its own, so the dialog is found through the thread-local
  // pointer that OnInit sets.
  SettingsDialog* dialog = t_open_dialog;
  // Down in a closed font list opens it.
  if (code == MSGF_DIALOGBOX && dialog && message->message == WM_KEYDOWN && message->wParam == VK_DOWN &&
      (message->hwnd == dialog->Control(IDC_SD_LIST_FONT) || message->hwnd == dialog->Control(IDC_SD_PATH_FONT)) &&
      !SendMessageW(message->hwnd, CB_GETDROPPEDSTATE, 0, 0)) {
    SendMessageW(message->hwnd, CB_SHOWDROPDOWN, TRUE, 0);
    return TRUE;
  }
  // A negative GetKeyState means the key is down. Only messages to this dialog or its descendants
  // count, so other windows on the thread are left alone.
  if (code == MSGF_DIALOGBOX && dialog && message->message == WM_KEYDOWN && GetKeyState(VK_CONTROL) < 0 &&
      (message->hwnd == dialog->hwnd() || IsChild(dialog->hwnd(), message->hwnd))) {
    int step = 0;
    if (message->wParam == VK_TAB) step = GetKeyState(VK_SHIFT) < 0 ? -1 : 1;
    if (message->wParam == VK_NEXT) step = 1;
    if (message->wParam == VK_PRIOR) step = -1;
    if (step != 0) {
      dialog->StepPage(step);
      return TRUE;
    }
  }
  // Every other message goes on to the next hook in the chain.
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

void SettingsDialog::StepPage(int step) {
  // Wraps in both directions: from kGeneral (0) with -1, (0 - 1 + 9) % 9 = 8 gives kTools, and
  // from kTools with +1 gives kGeneral.
  const int next = (static_cast<int>(shown_) + step + kSettingsPageCount) % kSettingsPageCount;
  ShowPage(static_cast<SettingsPage>(next));
  HWND page = pages_[static_cast<size_t>(next)]->hwnd();
  // Focus moves to the first visible, enabled tab stop in the page's child order. WM_NEXTDLGCTL
  // with TRUE takes wparam as that control; when the page has none, focus stays where it was.
  for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
    if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) {
      SendMessageW(hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(child), TRUE);
      break;
    }
  }
}

void SettingsDialog::OnInit() {
  // The previous pointer is restored in OnDestroy, so a dialog opened inside another one on the
  // same thread hands the page keys back when it closes.
  previous_dialog_ = t_open_dialog;
  t_open_dialog = this;
  // A thread-only message filter sees the messages of the modal dialog loop before they are
  // dispatched.
  page_keys_ = SetWindowsHookExW(WH_MSGFILTER, PageKeys, nullptr, GetCurrentThreadId());
  HWND tabs = Item(IDC_SETTINGS_TABS);
  const auto& captions = SettingsPageCaptions();
  // Tabs are inserted in page order, so a tab index equals its SettingsPage value, as OnNotify
  // relies on.
  for (int i = 0; i < kSettingsPageCount; ++i) {
    std::wstring caption = win::Wide(captions[static_cast<size_t>(i)]);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption.data();
    SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
  // All pages are created at once and stay alive while hidden, so Control, ReadNumbers and
  // ReadControls can reach every control at any time.
  for (int i = 0; i < kSettingsPageCount; ++i) {
    pages_[static_cast<size_t>(i)] = std::make_unique<Page>(*this, kPageTemplates[i]);
    pages_[static_cast<size_t>(i)]->CreateModeless(hwnd());
  }
  // The first page's panel reaches below its lowest control (the window itself may be cut to the screen).
  HWND general = pages_[0]->hwnd();
  // Measured before any scrolling, in the page's client coordinates. For example, a lowest bottom
  // of 412 at 96 DPI gives 418, and at 144 DPI the 6-pixel margin becomes 9.
  for (HWND child = GetWindow(general, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, general, reinterpret_cast<POINT*>(&rect), 2);
    general_height_ = std::max(general_height_, static_cast<int>(rect.bottom));
  }
  general_height_ += ScaleToDpi(6, WindowDpi(general));
  // PlacePages needs general_height_ for the scroll range. The font lists are filled before
  // FillControls, so stored font names can be found in them.
  PlacePages();
  AddEdgeHints();
  FillFontLists();
  FillControls();
  ShowPage(SettingsPage::kGeneral);
}

// Every page fills the tab strip's display area, above the strip.
void SettingsDialog::PlacePages() {
  HWND tabs = Item(IDC_SETTINGS_TABS);
  RECT area{};
  GetClientRect(tabs, &area);
  // TCM_ADJUSTRECT with FALSE turns the tab window's rectangle into its display area. It is then
  // mapped into the dialog, because the pages are the dialog's children.
  SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  MapWindowPoints(tabs, hwnd(), reinterpret_cast<POINT*>(&area), 2);
  for (const auto& page : pages_) {
    SetWindowPos(page->hwnd(), HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOACTIVATE);
  }
  RECT shown{};
  // The visible height of the first page after sizing, used for the title widths and the scroll
  // page.
  GetClientRect(pages_[0]->hwnd(), &shown);
  // The title bars span the first page's panel.
  for (int id = IDC_SG_TITLE1; id <= IDC_SG_TITLE4; ++id) {
    HWND title = GetDlgItem(pages_[0]->hwnd(), id);
    RECT rect{};
    GetWindowRect(title, &rect);
    // Only the width changes; each title keeps its own height and position.
    SetWindowPos(title, nullptr, 0, 0, shown.right, rect.bottom - rect.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS};
  info.nMin = 0;
  // With general_height_ 600 and a visible height of 400, the thumb reaches position 200, the same
  // limit that ScrollGeneralTo clamps to.
  info.nMax = general_height_ - 1;
  info.nPage = static_cast<UINT>(shown.bottom);
  info.nPos = 0;
  SetScrollInfo(pages_[0]->hwnd(), SB_VERT, &info, TRUE);
}

void SettingsDialog::ShowPage(SettingsPage page) {
  shown_ = page;
  // Keeps the tab strip in step when the page changes by key or by a refused number. TCM_SETCURSEL
  // does not send TCN_SELCHANGE back.
  SendItem(IDC_SETTINGS_TABS, TCM_SETCURSEL, static_cast<WPARAM>(page));
  for (int i = 0; i < kSettingsPageCount; ++i)
    ShowWindow(pages_[static_cast<size_t>(i)]->hwnd(), i == static_cast<int>(page) ? SW_SHOW : SW_HIDE);
}

void SettingsDialog::AddEdgeHints() {
  HWND page = pages_[static_cast<size_t>(SettingsPage::kDisplay)]->hwnd();
  // The tool tip window is owned by the display page. TTF_IDISHWND makes each button's handle its
  // id, and TTF_SUBCLASS lets the tip watch the buttons' mouse messages by itself.
  edge_hints_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, page, nullptr, nullptr, nullptr);
  // Without the tip window the page works as before, only without hints.
  if (!edge_hints_) return;
  for (int i = 0; i < 8; ++i) {
    std::wstring hint = win::Wide(kEdgeHints[i]);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = page;
    tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(page, IDC_SD_EDGE_UL + i));
    tool.lpszText = hint.data();
    SendMessageW(edge_hints_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void SettingsDialog::FillFontLists() {
  std::set<std::wstring> names;
  HDC dc = GetDC(hwnd());
  LOGFONTW any{};
  any.lfCharSet = DEFAULT_CHARSET;
  // A zeroed LOGFONTW with DEFAULT_CHARSET asks for every face; the set merges the repeats that
  // come once per character set.
  EnumFontFamiliesExW(dc, &any, AddFontName, reinterpret_cast<LPARAM>(&names), 0);
  ReleaseDC(hwnd(), dc);
  for (int id : {IDC_SD_LIST_FONT, IDC_SD_PATH_FONT}) {
    for (const std::wstring& name : names)
      SendMessageW(Control(id), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
}

void SettingsDialog::FillControls() {
  for (const ControlBinding& binding : SettingsBindings()) {
    const StoredField field = FieldOf(edited_, binding);
    HWND control = Control(binding.id);
    switch (binding.kind) {
      case ControlKind::kCheck:
        SendMessageW(control, BM_SETCHECK, CheckOf(field) ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
      case ControlKind::kNumber:
      // Number fields also show their value through TextOf; kNumber and kText differ only when the
      // text is read back.
      case ControlKind::kText: win::SetWindowTextUtf8(control, TextOf(field)); break;
      case ControlKind::kRadio: {
        // The button at id + i is checked when i equals the value. For example, a value of 1 with
        // high 3 checks only the second button; a value outside 0..high-1 checks none.
        const int64_t chosen = NumberOf(field);
        for (int i = 0; i < binding.high; ++i)
          SendMessageW(Control(binding.id + i), BM_SETCHECK, i == chosen ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
      }
      case ControlKind::kFontName: {
        const std::wstring name = win::Wide(TextOf(field));
        LRESULT index =
            SendMessageW(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str()));
        // A stored face that is not installed is added to the list, so it stays selected and is
        // read back unchanged on OK.
        if (index == CB_ERR) index = SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        break;
      }
      case ControlKind::kColor: break;  // the samples and swatches paint from edited_
    }
  }
  for (const std::string& drive : HiddenDriveItems(edited_.drive.hidden))
    SendMessageW(Control(IDC_SV_HIDDEN_DRIVES), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Wide(drive).c_str()));
  // List item i stands for entry i of edited_.ext_colors. DrawExtItem, ChangeExtensionColor and
  // DeleteExtension depend on that matching.
  for (const ExtColor& entry : edited_.ext_colors.entries)
    SendMessageW(Control(IDC_SX_LIST), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Wide(entry.extension).c_str()));
}

bool SettingsDialog::ReadNumbers() {
  // Every number field is checked before anything is written, so a refusal leaves edited_ exactly
  // as it was. The first bad field in binding order is the one shown.
  for (const ControlBinding& binding : SettingsBindings()) {
    if (binding.kind != ControlKind::kNumber) continue;
    HWND control = Control(binding.id);
    if (ParseNumberField(win::GetWindowTextUtf8(control), binding.low, binding.high)) continue;
    ShowPage(binding.page);
    if (binding.page == SettingsPage::kGeneral) ScrollIntoView(control);
    prompter_.Inform(NumberRefusal(binding));
    SetFocus(control);
    // Selects the whole text so the user can type the number over it.
    SendMessageW(control, EM_SETSEL, 0, -1);
    return false;
  }
  return true;
}

void SettingsDialog::ReadControls() {
  for (const ControlBinding& binding : SettingsBindings()) {
    const StoredField field = FieldOf(edited_, binding);
    HWND control = Control(binding.id);
    switch (binding.kind) {
      case ControlKind::kCheck: SetCheck(field, SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED); break;
      case ControlKind::kNumber:
        // ReadNumbers has already accepted every number field, so the parse gives a value here;
        // ReadControls must only run after ReadNumbers succeeded.
        SetNumber(field, *ParseNumberField(win::GetWindowTextUtf8(control), binding.low, binding.high));
        break;
      case ControlKind::kText: SetText(field, win::GetWindowTextUtf8(control)); break;
      case ControlKind::kRadio:
        for (int i = 0; i < binding.high; ++i) {
          // When no button is checked, the stored value is kept.
          if (SendMessageW(Control(binding.id + i), BM_GETCHECK, 0, 0) == BST_CHECKED) SetNumber(field, i);
        }
        break;
      case ControlKind::kFontName: {
        const LRESULT index = SendMessageW(control, CB_GETCURSEL, 0, 0);
        // With no selection, the stored font name is kept.
        if (index == CB_ERR) break;
        // One more character leaves room for the terminating NUL.
        std::wstring name(static_cast<size_t>(SendMessageW(control, CB_GETLBTEXTLEN, index, 0)) + 1, L'\0');
        SendMessageW(control, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(name.data()));
        SetText(field, win::Utf8(name.c_str()));
        break;
      }
      case ControlKind::kColor: break;
    }
  }
  std::vector<std::string> drives;
  HWND list = Control(IDC_SV_HIDDEN_DRIVES);
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring text(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    drives.push_back(win::Utf8(text.c_str()));
  }
  // RemoveHiddenDrive only takes items out of the list, so the hidden drives change in edited_
  // only here, on OK.
  edited_.drive.hidden = HiddenDrivesValue(drives);
}

bool SettingsDialog::Accept() {
  if (!ReadNumbers()) return false;
  ReadControls();
  return true;
}

bool SettingsDialog::OnCommand(int id, int code) {
  if (id == IDOK) {
    // A refused number keeps the dialog open; End runs only when Accept succeeds.
    if (Accept()) End(IDOK);
    return true;
  }
  return Dialog::OnCommand(id, code);
}

bool SettingsDialog::OnNotify(const NMHDR& header) {
  if (header.idFrom == IDC_SETTINGS_TABS && header.code == TCN_SELCHANGE) {
    const auto index = static_cast<int>(SendItem(IDC_SETTINGS_TABS, TCM_GETCURSEL));
    // The tab index maps straight to a page because the tabs were inserted in page order.
    if (index >= 0 && index < kSettingsPageCount) ShowPage(static_cast<SettingsPage>(index));
    return true;
  }
  return false;
}

void SettingsDialog::OnDestroy() {
  if (page_keys_) UnhookWindowsHookEx(page_keys_);
  page_keys_ = nullptr;
  // Puts back the dialog that was open before, so the page keys go on working for it.
  t_open_dialog = previous_dialog_;
  if (edge_hints_) DestroyWindow(edge_hints_);
  edge_hints_ = nullptr;
}

bool SettingsDialog::OnPageCommand(int id, int code) {
  if (code == BN_SETFOCUS || code == EN_SETFOCUS || code == CBN_SETFOCUS) {
    // Focus arriving in a control of the scrolling first page, by Tab or by click, brings the
    // control into view. Returning false lets the default handling go on.
    if (shown_ == SettingsPage::kGeneral) ScrollIntoView(Control(id));
    return false;
  }
  // Colour buttons are known only through their bindings and take only a click; their other
  // notifications are swallowed.
  if (const ControlBinding* binding = FindBinding(id); binding && binding->kind == ControlKind::kColor) {
    if (code == BN_CLICKED) ChooseBoundColor(id);
    return true;
  }
  if (id >= IDC_SG_SPLIT_640K && id <= IDC_SG_SPLIT_700M) {
    if (code == BN_CLICKED)
      win::SetWindowTextUtf8(Control(IDC_SG_SPLIT_SIZE),
                             std::to_string(kSplitSizeChoicesKb[static_cast<size_t>(id - IDC_SG_SPLIT_640K)]));
    return true;
  }
  if (id >= IDC_SS_BY_NAME && id <= IDC_SS_BY_DATE) {
    // The four key buttons have consecutive ids, in the order name, extension, size, date.
    if (code == BN_CLICKED) ChooseSortKey(id - IDC_SS_BY_NAME);
    return true;
  }
  if (code != BN_CLICKED) return false;
  switch (id) {
    case IDC_SS_ASCENDING:
    case IDC_SS_DESCENDING: ChooseSortDirection(id == IDC_SS_DESCENDING); return true;
    case IDC_SV_UNHIDE: RemoveHiddenDrive(); return true;
    case IDC_SX_ADD: AddExtension(); return true;
    case IDC_SX_CHANGE: ChangeExtensionColor(); return true;
    case IDC_SX_DELETE: DeleteExtension(); return true;
    case IDC_SO_EDITOR_BROWSE:
    case IDC_SO_BINARY_EDITOR_BROWSE:
    case IDC_SO_PLUGINS_BROWSE:
    // Each browse button's id is one above its edit field's id.
    case IDC_SO_VIEWER_BROWSE: BrowseFile(id - 1); return true;
    case IDC_ST_LEFT_BROWSE:
    // The folder browse buttons follow the same rule: the edit field's id is the button's id minus
    // one.
    case IDC_ST_RIGHT_BROWSE: BrowseFolder(id - 1); return true;
    default: return false;
  }
}

void SettingsDialog::ChooseBoundColor(int id) {
  const StoredField field = FieldOf(edited_, *FindBinding(id));
  const std::optional<ColorRef> chosen = choosers_.color(hwnd(), static_cast<ColorRef>(NumberOf(field)));
  if (!chosen) return;
  // Written back only when a colour was chosen; the Colors page is then repainted so its samples
  // and swatches pick up the value through StaticColors.
  SetNumber(field, *chosen);
  InvalidateRect(pages_[static_cast<size_t>(SettingsPage::kColors)]->hwnd(), nullptr, TRUE);
}

void SettingsDialog::ChooseSortKey(int choice) {
  sort_choice_ = choice;
  // A nonzero remembered direction means descending, and the two direction buttons show the choice
  // remembered for that key.
  const bool descending = RememberedDirection(edited_.info, choice) != 0;
  SendMessageW(Control(IDC_SS_ASCENDING), BM_SETCHECK, descending ? BST_UNCHECKED : BST_CHECKED, 0);
  SendMessageW(Control(IDC_SS_DESCENDING), BM_SETCHECK, descending ? BST_CHECKED : BST_UNCHECKED, 0);
}

void SettingsDialog::ChooseSortDirection(bool descending) {
  // Until a key is chosen, sort_choice_ is negative and direction clicks store nothing.
  if (sort_choice_ < 0) return;
  RememberedDirection(edited_.info, sort_choice_) = descending ? 1 : 0;
}

void SettingsDialog::AddExtension() {
  const std::string extension = win::GetWindowTextUtf8(Control(IDC_SX_EXTENSION));
  if (!AddExtColor(edited_.ext_colors, extension)) {
    prompter_.Inform(std::string(settings_texts::kNoExtension));
    SetFocus(Control(IDC_SX_EXTENSION));
    return;
  }
  // AddExtColor appended the entry at the end, and this adds the list item at the end as well, so
  // item and entry indices stay matched.
  SendMessageW(Control(IDC_SX_LIST), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Wide(extension).c_str()));
  win::SetWindowTextUtf8(Control(IDC_SX_EXTENSION), "");
}

void SettingsDialog::ChangeExtensionColor() {
  HWND list = Control(IDC_SX_LIST);
  const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
  // LB_ERR is negative, so having no selection returns here, as does an index past the entries.
  if (index < 0 || static_cast<size_t>(index) >= edited_.ext_colors.entries.size()) return;
  ColorRef& color = edited_.ext_colors.entries[static_cast<size_t>(index)].color;
  // Cancel leaves the colour unchanged; the list is repainted in either case.
  if (const std::optional<ColorRef> chosen = choosers_.color(hwnd(), color)) color = *chosen;
  InvalidateRect(list, nullptr, TRUE);
}

void SettingsDialog::DeleteExtension() {
  HWND list = Control(IDC_SX_LIST);
  const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
  if (index < 0 || static_cast<size_t>(index) >= edited_.ext_colors.entries.size()) return;
  // The entry and the list item are removed at the same index, keeping the two in step.
  edited_.ext_colors.entries.erase(edited_.ext_colors.entries.begin() + index);
  SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void SettingsDialog::RemoveHiddenDrive() {
  HWND list = Control(IDC_SV_HIDDEN_DRIVES);
  const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
  // With no selection (LB_ERR) nothing is removed.
  if (index >= 0) SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void SettingsDialog::BrowseFile(int edit_id) {
  HWND edit = Control(edit_id);
  const std::string text = win::GetWindowTextUtf8(edit);
  FileChoice choice{text, "エディタ|*.exe", "exe"};
  if (edit_id == IDC_SO_VIEWER) choice.filter = "ビュアー|*.exe";
  const bool plugins = edit_id == IDC_SO_PLUGINS;
  if (plugins) {
    choice.filter = "Susieプラグイン|*.spi";
    choice.extension = "spi";
    // The plug-in field holds a folder, so the dialog starts from a search pattern in it: "C:\P"
    // and "C:\P\" both become "C:\P\*.spi".
    choice.start = text + (!text.empty() && text.back() == '\\' ? "*.spi" : "\\*.spi");
  }
  std::optional<std::string> chosen = choosers_.file(hwnd(), choice);
  if (!chosen) return;
  // The chosen plug-in file is cut back to its folder with the trailing backslash, so "C:\P\x.spi"
  // becomes "C:\P\".
  if (plugins) chosen = chosen->substr(0, chosen->find_last_of('\\') + 1);
  win::SetWindowTextUtf8(edit, *chosen);
}

void SettingsDialog::BrowseFolder(int edit_id) {
  HWND edit = Control(edit_id);
  // Cancel leaves the field's text as it was.
  if (const std::optional<std::string> chosen = choosers_.folder(hwnd(), win::GetWindowTextUtf8(edit)))
    win::SetWindowTextUtf8(edit, *chosen);
}

void SettingsDialog::ScrollGeneralTo(int position) {
  HWND page = pages_[0]->hwnd();
  RECT shown{};
  GetClientRect(page, &shown);
  // The position is clamped to 0 through general_height_ minus the visible height; 600 and 400
  // allow 0 to 200, and a page taller than its content allows only 0.
  position = std::clamp(position, 0, std::max(general_height_ - static_cast<int>(shown.bottom), 0));
  if (position == general_position_) return;
  // Scrolls by old minus new position, so going from 0 to 50 moves the children up 50 pixels.
  // SW_SCROLLCHILDREN really moves them, which is why general_height_ is measured before any
  // scroll.
  ScrollWindowEx(page, 0, general_position_ - position, nullptr, nullptr, nullptr, nullptr,
                 SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  general_position_ = position;
  SetScrollPos(page, SB_VERT, position, TRUE);
}

void SettingsDialog::ScrollIntoView(HWND control) {
  HWND page = pages_[0]->hwnd();
  // Only controls that sit directly on the first page scroll; any other control is ignored.
  if (!control || GetParent(control) != page) return;
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&rect), 2);
  RECT shown{};
  GetClientRect(page, &shown);
  const int margin = ScaleToDpi(4, WindowDpi(page));
  if (rect.top < 0) {
    // A control cut off at the top is brought in with a margin: at position 200, a top of -30 and
    // a margin of 4 give 166.
    ScrollGeneralTo(general_position_ + rect.top - margin);
  } else if (rect.bottom > shown.bottom) {
    // A control cut off at the bottom: at position 0, a bottom of 450 in a visible height of 400
    // with a margin of 4 gives 54.
    ScrollGeneralTo(general_position_ + rect.bottom - shown.bottom + margin);
  }
}

std::optional<std::pair<ColorRef, ColorRef>> SettingsDialog::StaticColors(int id) {
  const ColorSettings& c = edited_.colors;
  // The pair is (text colour, background). An empty answer leaves the static to its default
  // painting.
  if (IsTitle(id)) return std::pair{kTitleText, kTitleBack};
  switch (id) {
    case IDC_SC_SAMPLE_FILE: return std::pair{c.file, c.window};
    case IDC_SC_SAMPLE_CURSOR: return std::pair{c.file, c.cursor};
    case IDC_SC_SAMPLE_FOLDER: return std::pair{c.folder, c.window};
    case IDC_SC_SAMPLE_SYSTEM: return std::pair{c.system, c.window};
    case IDC_SC_SAMPLE_HIDDEN: return std::pair{c.hidden, c.window};
    case IDC_SC_SAMPLE_READ_ONLY: return std::pair{c.read_only, c.window};
    case IDC_SC_SAMPLE_ARCHIVE: return std::pair{c.file, c.archive_back};
    default: break;
  }
  // Swatch ids match the colour bindings from IDC_SC_ALIAS_TEXT in the same order. The text and
  // the background share one colour, so each swatch shows as a solid block.
  if (id >= IDC_SC_SWATCH_FIRST && id <= IDC_SC_SWATCH_LAST) {
    const ColorRef color =
        static_cast<ColorRef>(NumberOf(FieldOf(edited_, *FindBinding(IDC_SC_ALIAS_TEXT + (id - IDC_SC_SWATCH_FIRST)))));
    return std::pair{color, color};
  }
  return std::nullopt;
}

void SettingsDialog::DrawExtItem(const DRAWITEMSTRUCT& item) {
  // itemID is -1 when an empty list draws only its focus; indices past the entries are not drawn.
  if (item.itemID == static_cast<UINT>(-1) || item.itemID >= edited_.ext_colors.entries.size()) return;
  const ExtColor& entry = edited_.ext_colors.entries[item.itemID];
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  // A selected item is drawn inverted, as white text on the extension's colour; an unselected one
  // uses the colour for its text on the window colour.
  const COLORREF back = selected ? entry.color : GetSysColor(COLOR_WINDOW);
  SetDCBrushColor(item.hDC, back);
  // The stock DC brush takes the colour just set, so no brush has to be created or freed.
  FillRect(item.hDC, &item.rcItem, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, selected ? kWhite : entry.color);
  RECT text = item.rcItem;
  text.left += ScaleToDpi(2, WindowDpi(item.hwndItem));
  const std::wstring name = win::Wide(entry.extension);
  DrawTextW(item.hDC, name.c_str(), static_cast<int>(name.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}

INT_PTR SettingsDialog::OnPageMessage(Page& page, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CTLCOLORSTATIC: {
      const auto colors = StaticColors(GetDlgCtrlID(reinterpret_cast<HWND>(lparam)));
      // FALSE lets Windows paint every static that has no colours here.
      if (!colors) return FALSE;
      HDC dc = reinterpret_cast<HDC>(wparam);
      SetTextColor(dc, colors->first);
      SetBkColor(dc, colors->second);
      SetDCBrushColor(dc, colors->second);
      // The stock DC brush paints the background in the colour set just above on this DC.
      return reinterpret_cast<INT_PTR>(GetStockObject(DC_BRUSH));
    }
    case WM_MEASUREITEM: {
      auto& measure = *reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
      if (measure.CtlID != IDC_SX_LIST) return FALSE;
      // The page handle may not exist yet while the list is being created, so the dialog's DPI is
      // used then.
      measure.itemHeight = static_cast<UINT>(ScaleToDpi(kExtLineHeight, WindowDpi(page.hwnd() ? page.hwnd() : hwnd())));
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      if (item.CtlID != IDC_SX_LIST) return FALSE;
      DrawExtItem(item);
      return TRUE;
    }
    case WM_VSCROLL: {
      // Only the first page scrolls; scroll messages on other pages get the default handling.
      if (&page != pages_[0].get()) return FALSE;
      RECT shown{};
      GetClientRect(page.hwnd(), &shown);
      const int line = ScaleToDpi(16, WindowDpi(page.hwnd()));
      int position = general_position_;
      switch (LOWORD(wparam)) {
        case SB_LINEUP: position -= line; break;
        case SB_LINEDOWN: position += line; break;
        case SB_PAGEUP: position -= shown.bottom; break;
        case SB_PAGEDOWN: position += shown.bottom; break;
        case SB_TOP: position = 0; break;
        // Past the end on purpose: ScrollGeneralTo clamps it to the last position.
        case SB_BOTTOM: position = general_height_; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          SCROLLINFO info{sizeof info, SIF_TRACKPOS};
          GetScrollInfo(page.hwnd(), SB_VERT, &info);
          // nTrackPos gives the thumb's position while it is dragged.
          position = info.nTrackPos;
          break;
        }
        default: break;
      }
      ScrollGeneralTo(position);
      return TRUE;
    }
    case WM_MOUSEWHEEL: {
      if (&page != pages_[0].get()) return FALSE;
      // Each full notch scrolls three 16-pixel lines at 96 DPI, so one notch up moves 48 pixels
      // toward the top. Deltas below 120 divide to 0 and do not scroll.
      const int notches = GET_WHEEL_DELTA_WPARAM(wparam) / WHEEL_DELTA;
      ScrollGeneralTo(general_position_ - notches * 3 * ScaleToDpi(16, WindowDpi(page.hwnd())));
      return TRUE;
    }
    default: return FALSE;
  }
}

}  // namespace karvo
