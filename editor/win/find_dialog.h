// The find and replace dialogs of both editors ("検索", "置換") and the replace question with its four
// answers ("置換の確認": Yes, No, Cancel, All), which opens beside the hit.
#pragma once

#include <cstdint>
#include <string>

#include "editor/find_texts.h"
#include "platform/edit/win/editor.h"
#include "platform/prompter.h"
#include "platform/win/dialog.h"

namespace karvo {

// A search as the dialogs fill it: texts in UTF-8, flags as in platform/edit/search.h.
struct FindRequest {
  std::string text;
  std::string replacement;
  uint32_t flags = 1;  // downward
};

class FindDialog final : public win::Dialog {
 public:
  FindDialog(bool replace, FindRequest request);
  // True when the user confirmed; request() then holds the dialog's values.
  bool Run(HWND owner);
  const FindRequest& request() const { return request_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  bool replace_;
  FindRequest request_;
};

enum class ReplaceAnswer { kYes, kNo, kCancel, kAll };

class ReplaceQuestionDialog final : public win::Dialog {
 public:
  // `caret_x`, `line_top`, `line_bottom`: the hit's place on the screen.
  ReplaceQuestionDialog(std::string question, int caret_x, int line_top, int line_bottom);
  ReplaceAnswer Run(HWND owner);

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  std::string question_;
  int caret_x_, line_top_, line_bottom_;
};

// Replaces the hits of `request` in the editor as its flags say, asking beside each hit when they ask
// for it (the question's owner is `owner`).
void ReplaceInEditor(edit::TEditor& editor, const FindRequest& request, HWND owner);

// Finds the request's text in the editor (the hit selected, the editor focused); a miss is said with
// the not-found message. False for an empty text or a miss.
bool SearchInEditor(edit::TEditor& editor, Prompter& prompter, const FindRequest& request);
// The request searching downwards or upwards ("下候補", "上候補").
FindRequest InDirection(FindRequest request, bool down);

}  // namespace karvo
