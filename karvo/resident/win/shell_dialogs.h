// The shell integration's dialogs: "ファイル処理" (TCopyDlg), copy or move for files dropped on a pane,
// opened at the drop point; and "アプリケーション選択", the chooser of the window that files are handed
// to, its first line selected.
#pragma once

#include <string>
#include <vector>

#include "platform/win/dialog.h"

namespace karvo {

class TCopyDlg final : public win::Dialog {
 public:
  enum Choice { kCopy = 0, kMove = 1 };

  // `at`: the screen point the dialog's top left corner goes to (kept on the monitor).
  explicit TCopyDlg(POINT at);

  // RunModal answers IDOK after "コピー" or "移動", IDCANCEL after "キャンセル", Esc or the close box.
  Choice choice() const { return choice_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  POINT at_;
  Choice choice_ = kCopy;
};

class TAppChooserDlg final : public win::Dialog {
 public:
  explicit TAppChooserDlg(std::vector<std::string> titles);

  // After OK: the chosen line, or -1 when the list was empty.
  int chosen() const { return chosen_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  std::vector<std::string> titles_;
  int chosen_ = -1;
};

}  // namespace karvo
