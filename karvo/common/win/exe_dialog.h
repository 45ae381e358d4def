// The one-line input dialog `TExeDlg`: its caption is its role (the command line, destinations,
// names, paths, filters). The creator sets the caption, the role selector and the texts, shows it
// modally and reads `Text()`, the input the role uses, after OK.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/common/exe_dialog_rules.h"
#include "platform/edit/win/editor.h"
#include "platform/prompter.h"
#include "platform/win/dialog.h"

namespace karvo {

class TExeDlg final : public win::Dialog {
 public:
  explicit TExeDlg(Prompter& prompter);
  ~TExeDlg() override;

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

  // RunModal answers IDOK or IDCANCEL; CreateModeless opens it without a loop of its own (tests).

  // The inputs' texts: live while the dialog is open, kept after it closes.
  std::string EditText() const;
  std::string ComboText() const;
  // The text of the input the role shows (the edit field or the drop-down): what the user typed.
  std::string Text() const;
  exe_dialog::ShowPlan plan() const { return plan_; }

 protected:
  int TemplateId() const override;
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  static LRESULT CALLBACK InputProc(HWND input, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                    DWORD_PTR self);
  HWND ComboEdit() const;

  void ShowLabel();
  void ShowHelp();
  void ApplySelection(HWND input, const std::string& text, const exe_dialog::Selection& selection);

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
};

}  // namespace karvo
