// The window of the text face over the panes: the editor bar (the mode label "- 閲覧 -" or "- 編集 -",
// the buttons close, save, undo, copy, cut, paste, find, replace, next, previous and split, and the hint
// while viewing) above the editing control.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/edit/win/editor.h"
#include "platform/win/handles.h"
#include "platform/win/window.h"

namespace karvo {

class TextFaceWindow final : public win::Window {
 public:
  struct Button {
    std::string caption;
    std::function<void()> run;
    bool editing_only = false;  // enabled only while editing
  };

  bool Create(HWND parent, std::vector<Button> buttons);
  edit::TEditor& editor() { return editor_; }

  void SetMode(bool editing);  // label, hint and the editing-only buttons
  // Runs a function after the current message (a double click must not empty the control under itself).
  void Post(std::function<void()> action);
  // Runs `action` once after `delay_ms`; a second call before then replaces it.
  void After(unsigned delay_ms, std::function<void()> action);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void Layout();
  void Paint();
  int BarHeight() const;

  edit::TEditor editor_;
  std::vector<Button> buttons_;
  std::vector<HWND> button_windows_;
  std::vector<std::function<void()>> posted_;
  std::function<void()> delayed_;
  win::UniqueGdiObject font_;
  win::UniqueGdiObject bold_font_;
  bool editing_ = false;
  int label_width_ = 0;
  int hint_left_ = 0;
};

}  // namespace karvo
