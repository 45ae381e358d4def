// The folder navigation commands (see navigation_commands.h).
#include "karvo/navigation/win/navigation_commands.h"

#include <commctrl.h>
#include <shlobj.h>

#include "karvo/common/exe_dialog_rules.h"
#include "karvo/common/log_lines.h"
#include "karvo/common/win/exe_dialog.h"
#include "karvo/navigation/navigation_rules.h"
#include "karvo/navigation/win/jump_dialog.h"
#include "karvo/navigation/win/navigation_dialogs_ids.h"
#include "karvo/panes/kvflist.h"
#include "karvo/settings/settings_service.h"
#include "platform/text/paths.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

inline constexpr std::string_view kJumpListFull = "これ以上追加できません。";
inline constexpr std::string_view kTreeBack = "戻る\tEsc";
inline constexpr std::string_view kTreeToggle = "TREE切替";
// Subclass id for FormProc on the main window, used again to remove it in CloseTree.
constexpr UINT_PTR kFormSubclass = 0x4E41;

// Returns "" when the shell cannot give the folder. JumpDialog then has no target and loads
// nothing.
std::string ShellFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
  return win::Utf8(path);
}

// The first call returns the size including the terminator. The second returns the characters
// written without it, so the resize drops the terminator. Example: "z:\work" becomes "Z:\work".
// Returns "" when the call fails.
std::string CurrentFolder() {
  const DWORD length = GetCurrentDirectoryW(0, nullptr);
  if (length == 0) return {};
  std::wstring buffer(length, L'\0');
  const DWORD written = GetCurrentDirectoryW(length, buffer.data());
  buffer.resize(written);
  // A drive entered as "z:" reads back in the case it was typed in: drive letters are shown in capitals.
  if (buffer.size() >= 2 && buffer[1] == L':' && buffer[0] >= L'a' && buffer[0] <= L'z') buffer[0] -= L'a' - L'A';
  return win::Utf8(buffer);
}

// A window's place in its parent's client area.
RECT ListArea(HWND list) {
  RECT area;
  GetWindowRect(list, &area);
  MapWindowPoints(nullptr, GetParent(list), reinterpret_cast<POINT*>(&area), 2);
  return area;
}

// A drive given as "X:" means its root here.
std::string AsFolder(std::string folder) {
  if (folder.size() == 2 && folder[1] == ':') folder += '\\';
  return folder;
}

}  // namespace

// The default shell-folder hooks let JumpDialog and OpenTree call documents_folder and
// desktop_folder without checking them.
NavigationCommands::NavigationCommands(MainContext& form, FtpRole& ftp, Prompter& prompter, FolderService& folders,
                                       Hooks hooks)
    : form_(form), ftp_(ftp), prompter_(prompter), folders_(folders), hooks_(std::move(hooks)) {
  if (!hooks_.documents_folder) hooks_.documents_folder = [] { return ShellFolder(CSIDL_PERSONAL); };
  if (!hooks_.desktop_folder) hooks_.desktop_folder = [] { return ShellFolder(CSIDL_DESKTOPDIRECTORY); };
}

// The main window may be gone by now: the tree, a child of it, goes without touching the window.
NavigationCommands::~NavigationCommands() = default;

// Each handler captures `this`, so the router's calls reach this object.
void NavigationCommands::RegisterCommands(CommandRouter& router) {
  router.Register(command::kToggleTree, [this] { ToggleTree(); });
  router.Register(command::kParentFolder, [this] { GoParent(); });
  router.Register(command::kRootFolder, [this] { GoRoot(); });
  router.Register(command::kPreviousFolder, [this] { GoPrevious(); });
  router.Register(command::kSamePathBoth, [this] { SameFolder(); });
  router.Register(command::kChangePath, [this] { ChangePath(); });
  router.Register(command::kAddJumpFolder, [this] { AddJump(); });
  router.Register(command::kFolderJump, [this] { JumpDialog(); });
}

