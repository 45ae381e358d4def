// The editors' print dialog ("印刷の設定"): the header and footer with their fields, the text size and the
// margins, and the first page's header and footer as they will print; "印刷(&P)" confirms, and the
// caller then asks the system's print dialog for the printer.
#pragma once

#include <string>

#include "editor/print_settings.h"
#include "platform/prompter.h"
#include "platform/win/dialog.h"

namespace karvo {

class PrintSettingsDialog final : public win::Dialog {
 public:
  // `file_path` fills the file fields of the sample.
  PrintSettingsDialog(Prompter& prompter, PrintSettings settings, std::string file_path);
  // True when confirmed; settings() then holds the dialog's values.
  bool Run(HWND owner);
  const PrintSettings& settings() const { return settings_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  void Show(const PrintSettings& settings);
  void UpdateSample();
  // A number field within [low, high]; says so and keeps the dialog open otherwise.
  bool ReadNumber(int id, int low, int high, int& value);

  Prompter& prompter_;
  PrintSettings settings_;
  std::string file_path_;
};

}  // namespace karvo
