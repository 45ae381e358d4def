// The alias folder and the alias dialogs (see alias_dialogs.h).
#include "karvo/alias/win/alias_dialogs.h"

#include <windowsx.h>

#include "karvo/alias/win/alias_dialogs_ids.h"
#include "platform/app_locations.h"
#include "platform/text/paths.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

// PathOf appends this extension and Names cuts exactly its size, four characters, back off.
constexpr std::string_view kAliasExtension = ".als";

// Shown in the registration dialog's help field by OnInit; the CR LF pairs are what a multiline
// edit control needs to break lines.
constexpr std::string_view kRegisterHelp =
    "エイリアスは名前を付けたコマンドの並びです。内容には一行に一つずつコマンドを書きます。\r\n"
    "内部コマンド: cd, copy, move, del, ren, mkdir, mark, allmark, filemark, clearmark, "
    "nomarktocurrentmark, mask, pack, edit, karvoedit, leftwindow, rightwindow, backupfolda, restorefolda, "
    "hidecommand。それ以外の行は外部プログラムとして起動します。\r\n"
    "変数: %KARVOFOLDA %LFOLDA %RFOLDA %LFOLDAY %RFOLDAY %ACTFOLDA %DSTFOLDA。"
    "MarkFiles はマークしたファイル、%1 はカーソル位置のファイルです。";

// CR LF goes between lines and never after the last one: {"a","b"} gives "a\r\nb", and an empty
// list gives "".
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  return text;
}

std::vector<std::string> EditLines(const std::string& text) {
  std::vector<std::string> lines = alias::SplitFileLines(text);
  return lines;
}

// Replaces the items with alias::kAliasKinds in their order; a selected value of -1 leaves the
// combo with no selection.
void FillKinds(HWND combo, int selected) {
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  for (std::string_view kind : alias::kAliasKinds)
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Wide(kind).c_str()));
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// LB_GETCURSEL answers -1 when nothing is selected, so callers test for a negative index before
// using it.
int ListIndex(HWND list) { return static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)); }

// A double click in the content puts the caret where it was clicked.
LRESULT CALLBACK ContentProc(HWND edit, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR) {
  if (message == WM_LBUTTONDBLCLK) {
    // EM_CHARFROMPOS packs the character offset into the low word and the line number into the
    // high word.
    const LRESULT at = SendMessageW(edit, EM_CHARFROMPOS, 0, lparam);
    const WPARAM offset = LOWORD(at);
    const LRESULT line = SendMessageW(edit, EM_LINEINDEX, HIWORD(at), 0);
    // The caret goes to the later of that line's first character and the clicked offset: a line
    // starting at 40 with offset 43 gives 43.
    const WPARAM position = line >= 0 && static_cast<WPARAM>(line) > offset ? static_cast<WPARAM>(line) : offset;
    SendMessageW(edit, EM_SETSEL, position, static_cast<LPARAM>(position));
    // Returning 0 keeps the default double-click handling, which selects a word, from running.
    return 0;
  }
  return DefSubclassProc(edit, message, wparam, lparam);
}

// --- The input box ---

class InputBox final : public win::Dialog {
 public:
  // text() answers the initial text until OK is pressed, then the field's contents.
  InputBox(std::string caption, std::string label, std::string text)
      : Dialog(IDD_ALIAS_INPUT), caption_(std::move(caption)), label_(std::move(label)), text_(std::move(text)) {}
  const std::string& text() const { return text_; }

 protected:
  void OnInit() override {
    SetWindowTextW(hwnd(), win::Wide(caption_).c_str());
    SetItemText(IDC_ALIAS_INPUT_LABEL, label_);
    SetItemText(IDC_ALIAS_INPUT_EDIT, text_);
    SetFocus(Item(IDC_ALIAS_INPUT_EDIT));
    // Selecting the whole field lets typing replace the initial text at once.
    SendItem(IDC_ALIAS_INPUT_EDIT, EM_SETSEL, 0, -1);
  }
  bool OnCommand(int id, int code) override {
    // Only OK copies the field back; Cancel leaves text_ as it was given.
    if (id == IDOK) text_ = ItemText(IDC_ALIAS_INPUT_EDIT);
    return Dialog::OnCommand(id, code);
  }

 private:
  std::string caption_;
  std::string label_;
  std::string text_;
};

}  // namespace

// --- AliasFolder ---

std::string AliasFolder::Folder() const { return ProgramFile("alias"); }