void NavigationCommands::RecordPreviousFolder(const std::string& folder) { PreviousOf(form_.ActiveList()) = folder; }

// Marks are cleared before the folder changes. AfterChange then records the folder and refreshes
// the pane status.
void NavigationCommands::Load(TKVFLIST& pane, const std::string& folder, bool clear_marks) {
  if (clear_marks) pane.ClearMarks();
  pane.SetDirectory(folder);
  pane.LoadDirectory();
  AfterChange(pane);
}

void NavigationCommands::AfterChange(TKVFLIST& pane) {
  if (hooks_.record_drive_folder) hooks_.record_drive_folder(pane.Directory());
  form_.RefreshPaneStatus(pane);
}

// Returns the folder the system reports as current after the change, so relative input such as
// ".." comes back as a full path. If that read fails, the typed folder is returned instead.
std::optional<std::string> NavigationCommands::Enter(const std::string& folder) {
  if (folder.empty() || !folders_.SetCurrentFolder(folder)) return std::nullopt;
  std::string current = CurrentFolder();
  return current.empty() ? folder : current;
}

void NavigationCommands::SaveSettings() { karvo::SaveSettings(form_.SettingsAccess(), form_.Settings()); }

// A directory of 3 characters or fewer, such as "C:\", counts as a drive root. At a root outside
// archive or FTP mode nothing happens unless to_tree is set.
void NavigationCommands::GoParent() {
  TKVFLIST& pane = form_.ActiveList();
  const bool to_tree = form_.Settings().set.to_tree;
  const bool root = pane.Directory().size() <= 3;
  if (root && !pane.ArcMode && !pane.FtpMode && !to_tree) return;
  if (pane.ArcMode || pane.FtpMode) {
    pane.CursorTop();
    // The enter_in_archive hook is tried first. If it is unset or returns false, the FTP role
    // steps out instead.
    if (!(hooks_.enter_in_archive && hooks_.enter_in_archive())) ftp_.EnterInSpecialPane();
    // While the pane is still in a special mode after stepping out, only the status is refreshed
    // and the previous folder is not recorded.
    if (pane.ArcMode || pane.FtpMode) {
      AfterChange(pane);
      return;
    }
  }
  // Recorded before moving up, so GoPrevious can come back here.
  PreviousOf(pane) = pane.Directory();
  if (!root) {
    pane.GoUp(false);
  } else {
    // A drive root with "ToTree" on: the tree, its folder closed.
    ToggleTree();
    // tree_ stays null if opening failed, so the collapse is skipped.
    if (tree_) tree_->CollapseSelected();
  }
  AfterChange(pane);
}

// Archive and FTP modes are left before GoUp(true), so the pane reaches the real drive root.
void NavigationCommands::GoRoot() {
  TKVFLIST& pane = form_.ActiveList();
  PreviousOf(pane) = pane.Directory();
  pane.ClearMarks();
  pane.ArcMode = false;
  pane.ArcName.clear();
  if (pane.FtpMode) ftp_.LeaveFtpMode();
  pane.GoUp(true);
  AfterChange(pane);
}

void NavigationCommands::GoPrevious() {
  TKVFLIST& pane = form_.ActiveList();
  // A copy is made because PreviousOf(pane) is overwritten below. Calling this again swaps back to
  // the folder it came from.
  const std::string previous = PreviousOf(pane);
  if (previous.empty() || !folders_.SetCurrentFolder(previous)) return;
  PreviousOf(pane) = pane.Directory();
  Load(pane, previous);
}

void NavigationCommands::SameFolder() {
  TKVFLIST& active = form_.ActiveList();
  TKVFLIST& other = form_.OppositeList();
  // The opposite pane loads the active pane's folder and records its own folder as previous.
  PreviousOf(other) = other.Directory();
  other.ClearTopStack();
  Load(other, active.Directory());
}

