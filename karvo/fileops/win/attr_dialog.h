// The file-information dialog TAttrDlg ("ファイル情報変更"): attribute boxes, the letter case of name and
// extension, the time stamp in six boxes with "現在時刻" and "本日正午", and the character-code change
// of the name with its preview. Opened in mode 0 (attributes), 1 (time stamp) or 2 (character code),
// which decides where the focus starts.
#pragma once

#include <array>
#include <string>

#include "karvo/fileops/attr_rules.h"
#include "platform/clock.h"
#include "platform/dos_time.h"
#include "platform/win/dialog.h"

namespace karvo {

struct AttrDlgValues {
  std::string body;  // the cursor entry's, kept for the previews
  std::string ext;
  DateTimeParts time;
  std::array<fileops::AttributeBox, 4> boxes{};
  fileops::NameChange change;
};

class TAttrDlg final : public win::Dialog {
 public:
  enum Mode { kAttributes = 0, kTimeStamp = 1, kCharacterCode = 2 };

  TAttrDlg(Clock& clock, AttrDlgValues values, int mode);

  // RunModal answers IDOK or IDCANCEL; after OK values() holds what the dialog showed.
  const AttrDlgValues& values() const { return values_; }
  // Whether "現在時刻" or "本日正午" set the time.
  bool time_set_by_button() const { return time_set_by_button_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int notification) override;

 private:
  void ShowTime(const DateTimeParts& time);
  void PreviewCase();
  void PreviewCode();
  void Collect();

  Clock& clock_;
  AttrDlgValues values_;
  int mode_;
  bool time_set_by_button_ = false;
};

}  // namespace karvo