// The name is not checked here, so names typed by the user are tested with alias::ValidAliasName
// before they reach this path.
std::string AliasFolder::PathOf(std::string_view name) const {
  return JoinPath(Folder(), std::string(name) + std::string(kAliasExtension));
}

// An empty name answers false without touching the disk, since it would name the bare extension.
bool AliasFolder::Exists(std::string_view name) const { return !name.empty() && files_.FileExists(PathOf(name)); }

std::vector<std::string> AliasFolder::Names() const {
  std::vector<std::string> names;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(win::WidePath(JoinPath(Folder(), "*.als")).c_str(), &data);
  // A missing alias folder gives no find handle and therefore an empty list.
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::string file = win::Utf8(data.cFileName);
    // Directories are skipped, and a file named only ".als" is too, since its size is not greater
    // than four; "a.als" gives "a".
    if (file.size() > kAliasExtension.size()) names.push_back(file.substr(0, file.size() - kAliasExtension.size()));
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return names;
}

alias::AliasFile AliasFolder::Read(std::string_view name) const {
  // A file that cannot be read is parsed as empty text.
  return alias::ParseAliasFile(files_.ReadFile(PathOf(name)).value_or(std::string()));
}

std::optional<std::string> AliasFolder::KindLine(std::string_view name) const {
  // The existence test lets nullopt stand apart from a file whose kind line is empty.
  if (!Exists(name)) return std::nullopt;
  return Read(name).kind_line;
}

bool AliasFolder::Write(std::string_view name, int kind, const std::vector<std::string>& lines) {
  // The folder is created first, with its result ignored, so a write succeeds even before the
  // folder exists; only the write's result is answered.
  files_.CreateFolder(Folder());
  return files_.WriteFileAtomic(PathOf(name), alias::AliasFileBytes(kind, lines));
}

bool AliasFolder::Remove(std::string_view name) { return files_.RemoveFile(PathOf(name)); }

bool AliasFolder::Rename(std::string_view from, std::string_view to) {
  // With no flags, MoveFileExW fails when the target exists, so a rename never replaces another
  // alias and answers false instead.
  return MoveFileExW(win::WidePath(PathOf(from)).c_str(), win::WidePath(PathOf(to)).c_str(), 0) != 0;
}

bool AliasFolder::Copy(std::string_view from, std::string_view to) {
  // TRUE tells CopyFileW to fail when the target exists, leaving that alias untouched.
  return CopyFileW(win::WidePath(PathOf(from)).c_str(), win::WidePath(PathOf(to)).c_str(), TRUE) != 0;
}

// Anything other than OK gives nullopt; OK on an empty field gives an empty string, which callers
// check for themselves.
std::optional<std::string> AskAliasText(HWND owner, std::string caption, std::string label, std::string initial) {
  InputBox box(std::move(caption), std::move(label), std::move(initial));
  if (box.RunModal(owner) != IDOK) return std::nullopt;
  return box.text();
}

// --- TAliasDialog ---

TAliasDialog::TAliasDialog(Prompter& prompter, AliasFolder& folder, Content content)
    : Dialog(IDD_ALIAS_REGISTER), prompter_(prompter), folder_(folder), content_(std::move(content)) {}

void TAliasDialog::OnInit() {
  SetItemText(IDC_ALIAS_CONTENT, content_.text);
  // The subclass gives the content field the double-click caret placement of ContentProc.
  SetWindowSubclass(Item(IDC_ALIAS_CONTENT), ContentProc, 0, 0);
  for (const std::string& choice : content_.choices)
    SendItem(IDC_ALIAS_CHOICES, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Wide(choice).c_str()));
  // A new alias starts with alias::kMacroKind selected in the kind combo.
  FillKinds(Item(IDC_ALIAS_KIND), alias::kMacroKind);
  SetItemText(IDC_ALIAS_HELP, kRegisterHelp);
  SetFocus(Item(IDC_ALIAS_NAME));
}

