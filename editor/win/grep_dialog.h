// The grep dialog ("ファイル内検索") of both programs: the search text and mask with their histories, the
// five options, and in KarvoPad the folder field with "フォルダ参照". OK takes the texts into the
// histories (a repeated text moves to the top, at most 32 entries).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "editor/grep.h"
#include "platform/win/dialog.h"

namespace karvo {

class GrepDialog final : public win::Dialog {
 public:
  using FolderChooser = std::function<std::optional<std::string>(HWND owner, const std::string& start)>;

  // `folder`: KarvoPad's folder field and its start value; nothing hides the field (Karvo).
  GrepDialog(GrepSettings settings, std::optional<std::string> folder, FolderChooser chooser = {});
  // True on OK; settings() then holds the new options and histories, folder() the folder field.
  bool Run(HWND owner);
  const GrepSettings& settings() const { return settings_; }
  const std::optional<std::string>& folder() const { return folder_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  void FillCombo(int id, const std::vector<std::string>& history);
  GrepSettings settings_;
  std::optional<std::string> folder_;
  FolderChooser chooser_;
};

// The dialog over the settings stored under the editor's registry key: shows it and, on OK, stores the
// options and histories (and the folder as the start folder when `store_folder`). Nothing on Cancel.
std::optional<GrepSettings> AskGrep(HWND owner, ValueStore& store, std::optional<std::string> folder, bool store_folder,
                                    GrepDialog::FolderChooser chooser = {});

// The grep on a worker thread while a small window shows the count of files and hits and offers "中止";
// the result lines reach `sink` on the calling thread. False when it was stopped. `progress` (when
// given) is shared with the caller, which may stop the grep through it too.
bool RunGrepWithProgress(HWND owner, const GrepRequest& request, const GrepSink& sink,
                         GrepProgress* progress = nullptr);

}  // namespace karvo
