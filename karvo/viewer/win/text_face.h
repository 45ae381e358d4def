// The text face of the main window: the viewer ("ファイル閲覧"), the built-in editor ("KARVOテキストエディタ",
// "新規テキストファイル作成"), their menu MainMenu2 with the editor key table's shortcuts, the status bar,
// saving in the save code through a temporary file, switching the view code, find and replace.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editor/editor_keys.h"
#include "editor/file_types.h"
#include "editor/grep.h"
#include "editor/key_macro.h"
#include "editor/text_file_codec.h"
#include "editor/win/find_dialog.h"
#include "editor/win/print_settings_dialog.h"
#include "karvo/common/command_router.h"
#include "karvo/common/win/area_roles.h"
#include "karvo/common/win/main_context.h"
#include "karvo/common/win/text_face_host.h"
#include "karvo/viewer/text_face_rules.h"
#include "karvo/viewer/win/text_face_window.h"
#include "platform/file_system.h"
#include "platform/prompter.h"

namespace karvo {

class TextFace final : public TextFaceRole {
 public:
  TextFace(MainContext& form, TextFaceHost& host, Prompter& prompter, FileSystem& files);
  ~TextFace() override;
  void RegisterCommands(CommandRouter& router);

  // --- TextFaceRole ---
  void PrepareEditor() override;
  bool EditorModified() override;
  void ResetEditor() override;
  bool EditorEditable() override { return shown_ && !editor().ReadOnly(); }
  void EditorDeleteLine() override;
  bool ViewerKey(unsigned code, const Modifiers& modifiers) override;
  bool MenuCommand(unsigned id) override;
  bool GrepRunning() override { return grep_running_; }
  void StopGrep() override { grep_progress_.cancel = true; }
  void ReloadFileTypes() override;

  // --- Operations ---
  // Views the cursor file of the active pane (folders are ignored; "VIEWER" starts the outside viewer).
  void FileInView();
  // Views `path` as the view command does: in the outside viewer ("VIEWER", started in `folder`) or here.
  void ViewInViewer(const std::string& path, const std::string& folder);
  // Views `path` read-only; false (with the log line) when it cannot be read.
  bool ViewFile(const std::string& path);
  bool OpenInEditor(std::string path);
  void NewEdit();
  // Leaves the text face, asking first when the text is modified; false when the user stays.
  bool ReturnToFiler();
  bool LoadText(std::optional<LoadedText> decoded);  // the decoded file, or none when it could not be read
  void StartEditing();                               // "E" while viewing
  bool Save();
  bool SaveAs();
  bool SaveTo(const std::string& path);
  void SwitchViewCode(ViewCode code);
  void SetSaveForm(SaveForm form);
  void Find();  // the dialog, then the first search
  void FindAgain(bool down);
  void Replace();
  bool SearchText(const FindRequest& request);
  void ReplaceWith(const FindRequest& request);
  // "GREP（ファイルから文字列検索）": the grep dialog, then the search over the active pane's folder into the
  // text face, read-only, with the caption "KARVO GREP". False when cancelled in the dialog.
  bool Grep();
  // The search itself into the text face (the dialog's part done); false when it was stopped.
  bool ShowGrep(const GrepRequest& request);
  // "タグジャンプ": the external editor opened on the file and line that the caret's line names.
  bool TagJump();
  bool GrepShown() const { return shown_ && grep_shown_; }

