// The folder tree that replaces a pane: a tree of the drives and their folders (read as they are opened)
// over a list of the selected folder's files, 100 pixels high at the bottom, both in the pane colours.
// It reports Enter, Esc and the toggle key of the tree to its owner.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/directory.h"
#include "platform/win/window.h"
// commctrl.h builds on the types of windows.h.
#include <commctrl.h>

namespace karvo {

class FolderTree final : public win::Window {
 public:
  struct Events {
    std::function<void()> enter;   // Enter in the tree
    std::function<void()> leave;   // Esc
    std::function<void()> toggle;  // the tree's toggle key
  };
  // The keys of the key table the tree answers besides Enter and Esc.
  struct Keys {
    uint8_t toggle = 'T';  // the key of "Tree表示切替", with its modifiers
    bool toggle_shift = false;
    bool toggle_ctrl = false;
    uint8_t second_enter = 0;       // the key bound to "ENTERキー", 0 for none
    std::string toggle_text = "T";  // the toggle key as the tree menu shows it
  };

  FolderTree(FolderService& folders, Events events, Keys keys)
      : folders_(folders), events_(std::move(events)), keys_(keys) {}
  ~FolderTree() override;

  // Creates the tree in `parent` over `area` (client coordinates) with the pane colours. The tree starts,
  // as the shell's does, at the desktop (`desktop_folder`, none when empty), which holds the computer
  // with its drives and then the desktop's own folders.
  bool Open(HWND parent, const RECT& area, COLORREF back, COLORREF text, const std::string& desktop_folder);
  // Selects `folder` (opening the folders on the way) and opens it.
  void SelectFolder(const std::string& folder);
  std::string SelectedFolder() const;
  void CollapseSelected();
  void FocusTree();
  void FocusFileList();
  bool FileListFocused() const;
  HWND TreeWindow() const { return tree_; }
  HWND FileListWindow() const { return list_; }
  // The files the list shows, in order.
  std::vector<std::string> ListedFiles() const;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  static LRESULT CALLBACK KeyProc(HWND control, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                  DWORD_PTR self);
  HTREEITEM AddNode(HTREEITEM parent, const std::string& path, const std::string& label);
  HTREEITEM FindOnPath(HTREEITEM first, const std::string& wanted);
  void FillChildren(HTREEITEM node);
  void FillFileList();
  void Layout();
  const std::string& PathOf(HTREEITEM node) const;

  FolderService& folders_;
  Events events_;
  Keys keys_;
  bool swallow_char_ = false;  // the character of a key taken as a command
  HWND tree_ = nullptr;
  HWND list_ = nullptr;
  std::vector<std::string> paths_;  // each node's folder, by the index its lParam holds ("" for the computer)
  HTREEITEM desktop_ = nullptr;
  std::optional<LONG> opening_key_time_;
};

}  // namespace karvo
