// The archive commands' dialogs: the destination choice of "ファイル解凍" and "ファイル圧縮" (a
// radio group "処理先" with the choices offered), TPACKDLG (the new archive's name and its type) and
// TSFXDLG (the kind of self-extracting archive and two switches).
#pragma once

#include <string>
#include <vector>

#include "karvo/common/win/choice_dialog.h"
#include "platform/win/dialog.h"

namespace karvo {

class TArcDestDlg final : public ChoiceDialog {
 public:
  // One to four choices; the first is chosen when the dialog opens.
  TArcDestDlg(std::string caption, std::vector<std::string> choices);
};

class TPackDlg final : public win::Dialog {
 public:
  explicit TPackDlg(std::string name);
  // After OK: the name typed and the type chosen (an index of kPackTypes).
  const std::string& name() const { return name_; }
  int type() const { return type_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  std::string name_;
  int type_ = 0;
};

class TSfxDlg final : public win::Dialog {
 public:
  TSfxDlg();
  // After OK: the kind (0 DosSFX ... 4 WinSFX32M) and the two boxes.
  int kind() const { return kind_; }
  bool upper_case() const { return upper_case_; }
  bool all_files() const { return all_files_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  int kind_ = 3;
  bool upper_case_ = false;
  bool all_files_ = false;
};

}  // namespace karvo