bool TAliasDialog::OnCommand(int id, int code) {
  switch (id) {
    case IDOK:
      // The dialog ends only when Accept succeeds; otherwise it stays open for the user to correct
      // the entry.
      if (Accept()) End(IDOK);
      return true;
    case IDC_ALIAS_COPY: {
      const std::vector<std::string> lines =
          alias::CopyLines(content_.active_folder, content_.other_folder, content_.marked);
      // A non-empty copy gets a final CR LF so further typing starts on a new line; no lines leave
      // the field empty.
      SetItemText(IDC_ALIAS_CONTENT, lines.empty() ? std::string() : Joined(lines) + "\r\n");
      return true;
    }
    // The marked lines replace the whole content, with no final line break.
    case IDC_ALIAS_MARKED: SetItemText(IDC_ALIAS_CONTENT, Joined(alias::MarkedLines(content_.marked))); return true;
    // The folder is inserted quoted at the caret and replaces any selection there.
    case IDC_ALIAS_LEFT: InsertAtCaret(Quoted(content_.left_folder)); return true;
    case IDC_ALIAS_RIGHT: InsertAtCaret(Quoted(content_.right_folder)); return true;
    default: return Dialog::OnCommand(id, code);
  }
}

void TAliasDialog::InsertAtCaret(const std::string& text) {
  // A wparam of TRUE makes the replacement undoable.
  SendItem(IDC_ALIAS_CONTENT, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(win::Wide(text).c_str()));
  SetFocus(Item(IDC_ALIAS_CONTENT));
}

// The name field again, its text selected, for the user to correct it.
void TAliasDialog::FocusName() {
  SetFocus(Item(IDC_ALIAS_NAME));
  SendItem(IDC_ALIAS_NAME, EM_SETSEL, 0, -1);
}

// The checks run in this order: name present, name valid, overwrite confirmed, file written. name_
// is set only when all of them pass, so name() stays empty after a failed or cancelled attempt.
bool TAliasDialog::Accept() {
  const std::string name = ItemText(IDC_ALIAS_NAME);
  if (name.empty()) {
    prompter_.Inform(std::string(alias_texts::kNameMissing));
    FocusName();
    return false;
  }
  // A name that is no file name of the alias folder would write somewhere else, or nowhere.
  if (!alias::ValidAliasName(name)) {
    prompter_.Inform(std::string(alias_texts::kNameInvalid));
    FocusName();
    return false;
  }
  if (folder_.Exists(name) && prompter_.Ask({std::string(alias_texts::kOverwrite), "", PromptIcon::Warning,
                                             PromptButtons::OkCancel}) != PromptAnswer::Ok) {
    FocusName();
    return false;
  }
  const int kind = static_cast<int>(SendItem(IDC_ALIAS_KIND, CB_GETCURSEL));
  if (!folder_.Write(name, kind, EditLines(ItemText(IDC_ALIAS_CONTENT)))) {
    // A write failure leaves focus where it was, because the name itself is not at fault.
    prompter_.Ask({std::string(alias_texts::kWriteFailed), "", PromptIcon::Error, PromptButtons::Ok});
    return false;
  }
  name_ = name;
  return true;
}

// --- TAliasDlg ---

TAliasDlg::TAliasDlg(Prompter& prompter, AliasFolder& folder, std::vector<std::string> launcher,
                     std::function<void(const std::vector<std::string>&)> names_changed)
    : Dialog(IDD_ALIAS_EDIT), prompter_(prompter), folder_(folder), names_changed_(std::move(names_changed)) {
  // Only the names from alias::LauncherName are kept, so launcher_names() returns names and never
  // the original lines.
  for (const std::string& line : launcher) launcher_names_.push_back(alias::LauncherName(line));
}

void TAliasDlg::OnInit() {
  SetWindowSubclass(Item(IDC_ALIASDLG_CONTENT), ContentProc, 0, 0);
  // The kind combo and the launcher start unselected; FillAliases then selects the first alias and
  // shows it.
  FillKinds(Item(IDC_ALIASDLG_KIND), -1);
  FillLauncher(-1);
  FillAliases({});
  SetFocus(Item(IDC_ALIASDLG_ALIASES));
}

void TAliasDlg::FillAliases(std::string_view select) {
  // The list is reread from the folder on every call, so deletes, renames and copies made by the
  // other methods appear here.
  aliases_ = folder_.Names();
  HWND list = Item(IDC_ALIASDLG_ALIASES);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  int selected = aliases_.empty() ? -1 : 0;
  for (size_t i = 0; i < aliases_.size(); ++i) {
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Wide(aliases_[i]).c_str()));
    // select picks its matching row; otherwise the first row is chosen, or -1 when there are no
    // aliases. For {"a","b"} with "b", row 1 is selected.
    if (aliases_[i] == select) selected = static_cast<int>(i);
  }
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  // The callback runs on every refill, including the first one from OnInit.
  if (names_changed_) names_changed_(aliases_);
  // ShowAlias runs after the selection is set, so kind and content follow the alias now selected.
  ShowAlias();
}

