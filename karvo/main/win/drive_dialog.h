// The drive dialog TDriveDlg ("ドライブ変更"): a list of the drive captions in button order with the
// current drive selected; OK or a double click chooses, "ｷｬﾝｾﾙ" ends without a choice.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace karvo {

class TDriveDlg {
 public:
  TDriveDlg(std::vector<std::string> captions, int selected) : captions_(std::move(captions)), selected_(selected) {}

  // The chosen index, or nothing after Cancel.
  std::optional<int> RunModal(HWND owner);

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
  void OnInit(HWND dialog);
  void Finish(HWND dialog, bool ok);

  std::vector<std::string> captions_;
  int selected_;
  std::optional<int> chosen_;
};

}  // namespace karvo