void NavigationCommands::ChangePath() {
  TKVFLIST& pane = form_.ActiveList();
  HistoryLists& histories = form_.Histories();
  // Histories are reloaded from the settings before the dialog shows them.
  LoadSettings(form_.SettingsAccess(), histories);
  TExeDlg dialog(prompter_);
  dialog.caption = std::string(exe_dialog::kChangePath);
  dialog.selector = exe_dialog::RoleSelector::kDropDown;
  dialog.combo_items = histories.paths;
  if (dialog.RunModal(form_.OwnerWindow()) != IDOK) return;
  const navigation::PathInput input = navigation::ParsePathInput(dialog.Text());
  if (input.ftp) {
    if (hooks_.open_ftp) hooks_.open_ftp();
    return;
  }
  // A relative path starts from the pane's own folder.
  folders_.SetCurrentFolder(pane.Directory());
  const std::optional<std::string> entered = Enter(input.folder);
  // The pane is left unchanged, and the failure is both logged and shown.
  if (!entered) {
    form_.AppendLog(log_line::Error(log_line::kPathNotFound));
    prompter_.Inform(std::string(log_line::kPathNotFound));
    return;
  }
  pane.ArcMode = false;
  pane.ArcName.clear();
  // The path goes into the history, which is saved only after entering succeeded.
  navigation::RememberPath(histories.paths, *entered);
  karvo::SaveSettings(form_.SettingsAccess(), histories);
  PreviousOf(pane) = pane.Directory();
  Load(pane, *entered);
}

void NavigationCommands::AddJump() {
  JumpList& jump = form_.Settings().jump;
  if (!navigation::CanAddJump(jump)) {
    prompter_.Inform(std::string(kJumpListFull));
    return;
  }
  const std::string folder = form_.ActiveList().Directory();
  TExeDlg dialog(prompter_);
  dialog.caption = std::string(exe_dialog::kJumpName);
  dialog.selector = exe_dialog::RoleSelector::kEditField;
  dialog.edit_text = navigation::JumpNameOf(folder);
  if (dialog.RunModal(form_.OwnerWindow()) == IDOK) {
    // SaveSettings below runs whether or not the dialog was confirmed.
    jump.entries.push_back({dialog.Text(), navigation::JumpPathOf(folder)});
  }
  SaveSettings();
}

void NavigationCommands::JumpDialog() {
  KarvoSettings& settings = form_.Settings();
  // The dialog edits a copy. The entries are taken back however it closed, and saved when they
  // were edited or an entry was moved to the top.
  TJumpDlg dialog(settings.jump.entries, settings.info.jump_sort != 0);
  dialog.RunModal(form_.OwnerWindow());
  settings.jump.entries = dialog.entries;
  bool save = dialog.edited;
  TKVFLIST& pane = form_.ActiveList();
  const bool clear_marks = settings.key_info.clear_marks;
  std::string target;
  switch (dialog.choice) {
    case TJumpDlg::Choice::kNone: break;
    // For the shell folders neither the previous folder nor jump_sort is stored. Only kEntry
    // stores them.
    case TJumpDlg::Choice::kDocuments: target = hooks_.documents_folder(); break;
    case TJumpDlg::Choice::kDesktop: target = hooks_.desktop_folder(); break;
    case TJumpDlg::Choice::kEntry: {
      PreviousOf(pane) = pane.Directory();
      settings.info.jump_sort = dialog.jump_sort ? 1 : 0;
      const std::string folder = AsFolder(settings.jump.entries[dialog.chosen].path);
      // Entry 0 is already at the top, so it needs no move.
      if (dialog.jump_sort && dialog.chosen != 0) {
        navigation::MoveJumpToTop(settings.jump.entries, dialog.chosen);
        save = true;
      }
      // JumpTarget gets a function that tries to enter a folder. An empty result means nothing is
      // loaded.
      target = navigation::JumpTarget(folder, pane.Directory(),
                                      [this](std::string_view f) { return folders_.SetCurrentFolder(f); });
      break;
    }
  }
  if (save) SaveSettings();
  if (target.empty()) {
    // An empty target after a real choice still refreshes the pane status.
    if (dialog.choice != TJumpDlg::Choice::kNone) form_.RefreshPaneStatus(pane);
    return;
  }
  pane.ArcMode = false;
  pane.ArcName.clear();
  pane.ClearTopStack();
  Load(pane, target, clear_marks);
}

