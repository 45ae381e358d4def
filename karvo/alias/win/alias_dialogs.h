// The alias dialogs: the input box of a name ("エイリアス名入力", "登録エイリアス名変更", …), the
// registration dialog TAliasDialog ("エイリアス登録") and the editing dialog TAliasDlg ("エイリアス編集").
// They work on the alias folder through AliasFolder; the launcher opens them and applies what changed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "karvo/alias/alias_files.h"
#include "platform/file_system.h"
#include "platform/prompter.h"
#include "platform/win/dialog.h"

namespace karvo {

// The dialogs' texts.
namespace alias_texts {
inline constexpr std::string_view kRegisterCaption = "エイリアス登録";
inline constexpr std::string_view kEditCaption = "エイリアス編集";
inline constexpr std::string_view kNameMissing = "エイリアス名を入力してください。";
inline constexpr std::string_view kNameInvalid = "このエイリアス名は使用できません。";
inline constexpr std::string_view kOverwrite = "同一エイリアスが存在します。上書きしますか？";
inline constexpr std::string_view kWriteFailed = "エイリアスを書き込めませんでした。";
inline constexpr std::string_view kDeleteQuestion = "を削除します。よろしいですか？";
inline constexpr std::string_view kRenameCaption = "登録エイリアス名変更";
inline constexpr std::string_view kNameLabel = "エイリアス名";
inline constexpr std::string_view kRenameFailed = "変更に失敗しました。";
inline constexpr std::string_view kCopyCaption = "名前を変えてコピー";
inline constexpr std::string_view kCopyLabel = "変更エイリアス名";
inline constexpr std::string_view kCopyFailed = "コピーに失敗しました。";
inline constexpr std::string_view kChanged = "エイリアス内容を変更しました。";
inline constexpr std::string_view kGroupCaption = "グループ";
inline constexpr std::string_view kGroupLabel = "グループ名";
inline constexpr std::string_view kGroupDefault = "No Name";
inline constexpr std::string_view kDropCaption = "エイリアス名入力";
}  // namespace alias_texts

// The alias folder: program folder + "\alias", one file name + ".als" per alias.
class AliasFolder {
 public:
  explicit AliasFolder(FileSystem& files) : files_(files) {}

  std::string Folder() const;
  std::string PathOf(std::string_view name) const;
  bool Exists(std::string_view name) const;
  // The names of the alias files, in the order the system lists them.
  std::vector<std::string> Names() const;
  // A missing file reads as empty.
  alias::AliasFile Read(std::string_view name) const;
  // The first line as written; nullopt when the file does not exist.
  std::optional<std::string> KindLine(std::string_view name) const;
  // Written to a temporary file and renamed over the old one.
  bool Write(std::string_view name, int kind, const std::vector<std::string>& lines);
  bool Remove(std::string_view name);
  // Neither replaces an existing alias.
  bool Rename(std::string_view from, std::string_view to);
  bool Copy(std::string_view from, std::string_view to);

 private:
  FileSystem& files_;
};

// The input box: a caption, a label, one edit field, OK and Cancel.
std::optional<std::string> AskAliasText(HWND owner, std::string caption, std::string label, std::string initial);

// TAliasDialog: the registration of one alias.
class TAliasDialog final : public win::Dialog {
 public:
  struct Content {
    std::string text;                  // AliasEdit's first content, lines separated by CR LF
    std::vector<std::string> choices;  // the list for the buttons
    std::vector<alias::MarkedEntry> marked;
    std::string active_folder;
    std::string other_folder;
    std::string left_folder;
    std::string right_folder;
  };
  TAliasDialog(Prompter& prompter, AliasFolder& folder, Content content);

  // After OK: the name written.
  const std::string& name() const { return name_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  bool Accept();
  void FocusName();
  void InsertAtCaret(const std::string& text);

  Prompter& prompter_;
  AliasFolder& folder_;
  Content content_;
  std::string name_;
};

// TAliasDlg: the alias files and the launcher's lines.
class TAliasDlg final : public win::Dialog {
 public:
  // `launcher`: the launcher's lines, changed in place; `names_changed` after the folder changed.
  TAliasDlg(Prompter& prompter, AliasFolder& folder, std::vector<std::string> launcher,
            std::function<void(const std::vector<std::string>&)> names_changed);

  // The launcher's names as the dialog leaves them (without kind characters).
  const std::vector<std::string>& launcher_names() const { return launcher_names_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;
  INT_PTR OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void FillAliases(std::string_view select);
  void FillLauncher(int select);
  std::string SelectedAlias() const;
  int SelectedLauncher() const;
  void ShowAlias();
  void DeleteAlias();
  void RenameAlias();
  void CopyAlias();
  void ChangeAlias();
  void MoveLauncherEntry(int step);
  void DrawLauncherItem(const DRAWITEMSTRUCT& item);

  Prompter& prompter_;
  AliasFolder& folder_;
  std::vector<std::string> launcher_names_;
  std::vector<std::string> aliases_;
  std::function<void(const std::vector<std::string>&)> names_changed_;
};

}  // namespace karvo
