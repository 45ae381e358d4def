// The folder navigation commands (see navigation_commands.h).
#include "karvo/navigation/win/navigation_commands.h"

#include <shlobj.h>

#include "karvo/common/exe_dialog_rules.h"
#include "karvo/common/log_lines.h"
#include "karvo/common/win/exe_dialog.h"
#include "karvo/navigation/navigation_rules.h"
#include "karvo/navigation/win/jump_dialog.h"
#include "karvo/panes/kvflist.h"
#include "karvo/settings/settings_service.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

inline constexpr std::string_view kJumpListFull = "これ以上追加できません。";

std::string ShellFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
  return win::Utf8(path);
}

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

// A drive given as "X:" means its root here.
std::string AsFolder(std::string folder) {
  if (folder.size() == 2 && folder[1] == ':') folder += '\\';
  return folder;
}

}  // namespace

NavigationCommands::NavigationCommands(MainContext& form, FtpRole& ftp, Prompter& prompter, FolderService& folders,
                                       Hooks hooks)
    : form_(form), ftp_(ftp), prompter_(prompter), folders_(folders), hooks_(std::move(hooks)) {
  if (!hooks_.documents_folder) hooks_.documents_folder = [] { return ShellFolder(CSIDL_PERSONAL); };
  if (!hooks_.desktop_folder) hooks_.desktop_folder = [] { return ShellFolder(CSIDL_DESKTOPDIRECTORY); };
}

void NavigationCommands::RegisterCommands(CommandRouter& router) {
  router.Register(command::kParentFolder, [this] { GoParent(); });
  router.Register(command::kRootFolder, [this] { GoRoot(); });
  router.Register(command::kPreviousFolder, [this] { GoPrevious(); });
  router.Register(command::kSamePathBoth, [this] { SameFolder(); });
  router.Register(command::kChangePath, [this] { ChangePath(); });
  router.Register(command::kAddJumpFolder, [this] { AddJump(); });
  router.Register(command::kFolderJump, [this] { JumpDialog(); });
}

void NavigationCommands::RecordPreviousFolder(const std::string& folder) { PreviousOf(form_.ActiveList()) = folder; }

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

std::optional<std::string> NavigationCommands::Enter(const std::string& folder) {
  if (folder.empty() || !folders_.SetCurrentFolder(folder)) return std::nullopt;
  std::string current = CurrentFolder();
  return current.empty() ? folder : current;
}

void NavigationCommands::SaveSettings() { karvo::SaveSettings(form_.SettingsAccess(), form_.Settings()); }

void NavigationCommands::GoParent() {
  TKVFLIST& pane = form_.ActiveList();
  const bool to_tree = form_.Settings().set.to_tree;
  const bool root = pane.Directory().size() <= 3;
  if (root && !pane.ArcMode && !pane.FtpMode && !to_tree) return;
  if (pane.ArcMode || pane.FtpMode) {
    pane.CursorTop();
    ftp_.EnterInSpecialPane();
    if (pane.ArcMode || pane.FtpMode) {
      AfterChange(pane);
      return;
    }
  }
  PreviousOf(pane) = pane.Directory();
  // A drive root with "ToTree" on opens the folder tree, which this build does not have: nothing moves.
  if (!root) pane.GoUp(false);
  AfterChange(pane);
}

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
  const std::string previous = PreviousOf(pane);
  if (previous.empty() || !folders_.SetCurrentFolder(previous)) return;
  PreviousOf(pane) = pane.Directory();
  Load(pane, previous);
}

void NavigationCommands::SameFolder() {
  TKVFLIST& active = form_.ActiveList();
  TKVFLIST& other = form_.OppositeList();
  PreviousOf(other) = other.Directory();
  other.ClearTopStack();
  Load(other, active.Directory());
}

void NavigationCommands::ChangePath() {
  TKVFLIST& pane = form_.ActiveList();
  HistoryLists& histories = form_.Histories();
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
  if (!entered) {
    form_.AppendLog(log_line::Error(log_line::kPathNotFound));
    prompter_.Inform(std::string(log_line::kPathNotFound));
    return;
  }
  pane.ArcMode = false;
  pane.ArcName.clear();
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
    jump.entries.push_back({dialog.Text(), navigation::JumpPathOf(folder)});
  }
  SaveSettings();
}

void NavigationCommands::JumpDialog() {
  KarvoSettings& settings = form_.Settings();
  TJumpDlg dialog(settings.jump.entries, settings.info.jump_sort != 0);
  dialog.RunModal(form_.OwnerWindow());
  settings.jump.entries = dialog.entries;
  bool save = dialog.edited;
  TKVFLIST& pane = form_.ActiveList();
  const bool clear_marks = settings.key_info.clear_marks;
  std::string target;
  switch (dialog.choice) {
    case TJumpDlg::Choice::kNone: break;
    case TJumpDlg::Choice::kDocuments: target = hooks_.documents_folder(); break;
    case TJumpDlg::Choice::kDesktop: target = hooks_.desktop_folder(); break;
    case TJumpDlg::Choice::kEntry: {
      PreviousOf(pane) = pane.Directory();
      settings.info.jump_sort = dialog.jump_sort ? 1 : 0;
      const std::string folder = AsFolder(settings.jump.entries[dialog.chosen].path);
      if (dialog.jump_sort && dialog.chosen != 0) {
        navigation::MoveJumpToTop(settings.jump.entries, dialog.chosen);
        save = true;
      }
      target = navigation::JumpTarget(folder, pane.Directory(),
                                      [this](std::string_view f) { return folders_.SetCurrentFolder(f); });
      break;
    }
  }
  if (save) SaveSettings();
  if (target.empty()) {
    if (dialog.choice != TJumpDlg::Choice::kNone) form_.RefreshPaneStatus(pane);
    return;
  }
  pane.ArcMode = false;
  pane.ArcName.clear();
  pane.ClearTopStack();
  Load(pane, target, clear_marks);
}

}  // namespace karvo