// --- The folder tree ---

void NavigationCommands::ToggleTree() {
  if (tree_ && tree_->FileListFocused()) {
    tree_->FocusTree();
    return;
  }
  if (tree_) {
    CloseTree();
    return;
  }
  // In selection mode the tree opens on the opposite pane.
  OpenTree(selection_mode_ ? form_.OppositeList() : form_.ActiveList());
}

void NavigationCommands::OpenTree(TKVFLIST& pane) {
  // Without the pane_window hook, or without a window for the pane, no tree opens.
  HWND list = hooks_.pane_window ? hooks_.pane_window(pane) : nullptr;
  if (!list) return;
  HWND form = form_.OwnerWindow();
  const ColorSettings& colors = form_.Settings().colors;
  const FolderTree::Keys tree_keys = hooks_.tree_keys ? hooks_.tree_keys() : FolderTree::Keys{};
  FolderTree::Events events{.enter = [this] { TreeEnter(); },
                            .leave = [this] { LeaveTree(); },
                            .toggle =
                                [this] {
                                  if (tree_ && tree_->FileListFocused()) {
                                    tree_->FocusTree();
                                  } else {
                                    // The toggle and leave events run from the tree's own KeyProc,
                                    // out of the tree's events_. Closing through a timer keeps the
                                    // tree from being destroyed during that call.
                                    CloseTreeSoon(1);
                                  }
                                }};
  auto tree = std::make_unique<FolderTree>(folders_, std::move(events), tree_keys);
  // If Open fails, the new tree is discarded and nothing else changes.
  if (!tree->Open(GetParent(list), ListArea(list), colors.window, colors.file, hooks_.desktop_folder())) return;
  tree_ = std::move(tree);
  tree_pane_ = &pane;
  tree_cancelled_ = false;
  // The tree menu changes the window's client area: the layout runs, and the tree follows it.
  SetWindowSubclass(form, FormProc, kFormSubclass, reinterpret_cast<DWORD_PTR>(this));
  // The main window's own menu is kept and restored by CloseTree.
  form_menu_ = GetMenu(form);
  tree_menu_ = CreateMenu();
  AppendMenuW(tree_menu_, MF_STRING, IDM_TREE_BACK, win::Wide(kTreeBack).c_str());
  // The tab separates the menu text from the key shown at its right.
  const std::string toggle = std::string(kTreeToggle) + "\t" + tree_keys.toggle_text;
  AppendMenuW(tree_menu_, MF_STRING, IDM_TREE_TOGGLE, win::Wide(toggle).c_str());
  SetMenu(form, tree_menu_);
  // FitTree runs after SetMenu because the menu change alters the client area.
  FitTree();
  std::string folder = pane.Directory();
  // A trailing separator is added. SelectFolder strips it again before searching.
  if (!folder.ends_with('\\')) folder += '\\';
  tree_->SelectFolder(folder);
  tree_->FocusTree();
}

