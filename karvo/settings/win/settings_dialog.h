// The settings dialog "環境設定" (TPagesDlg): a tab strip over nine pages, each page a child dialog of its
// own template, the first one scrolling. The dialog edits a copy of the settings through the bindings of
// settings_pages.h; OK checks every number field (a refused one is named, its page shown and the dialog
// stays) and then holds the edited copy; Cancel leaves nothing changed. Ctrl+Tab and Ctrl+PageDown turn
// the pages as the tab strip does.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "karvo/settings/karvo_settings.h"
#include "karvo/settings/settings_pages.h"
#include "platform/prompter.h"
#include "platform/win/dialog.h"

namespace karvo {

// A file to choose with the file dialog of "参照".
struct FileChoice {
  std::string start;      // the name the dialog starts with
  std::string filter;     // "エディタ|*.exe"
  std::string extension;  // the default extension
};

// The system dialogs the settings dialog opens; tests may answer them through these.
struct SettingsDialogChoosers {
  std::function<std::optional<ColorRef>(HWND owner, ColorRef initial)> color;
  std::function<std::optional<std::string>(HWND owner, const FileChoice& choice)> file;
  std::function<std::optional<std::string>(HWND owner, const std::string& start)> folder;
};
// The colour dialog, the file dialog and the folder browser of the system.
SettingsDialogChoosers SystemSettingsChoosers();

class SettingsDialog final : public win::Dialog {
 public:
  SettingsDialog(Prompter& prompter, const KarvoSettings& current, SettingsDialogChoosers choosers);
  ~SettingsDialog() override;
  // True when confirmed; edited() then holds the values to take.
  bool Run(HWND owner);
  const KarvoSettings& edited() const { return edited_; }

  // The page shown.
  void ShowPage(SettingsPage page);

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;
  bool OnNotify(const NMHDR& header) override;
  void OnDestroy() override;

 private:
  class Page;

  static LRESULT CALLBACK PageKeys(int code, WPARAM wparam, LPARAM lparam);
  void StepPage(int step);
  HWND Control(int id) const;
  void PlacePages();
  void FillControls();
  void FillFontLists();
  bool Accept();
  bool ReadNumbers();
  void ReadControls();
  bool OnPageCommand(int id, int code);
  INT_PTR OnPageMessage(Page& page, UINT message, WPARAM wparam, LPARAM lparam);
  void ChooseBoundColor(int id);
  void ChooseSortKey(int choice);
  void ChooseSortDirection(bool descending);
  void AddExtension();
  void ChangeExtensionColor();
  void DeleteExtension();
  void RemoveHiddenDrive();
  void BrowseFile(int edit_id);
  void BrowseFolder(int edit_id);
  // The first page scrolls its panel.
  void ScrollGeneralTo(int position);
  void ScrollIntoView(HWND control);
  void AddEdgeHints();
  std::optional<std::pair<ColorRef, ColorRef>> StaticColors(int id);
  void DrawExtItem(const DRAWITEMSTRUCT& item);

  Prompter& prompter_;
  SettingsDialogChoosers choosers_;
  KarvoSettings edited_;
  std::array<std::unique_ptr<Page>, kSettingsPageCount> pages_;
  SettingsPage shown_ = SettingsPage::kGeneral;
  int sort_choice_ = -1;       // none chosen yet
  int general_height_ = 0;     // the first page's panel, in pixels
  int general_position_ = 0;   // how far it is scrolled
  HWND edge_hints_ = nullptr;  // the tool tips of the screen edges
  HHOOK page_keys_ = nullptr;
  SettingsDialog* previous_dialog_ = nullptr;
};

}  // namespace karvo