  // --- State, for the status bar, the menus and tests ---
  bool Shown() const { return shown_; }
  bool Viewing() const { return shown_ && editor().ReadOnly(); }
  const std::string& FilePath() const { return file_path_; }
  const FileEncoding& Encoding() const { return encoding_; }
  ViewCode CurrentViewCode() const { return view_code_; }
  SaveForm CurrentSaveForm() const { return save_form_; }
  edit::TEditor& editor() { return window_.editor(); }
  const edit::TEditor& editor() const { return const_cast<TextFaceWindow&>(window_).editor(); }
  HWND StatusBar() const { return status_; }
  std::string StatusText(int panel) const;
  HMENU Menu() const { return menu_; }
  // The menu item with this caption (without its shortcut), 0 when none.
  UINT MenuItemId(std::string_view caption) const;
  std::string MenuItemCaption(UINT id) const;
  bool MenuItemChecked(std::string_view caption) const;
  const std::vector<EditorKey>& EditorKeys() const { return keys_; }
  // "ファイルタイプ(&F)": the types in the type file's order and the one applied.
  const std::vector<std::string>& TypeNames() const { return type_names_; }
  std::size_t CurrentType() const { return type_; }
  void SelectType(std::size_t index);
  // "印刷": the system's print dialog, then the pages; false when cancelled or the printer failed.
  bool Print();
  // "ファイルタイプ別の設定": the type dialog, then the type file, the types' settings and the menu follow.
  void EditTypes();
  // "キー設定": the key dialog; on OK the menu shortcuts follow and "EditKey.Dat" is written.
  bool EditKeys();
  // Key macros: "キー操作の記録・再生" starts recording, or stops recording or playing.
  void ToggleMacroRecording();
  void PlayMacro();
  bool SaveMacro();  // to "Key.mac" in the program folder
  bool LoadMacro();  // from "Key.mac" in the program folder
  bool MacroRecording() const { return recording_; }
  const std::vector<MacroStep>& Macro() const { return macro_; }

 private:
  struct MenuItem {
    UINT id = 0;
    std::string caption;
    std::function<void()> run;
    bool editing_only = false;  // tag 12: enabled only while editing
    HMENU owner = nullptr;
  };
  void BuildMenu();
  void RebuildMenu();
  HMENU AddPopup(HMENU bar, std::string_view caption);
  void AddItem(HMENU popup, std::string caption, std::function<void()> run, bool editing_only = false);
  void RefreshMenuState();
  void CheckCodeItems();
  void LoadEditorKeys();
  void LoadTypes();
  void ReadTypeSettings(ValueStore* store);
  void ApplyShortcuts();
  bool RunShortcut(unsigned code, UINT shift);
  void Show(bool editing);
  bool OpenText(const std::string& path, bool editing);
  void SetEditing(bool editing);
  void UpdateStatus();
  void ScheduleStatus();
  void ShowFirstTimeHint();
  void RememberDiskStamp();
  bool ChangedOnDisk() const;
  std::string ProgramFile(std::string_view name) const;
  std::string SaveFileName(const std::string& folder);
  std::string EncodeCurrentText(SaveForm form);

  MainContext& form_;
  TextFaceHost& host_;
  Prompter& prompter_;
  FileSystem& files_;
  StoredPrintSettings print_{files_, prompter_};
  TextFaceWindow window_;
  HWND status_ = nullptr;
  std::vector<std::string> status_texts_;  // as shown
  bool status_pending_ = false;
  HMENU menu_ = nullptr;
  HMENU filer_menu_ = nullptr;
  HMENU view_code_menu_ = nullptr;
  HMENU save_code_menu_ = nullptr;
  std::vector<MenuItem> items_;
  std::vector<EditorKey> keys_;
  std::vector<std::string> type_names_;
  std::vector<edit::TEditorProp> type_settings_;
  std::size_t type_ = 0;
  HMENU type_menu_ = nullptr;
  std::vector<MacroStep> macro_;
  bool recording_ = false;
  bool playing_ = false;

  bool shown_ = false;
  bool grep_shown_ = false;  // the text is a grep's result
  bool grep_running_ = false;
  GrepProgress grep_progress_;
  std::string grep_root_;
  std::string file_path_;
  FileEncoding encoding_;
  bool lossless_ = true;
  ViewCode view_code_ = ViewCode::kSjis;
  SaveForm save_form_ = SaveForm::kSjis;
  FindRequest find_;
  FILETIME disk_time_{};
  uint64_t disk_size_ = 0;
  bool disk_known_ = false;
};

}  // namespace karvo