// The tree takes the place of the pane's list, which the window's layout shows again whenever it runs.
void NavigationCommands::FitTree() {
  if (!tree_ || !tree_pane_) return;
  HWND list = hooks_.pane_window(*tree_pane_);
  const RECT area = ListArea(list);
  ShowWindow(list, SW_HIDE);
  SetWindowPos(tree_->hwnd(), HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void NavigationCommands::CloseTree() {
  HWND form = form_.OwnerWindow();
  // Kills a pending CloseTreeSoon timer so it cannot close the tree a second time.
  KillTimer(form, static_cast<UINT_PTR>(MainTimer::Free));
  // The subclass is removed before SetMenu, so the resize that the menu change causes does not
  // refit the tree being closed.
  RemoveWindowSubclass(form, FormProc, kFormSubclass);
  SetMenu(form, form_menu_);
  if (tree_menu_) DestroyMenu(tree_menu_);
  tree_menu_ = form_menu_ = nullptr;
  tree_.reset();
  if (tree_pane_ && hooks_.pane_window) {
    if (HWND list = hooks_.pane_window(*tree_pane_)) ShowWindow(list, SW_SHOW);
  }
  tree_pane_ = nullptr;
  SetFocus(form);
}

void NavigationCommands::CloseTreeSoon(UINT delay_ms) {
  // The timer reuses the MainTimer::Free id. OnFreeTimer kills it and closes the tree.
  SetTimer(form_.OwnerWindow(), static_cast<UINT_PTR>(MainTimer::Free), delay_ms, nullptr);
}

void NavigationCommands::OnFreeTimer() {
  KillTimer(form_.OwnerWindow(), static_cast<UINT_PTR>(MainTimer::Free));
  if (tree_) CloseTree();
}

void NavigationCommands::LeaveTree() {
  // Marking the tree as cancelled makes SelectInTree return false. The 200 ms delay gives the key
  // time to be released.
  tree_cancelled_ = true;
  CloseTreeSoon(200);
}

void NavigationCommands::TreeEnter() {
  if (!tree_ || !tree_pane_) return;
  const std::string folder = tree_->SelectedFolder();
  if (folder.empty()) return;
  // A folder that cannot be enumerated is not loaded. Focus moves to the file list and the tree
  // stays open.
  if (!folders_.Enumerate(StripTailYen(folder))) {
    tree_->FocusFileList();
    return;
  }
  TKVFLIST& pane = *tree_pane_;
  PreviousOf(pane) = pane.Directory();
  pane.ArcMode = false;
  pane.ArcName.clear();
  // Roots keep their separator, e.g. "C:\" with 3 characters. Other folders go through
  // StripTailYen.
  Load(pane, folder.size() <= 3 ? folder : StripTailYen(folder));
  tree_cancelled_ = false;
  CloseTreeSoon(200);
}

// Runs its own message loop until the tree closes. It returns true only when TreeEnter closed it,
// because that is the only path that sets tree_cancelled_ back to false.
bool NavigationCommands::SelectInTree() {
  if (tree_) CloseTree();
  selection_mode_ = true;
  ToggleTree();
  tree_cancelled_ = true;
  while (tree_) {
    MSG message;
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      // On WM_QUIT the quit is posted again so the outer loop also ends. A GetMessageW error just
      // leaves this loop.
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    // The main form may take a message first, and the message is then not dispatched.
    if (form_.PreviewMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  selection_mode_ = false;
  if (tree_) CloseTree();
  return !tree_cancelled_;
}

LRESULT CALLBACK NavigationCommands::FormProc(HWND form, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                              DWORD_PTR data) {
  auto* self = reinterpret_cast<NavigationCommands*>(data);
  // The default handling runs first so the window's layout has shown the list, and FitTree then
  // hides it under the tree again.
  if (message == WM_SIZE) {
    const LRESULT result = DefSubclassProc(form, message, wparam, lparam);
    self->FitTree();
    return result;
  }
  // A WM_COMMAND with a zero notification code and no control window comes from a menu.
  if (message == WM_COMMAND && HIWORD(wparam) == 0 && lparam == 0) {
    if (LOWORD(wparam) == IDM_TREE_BACK) {
      self->LeaveTree();
      return 0;
    }
    if (LOWORD(wparam) == IDM_TREE_TOGGLE) {
      self->CloseTreeSoon(1);
      return 0;
    }
  }
  return DefSubclassProc(form, message, wparam, lparam);
}

}  // namespace karvo
