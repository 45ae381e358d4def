// The editors' print dialog ("印刷の設定"): the header and footer with their fields, the text size and the
// margins, and the first page's header and footer as they will print; "印刷(&P)" confirms, and the
// caller then asks the system's print dialog for the printer.
#pragma once

#include <string>

#include "editor/print_settings.h"
#include "platform/file_system.h"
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

// The print settings of an editor as its print settings file keeps them: read once, asked through the
// dialog before each print, and written back when the answer changed them.
class StoredPrintSettings {
 public:
  StoredPrintSettings(FileSystem& files, Prompter& prompter) : files_(files), prompter_(prompter) {}
  // Reads `ini_path`, the print settings file (PrintSettingsPath of the program). A missing file or a
  // broken value gives the defaults.
  void Load(std::string ini_path);
  // The dialog; a changed answer is stored with the file's other sections and keys kept, and a failure to
  // store it is said (the answer still serves this print). False when cancelled.
  bool Ask(HWND owner, const std::string& file_path);
  const PrintSettings& settings() const { return settings_; }
  const std::string& path() const { return ini_path_; }

 private:
  bool Save();

  FileSystem& files_;
  Prompter& prompter_;
  std::string ini_path_;
  PrintSettings settings_;
};

}  // namespace karvo
