// The editor key dialog "キー入力設定" (TKeyInputSet): a key ("A" to "Z", "F1" to "F12") with "SHIFT" and
// "CTRL", and the command ("処理内容") it runs. Choosing a key shows the command that has it; choosing a
// command gives it the key. OK keeps the changed table, Cancel drops it.
#pragma once

#include <vector>

#include "editor/editor_keys.h"
#include "platform/win/dialog.h"

namespace karvo {

class EditorKeysDialog final : public win::Dialog {
 public:
  explicit EditorKeysDialog(std::vector<EditorKey> table);
  // True when confirmed; table() then holds the changes.
  bool Run(HWND owner);
  const std::vector<EditorKey>& table() const { return table_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  uint16_t ChosenKey() const;
  uint8_t ChosenShift() const;
  void ShowCommandOfKey();
  void GiveKeyToCommand();

  std::vector<EditorKey> table_;
  std::vector<std::pair<std::string, uint16_t>> keys_;
  std::vector<std::string> commands_;
};

}  // namespace karvo
