// The tips dialog TPointDlg ("ワンポイント"): one of eight pages in a read-only editing control that
// shows "<<" ... ">>" bold, highlights the reserved words and opens web and mail addresses on a click,
// with buttons for the next and the previous page, the check box "次回起動時も表示" and "閉じる".
#pragma once

#include <string>

#include "platform/edit/win/editor.h"
#include "platform/win/dialog.h"

namespace karvo {

class TPointDlg final : public win::Dialog {
 public:
  TPointDlg();

  // Shows the dialog modally on `page` (0 to 7) and answers the check box's state at the end.
  bool RunModal(HWND owner, int page, bool show_next_time);

  // The dialog without its own message loop, for driving it from a test.
  bool Create(HWND owner, int page, bool show_next_time);
  void ShowPage(int page);
  void NextPage() { ShowPage(page_ + 1); }
  void PreviousPage() { ShowPage(page_ - 1); }
  int page() const { return page_; }
  bool ShowNextTime() const;
  std::string PageText();
  edit::TEditor& PointEditor() { return point_editor_; }
  bool done() const { return done_; }
  void Close();

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  edit::TEditor point_editor_;  // PointEditor
  int page_ = 0;
  bool show_next_time_ = true;
  bool done_ = false;
};

}  // namespace karvo
