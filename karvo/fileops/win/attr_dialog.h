// The file-information dialog TAttrDlg ("ファイル情報変更"): attribute boxes, the letter case of name and
// extension, the time stamp in six boxes with "現在時刻" and "本日正午", and the character-code change
// of the name with its preview. Opened in mode 0 (attributes), 1 (time stamp) or 2 (character code),
// which decides where the focus starts.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "karvo/fileops/attr_rules.h"
#include "platform/clock.h"
#include "platform/dos_time.h"

namespace karvo {

struct AttrDlgValues {
  std::string body;  // the cursor entry's, kept for the previews
  std::string ext;
  DateTimeParts time;
  std::array<fileops::AttributeBox, 4> boxes{};
  fileops::NameChange change;
};

class TAttrDlg {
 public:
  enum Mode { kAttributes = 0, kTimeStamp = 1, kCharacterCode = 2 };

  TAttrDlg(Clock& clock, AttrDlgValues values, int mode) : clock_(clock), values_(std::move(values)), mode_(mode) {}
  TAttrDlg(const TAttrDlg&) = delete;
  TAttrDlg& operator=(const TAttrDlg&) = delete;

  // IDOK or IDCANCEL; after OK values() holds what the dialog showed.
  INT_PTR RunModal(HWND owner);
  // The same without its own message loop, for tests; OK or Cancel destroy it (result()).
  HWND CreateModeless(HWND owner);
  HWND hwnd() const { return hwnd_; }
  INT_PTR result() const { return result_; }
  const AttrDlgValues& values() const { return values_; }
  // Whether "現在時刻" or "本日正午" set the time.
  bool time_set_by_button() const { return time_set_by_button_; }

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
  HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
  void OnInit();
  void OnCommand(int id, int notification);
  void ShowTime(const DateTimeParts& time);
  void PreviewCase();
  void PreviewCode();
  void Collect();
  void Finish(INT_PTR result);

  Clock& clock_;
  AttrDlgValues values_;
  int mode_;
  HWND hwnd_ = nullptr;
  bool modeless_ = false;
  bool time_set_by_button_ = false;
  INT_PTR result_ = IDCANCEL;
};

}  // namespace karvo
