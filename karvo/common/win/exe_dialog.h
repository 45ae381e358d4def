// The one-line input dialog `TExeDlg`: its caption is its role (the command line, destinations,
// names, paths, filters). The creator sets the caption, the role selector and the texts, shows it
// modally and reads `EditText()` or `ComboText()` after OK.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/common/exe_dialog_rules.h"
#include "platform/edit/win/editor.h"
#include "platform/prompter.h"

namespace karvo {

class TExeDlg {
 public:
  explicit TExeDlg(Prompter& prompter);
  TExeDlg(const TExeDlg&) = delete;
  TExeDlg& operator=(const TExeDlg&) = delete;
  ~TExeDlg();

  // Set before showing.
  std::string caption{exe_dialog::kDefaultCaption};
  exe_dialog::RoleSelector selector = exe_dialog::RoleSelector::kByCaption;
  std::string edit_text;                 // Edit3
  std::string combo_text;                // ComboBox1's text
  std::vector<std::string> combo_items;  // ComboBox1's list
  // The command history (role "ファイルの実行"), newest first; Up moves the chosen entry to the front.
  std::vector<std::string>* command_history = nullptr;
  // Destination roles: the copy destination history (newest first) and the jump folders.
  std::vector<std::string> copy_destinations;
  std::vector<std::string> jump_folders;
  // Called after a history list changed, so that the owner writes the histories.
  std::function<void()> history_changed;
  // Shows a history list (TComHistory by default); tests answer it by script.
  std::function<std::optional<size_t>(HWND owner, std::string_view caption, const std::vector<std::string>& lines,
                                      std::optional<size_t> selected)>
      choose_from_history;

  // IDOK or IDCANCEL.
  INT_PTR RunModal(HWND owner);
  // The same dialog without its own message loop, for tests; OK or Cancel destroy it (result()).
  HWND CreateModeless(HWND owner);
  HWND hwnd() const { return hwnd_; }
  INT_PTR result() const { return result_; }

  // The inputs' texts: live while the dialog is open, kept after it closes.
  std::string EditText() const;
  std::string ComboText() const;
  exe_dialog::ShowPlan plan() const { return plan_; }

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK InputProc(HWND input, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                    DWORD_PTR self);
  HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
  HWND ComboEdit() const;

  void OnInit();
  void PlaceControls();
  void ShowHelp();
  void ApplySelection(HWND input, const std::string& text, const exe_dialog::Selection& selection);
  void Finish(INT_PTR result);

  bool OnEditKey(UINT vk);
  bool OnComboKey(UINT vk);
  bool OnEditChar(wchar_t ch);
  void ChooseCommand();
  void ChooseCopyDestination();
  void ChooseJumpFolder();
  void ChooseComboEntry();
  void SelectRenamePart(bool extension);

  Prompter& prompter_;
  exe_dialog::ShowPlan plan_;
  std::unique_ptr<edit::TEditor> help_;
  HWND hwnd_ = nullptr;
  bool modeless_ = false;
  INT_PTR result_ = IDCANCEL;
};

}  // namespace karvo
