// The folder navigation commands of the active pane: parent, root and previous folder, both panes the
// same, "パス変更", and the jump list ("ジャンプフォルダに格納", "フォルダジャンプ"). Keeps each pane's
// previous folder (the navigation role).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "karvo/common/command_router.h"
#include "karvo/common/win/area_roles.h"
#include "karvo/common/win/main_context.h"
#include "karvo/navigation/win/folder_tree.h"
#include "platform/directory.h"
#include "platform/prompter.h"

namespace karvo {

class NavigationCommands final : public NavigationRole {
 public:
  struct Hooks {
    // The drive bar remembers the pane's folder for its drive.
    std::function<void(const std::string& folder)> record_drive_folder;
    // "ftp" typed as a path: the FTP connection dialog.
    std::function<void()> open_ftp;
    // The user's documents and desktop folders (the shell's by default; tests give their own).
    std::function<std::string()> documents_folder;
    std::function<std::string()> desktop_folder;
    // The window of a pane's file list, which the folder tree covers while it shows.
    std::function<HWND(TKVFLIST& pane)> pane_window;
    // The parent-folder command in a pane that lists an archive: true when the archive took it.
    std::function<bool()> enter_in_archive;
    // The tree's keys as the key table has them (the built-in ones when not given).
    std::function<FolderTree::Keys()> tree_keys;
  };

  NavigationCommands(MainContext& form, FtpRole& ftp, Prompter& prompter, FolderService& folders, Hooks hooks);
  ~NavigationCommands() override;

  void RegisterCommands(CommandRouter& router);

  // NavigationRole.
  bool TreeViewShown() override { return tree_ != nullptr; }
  void RecordPreviousFolder(const std::string& folder) override;
  void OnFreeTimer() override;

  const std::string& PreviousFolder(PaneSide side) const { return previous_[Index(side)]; }

  // The commands.
  void GoParent();
  void GoRoot();
  void GoPrevious();
  void SameFolder();
  void ChangePath();
  void AddJump();
  void JumpDialog();
  // "Tree表示切替": opens the folder tree over the active pane, or closes it.
  void ToggleTree();
  // "戻る": the tree closes shortly without choosing.
  void LeaveTree();
  // Enter in the tree: the covered pane takes the selected folder and the tree closes shortly.
  void TreeEnter();
  // The tree selection mode of the copy command: the tree covers the opposite pane until it closes;
  // true when a folder was chosen (the opposite pane shows it), false when it was left.
  bool SelectInTree();
  bool TreeSelectionActive() override { return selection_mode_; }
  FolderTree* Tree() { return tree_.get(); }

 private:
  static size_t Index(PaneSide side) { return side == PaneSide::kLeft ? 0 : 1; }
  std::string& PreviousOf(TKVFLIST& pane) { return previous_[Index(SideOf(form_, pane))]; }
  // Marks cleared (when asked), the folder set and read, the drive bar and status line told.
  void Load(TKVFLIST& pane, const std::string& folder, bool clear_marks = true);
  void AfterChange(TKVFLIST& pane);
  // Sets the process's current folder; answers the folder it became in its system spelling.
  std::optional<std::string> Enter(const std::string& folder);
  void SaveSettings();
  void OpenTree(TKVFLIST& pane);
  void CloseTree();
  void FitTree();
  void CloseTreeSoon(UINT delay_ms);
  static LRESULT CALLBACK FormProc(HWND form, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id, DWORD_PTR self);

  MainContext& form_;
  FtpRole& ftp_;
  Prompter& prompter_;
  FolderService& folders_;
  Hooks hooks_;
  std::array<std::string, 2> previous_;
  std::unique_ptr<FolderTree> tree_;
  TKVFLIST* tree_pane_ = nullptr;  // the pane the tree covers
  bool selection_mode_ = false;
  bool tree_cancelled_ = false;
  HMENU form_menu_ = nullptr;  // the main menu while the tree menu shows
  HMENU tree_menu_ = nullptr;
};

}  // namespace karvo
