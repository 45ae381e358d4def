// The view settings of one file type ("表示設定"): extensions, font, tab width, wrap, marks, link
// recognition, quotation and prefixes, colours, reserved words and bracket pairs. OK checks the numbers
// and the bracket lines (a bad one is named and the dialog stays); Cancel leaves the settings as they were.
#pragma once

#include "platform/edit/editor_prop.h"
#include "platform/prompter.h"
#include "platform/win/dialog.h"

namespace karvo {

class ViewSettingsDialog final : public win::Dialog {
 public:
  ViewSettingsDialog(Prompter& prompter, edit::TEditorProp settings);
  // True when confirmed; settings() then holds the changes.
  bool Run(HWND owner);
  const edit::TEditorProp& settings() const { return settings_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  void ShowFont();
  void ShowColor();
  void ChooseFontOfText();
  void ChooseColorOfItem(bool fore);
  // Reads the controls into the settings; false (after saying why) when a value is refused.
  bool Accept();

  Prompter& prompter_;
  edit::TEditorProp settings_;
  edit::TEditorProp edited_;  // font and colours chosen so far, kept only on OK
};

}  // namespace karvo
