// "ジャンプ" (TJumpDlg): the jump list with its editing buttons; a key selects the next entry with that
// initial letter and jumps at once when only one entry has it; Shift+M and Shift+D go to the documents
// and desktop folders. Whatever way it closes, `entries` holds the edited list.
#pragma once

#include <optional>
#include <vector>

#include "karvo/settings/karvo_settings.h"
#include "platform/win/dialog.h"

namespace karvo {

class TJumpDlg final : public win::Dialog {
 public:
  enum class Choice { kNone, kEntry, kDocuments, kDesktop };

  TJumpDlg(std::vector<JumpEntry> entries, bool jump_sort);

  std::vector<JumpEntry> entries;
  bool jump_sort;       // the check box "ジャンプ後先頭に移動" when the dialog closed
  bool edited = false;  // an entry was deleted, changed or moved
  Choice choice = Choice::kNone;
  size_t chosen = 0;  // the entry jumped to (kEntry)

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id, DWORD_PTR self);
  bool OnListKey(UINT vk);
  void Fill(std::optional<size_t> select);
  std::optional<size_t> Selected() const;
  void Finish(Choice choice, size_t index = 0);
  void DeleteSelected();
  void ChangeSelected();
  void MoveSelected(bool up);
};

}  // namespace karvo