void TAliasDlg::FillLauncher(int select) {
  HWND list = Item(IDC_ALIASDLG_LAUNCHER);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (const std::string& name : launcher_names_)
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Wide(name).c_str()));
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(select), 0);
}

std::string TAliasDlg::SelectedAlias() const {
  const int index = ListIndex(Item(IDC_ALIASDLG_ALIASES));
  // An empty string means no usable selection, and every caller treats it that way.
  return index >= 0 && index < static_cast<int>(aliases_.size()) ? aliases_[static_cast<size_t>(index)] : std::string();
}

int TAliasDlg::SelectedLauncher() const { return ListIndex(Item(IDC_ALIASDLG_LAUNCHER)); }

void TAliasDlg::ShowAlias() {
  const std::string name = SelectedAlias();
  // With no alias selected, the default AliasFile clears the content and sets the kind from its
  // empty kind line.
  const alias::AliasFile file = name.empty() ? alias::AliasFile{} : folder_.Read(name);
  SendItem(IDC_ALIASDLG_KIND, CB_SETCURSEL, static_cast<WPARAM>(alias::EditingKind(file.kind_line)));
  SetItemText(IDC_ALIASDLG_CONTENT, Joined(file.commands));
}

bool TAliasDlg::OnCommand(int id, int code) {
  switch (id) {
    case IDC_ALIASDLG_ALIASES:
      if (code == LBN_SELCHANGE) ShowAlias();
      return true;
    case IDC_ALIASDLG_LAUNCHER:
      // Picking a launcher entry selects the alias of the same name; group entries match no alias
      // and change nothing.
      if (code == LBN_SELCHANGE && SelectedLauncher() >= 0) {
        const std::string& name = launcher_names_[static_cast<size_t>(SelectedLauncher())];
        for (size_t i = 0; i < aliases_.size(); ++i) {
          if (aliases_[i] != name) continue;
          SendItem(IDC_ALIASDLG_ALIASES, LB_SETCURSEL, i);
          ShowAlias();
        }
      }
      return true;
    case IDC_ALIASDLG_DELETE: DeleteAlias(); return true;
    case IDC_ALIASDLG_RENAME: RenameAlias(); return true;
    case IDC_ALIASDLG_COPY: CopyAlias(); return true;
    case IDC_ALIASDLG_CHANGE: ChangeAlias(); return true;
    case IDC_ALIASDLG_ADD:
      if (!SelectedAlias().empty()) {
        // Appends the selected alias and selects the new last row.
        launcher_names_.push_back(SelectedAlias());
        FillLauncher(static_cast<int>(launcher_names_.size()) - 1);
      }
      return true;
    case IDC_ALIASDLG_REMOVE:
      if (SelectedLauncher() >= 0) {
        const int at = SelectedLauncher();
        launcher_names_.erase(launcher_names_.begin() + at);
        // The selection stays at the same index or moves to the new last row: removing index 2 of
        // three selects 1, and removing the only entry gives -1.
        FillLauncher(std::min(at, static_cast<int>(launcher_names_.size()) - 1));
      }
      return true;
    case IDC_ALIASDLG_GROUP:
      if (const std::optional<std::string> group =
              AskAliasText(hwnd(), std::string(alias_texts::kGroupCaption), std::string(alias_texts::kGroupLabel),
                           std::string(alias_texts::kGroupDefault));
          group && !group->empty()) {
        launcher_names_.push_back(*group);
        FillLauncher(static_cast<int>(launcher_names_.size()) - 1);
      }
      return true;
    case IDC_ALIASDLG_UP: MoveLauncherEntry(-1); return true;
    case IDC_ALIASDLG_DOWN: MoveLauncherEntry(+1); return true;
    default: return Dialog::OnCommand(id, code);
  }
}

void TAliasDlg::DeleteAlias() {
  const std::string name = SelectedAlias();
  if (name.empty()) return;
  if (prompter_.Ask({name + std::string(alias_texts::kDeleteQuestion), "", PromptIcon::Warning,
                     PromptButtons::OkCancel}) != PromptAnswer::Ok)
    return;
  // The result of the removal is not checked; the list refill below shows whether the file went
  // away.
  folder_.Remove(name);
  // Only the first launcher entry with this name is erased.
  for (auto it = launcher_names_.begin(); it != launcher_names_.end(); ++it) {
    if (*it != name) continue;
    launcher_names_.erase(it);
    break;
  }
  FillLauncher(-1);
  FillAliases({});
}

