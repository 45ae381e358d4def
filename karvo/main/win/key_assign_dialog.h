// The key assignment dialog TKeyAssign ("キー設定"): binds commands and aliases to the 69 keys under the
// four modifier states and sets the options of the numeric drive change and the two searches. It edits
// the key slots and options in place; OK writes them, Cancel leaves the reload to the caller.
#pragma once

#include <string>
#include <vector>

#include "karvo/common/commands.h"
#include "karvo/main/key_bindings.h"
#include "platform/win/dialog.h"

namespace karvo {

class TKeyAssign final : public win::Dialog {
 public:
  TKeyAssign(KeyBindings& bindings, std::vector<std::string> alias_names);

  // RunModal answers IDOK or IDCANCEL.
  int Group() const { return group_; }
  int ChosenKey() const { return chosen_key_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;
  bool OnNotify(const NMHDR& header) override;
  INT_PTR OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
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

  KeyBindings& bindings_;
  std::vector<std::string> alias_names_;
  int group_ = static_cast<int>(CommandGroup::kFileOperations);
  int chosen_key_ = -1;  // no key row chosen yet
};

// The menu command "キー割り当て(&K)...": reads the slots back from "KFKey.Dat", shows the dialog, and
// loads them again, which rebinds the menu shortcuts and, after Cancel, drops the unsaved edits.
void RunKeyAssign(HWND owner, KeyBindings& bindings, const std::vector<std::string>& alias_names);

}  // namespace karvo
