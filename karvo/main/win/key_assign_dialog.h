// The key assignment dialog TKeyAssign ("キー設定"): binds commands and aliases to the 69 keys under the
// four modifier states and sets the options of the numeric drive change and the two searches. It edits
// the key slots and options in place; OK writes them, Cancel leaves the reload to the caller.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "karvo/common/commands.h"
#include "karvo/main/key_bindings.h"

namespace karvo {

class TKeyAssign {
 public:
  TKeyAssign(KeyBindings& bindings, std::vector<std::string> alias_names);
  TKeyAssign(const TKeyAssign&) = delete;
  TKeyAssign& operator=(const TKeyAssign&) = delete;
  ~TKeyAssign();

  // Shows the dialog modally; IDOK or IDCANCEL.
  INT_PTR RunModal(HWND owner);
  // The same dialog without its own message loop, for tests that drive it by messages; ends with
  // DestroyWindow on OK or Cancel (result()).
  HWND CreateModeless(HWND owner);
  HWND hwnd() const { return hwnd_; }
  INT_PTR result() const { return result_; }

  int Group() const { return group_; }
  int ChosenKey() const { return chosen_key_; }

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
  INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);

  HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
  bool Checked(int id) const;
  void SetChecked(int id, bool checked);

  void OnInit();
  void OnCommand(int id, int code);
  void OnKeyViewNotify(const NMHDR& header);
  static void MeasureCommandRow(MEASUREITEMSTRUCT& measure);
  void DrawCommandRow(const DRAWITEMSTRUCT& draw) const;

  void FillKeyView();
  void RefreshBindingColumn();
  int CurrentSlot(int key_index) const;
  void ListGroup(int group);
  void ChooseGroupFromCombo();
  void ChooseKeyRow(int key_index);
  void ChooseCommand();
  void ShowOptions();
  void OnOptionClicked(int id);
  void UpdateSearchModifierControls();
  void Finish(INT_PTR result);

  KeyBindings& bindings_;
  std::vector<std::string> alias_names_;
  HWND hwnd_ = nullptr;
  bool modeless_ = false;
  INT_PTR result_ = IDCANCEL;
  int group_ = static_cast<int>(CommandGroup::kFileOperations);
  int chosen_key_ = -1;  // no key row chosen yet
};

// The menu command "キー割り当て(&K)...": reads the slots back from "KFKey.Dat", shows the dialog, and
// loads them again, which rebinds the menu shortcuts and, after Cancel, drops the unsaved edits.
void RunKeyAssign(HWND owner, KeyBindings& bindings, const std::vector<std::string>& alias_names);

}  // namespace karvo