void TAliasDlg::RenameAlias() {
  const std::string name = SelectedAlias();
  if (name.empty()) return;
  const std::optional<std::string> renamed =
      AskAliasText(hwnd(), std::string(alias_texts::kRenameCaption), std::string(alias_texts::kNameLabel), name);
  // Cancelling or keeping the same name does nothing.
  if (!renamed || *renamed == name) return;
  if (!alias::ValidAliasName(*renamed) || !folder_.Rename(name, *renamed)) {
    prompter_.Inform(std::string(alias_texts::kRenameFailed));
    return;
  }
  // Every launcher entry with the old name takes the new one.
  for (std::string& entry : launcher_names_)
    if (entry == name) entry = *renamed;
  // SelectedLauncher is read before FillLauncher resets the list, so the launcher keeps its
  // current row.
  FillLauncher(SelectedLauncher());
  FillAliases(*renamed);
}

void TAliasDlg::CopyAlias() {
  const std::string name = SelectedAlias();
  if (name.empty()) return;
  const std::optional<std::string> copy =
      AskAliasText(hwnd(), std::string(alias_texts::kCopyCaption), std::string(alias_texts::kCopyLabel), name);
  if (!copy) return;
  // Copying to an existing name fails in CopyFileW and shows the copy-failed message; the launcher
  // is left as it is.
  if (!alias::ValidAliasName(*copy) || !folder_.Copy(name, *copy)) {
    prompter_.Inform(std::string(alias_texts::kCopyFailed));
    return;
  }
  FillAliases(*copy);
}

void TAliasDlg::ChangeAlias() {
  const std::string name = SelectedAlias();
  const std::string content = ItemText(IDC_ALIASDLG_CONTENT);
  // Nothing is written unless an alias is selected and the content is non-empty; an existing file
  // is overwritten without asking.
  if (name.empty() || content.empty()) return;
  const int kind = static_cast<int>(SendItem(IDC_ALIASDLG_KIND, CB_GETCURSEL));
  if (!folder_.Write(name, kind, EditLines(content))) {
    prompter_.Ask({std::string(alias_texts::kWriteFailed), "", PromptIcon::Error, PromptButtons::Ok});
    return;
  }
  prompter_.Inform(std::string(alias_texts::kChanged));
}

void TAliasDlg::MoveLauncherEntry(int step) {
  const int at = SelectedLauncher();
  const int to = at + step;
  // A move past either end, or with no selection, does nothing: index 0 with step -1 gives -1 and
  // returns.
  if (at < 0 || to < 0 || to >= static_cast<int>(launcher_names_.size())) return;
  std::swap(launcher_names_[static_cast<size_t>(at)], launcher_names_[static_cast<size_t>(to)]);
  // The selection follows the moved entry to its new index.
  FillLauncher(to);
}

INT_PTR TAliasDlg::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  // For WM_DRAWITEM, wparam carries the control ID, so only the launcher list is drawn here; TRUE
  // marks the message as handled.
  if (message == WM_DRAWITEM && wparam == IDC_ALIASDLG_LAUNCHER) {
    DrawLauncherItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
    return TRUE;
  }
  return Dialog::OnMessage(message, wparam, lparam);
}

// Group headers in blue ("**** name ****"), aliases in black; selected rows yellow and white.
void TAliasDlg::DrawLauncherItem(const DRAWITEMSTRUCT& item) {
  // An itemID of -1 comes with an empty list, and rows beyond launcher_names_ have no name to
  // draw.
  if (item.itemID == static_cast<UINT>(-1) || item.itemID >= launcher_names_.size()) return;
  const std::string& name = launcher_names_[item.itemID];
  // Any entry that is not an existing alias file draws as a header, including one whose alias file
  // has since been deleted.
  const bool header = !folder_.Exists(name);
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  COLORREF color = header ? RGB(0, 0, 255) : RGB(0, 0, 0);
  if (selected) color = header ? RGB(255, 255, 0) : RGB(255, 255, 255);
  SetTextColor(item.hDC, color);
  SetBkMode(item.hDC, TRANSPARENT);
  const std::wstring text = win::Wide(header ? "**** " + name + " ****" : name);
  RECT area = item.rcItem;
  area.left += 2;
  // DT_NOPREFIX shows an ampersand literally rather than as an underline, and the text starts 2
  // pixels in from the left.
  DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  // The focus rectangle covers the whole row, not just the text area.
  if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}

}  // namespace karvo
