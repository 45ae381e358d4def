// KarvoPad's main window TKVEDForm: one text file per window in the editing control, with the menus,
// the tool bar, the status bar, the recent files, the ".bak" copy of a file opened by the user, the key table in the
// program's own INI file, the shared file types, find and replace, printing with its stored settings, grep and the tag
// jump.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_keys.h"
#include "editor/file_types.h"
#include "editor/grep.h"
#include "editor/key_macro.h"
#include "editor/print_settings.h"
#include "editor/win/find_dialog.h"
#include "editor/win/print_settings_dialog.h"
#include "platform/edit/win/editor.h"
#include "platform/file_system.h"
#include "platform/prompter.h"
#include "platform/settings/value_store.h"
#include "platform/win/tool_bar.h"
#include "platform/win/window.h"

namespace karvo {

class PadWindow final : public win::Window {
 public:
  // Starts another KarvoPad: its arguments (already quoted) and its working folder.
  using Launcher = std::function<bool(const std::string& arguments, const std::string& working_folder)>;

  PadWindow(Prompter& prompter, FileSystem& files, Launcher launcher = {});
  ~PadWindow() override;

  // Creates the window (keys, types, grep settings and recent files read); false when Windows refused.
  bool Create();
  // The program's window ends the message loop when it is gone.
  void QuitWhenClosed() { quit_when_closed_ = true; }
  // The command line, as the first show processes it: none, a path, or "/j<n>" and a path; then the
  // grep of a start folder read at creation.
  void Start(const std::vector<std::string>& arguments);

  // --- Files ---
  // Loads `path` byte for byte, applies its file type, enters it in the recent list; false (the text
  // unchanged) when it cannot be read.
  bool LoadFile(const std::string& path);
  // "開く" and the recent items: asks to save a modified text, loads the file and writes its ".bak" copy.
  bool OpenFile(const std::string& path);
  bool Save();
  bool SaveAs();
  bool SaveTo(const std::string& path);
  // Asks to save a modified text (Yes saves), then writes the key file; true when the window may close
  // (false only when Yes was answered and the text could not be saved).
  bool PrepareClose();
  // The caret on file line `line` (from 1), scrolled into view.
  void JumpToLine(size_t line);

  // --- Commands ---
  void Find();
  void FindAgain(bool down);
  void Replace();
  bool SearchText(const FindRequest& request);
  // "複数ファイルから検索": the dialog with the folder field, then a new KarvoPad that runs the grep.
  bool AskGrep();
  // The grep into this window's empty text, with `root` as the folder.
  bool RunGrep(const GrepRequest& request);
  // "タグジャンプ": a new KarvoPad on the file and line that the caret's line names.
  bool TagJump();
  bool EditKeys();
  // "印刷(&P)...": the print dialog, whose confirmed settings are stored, then the system's print dialog.
  bool Print();
  // The print dialog alone; true when confirmed (the settings are then kept and, when changed, written).
  bool AskPrintSettings();
  // "ファイルタイプ別の設定": the shared type dialog; the type file, the types' settings and the menu follow.
  void EditTypes();
  void SelectType(size_t index);
  void NewWindow();

  // --- State, for tests ---
  edit::TEditor& editor() { return editor_; }
  const std::string& FilePath() const { return file_path_; }
  const std::vector<std::string>& RecentFiles() const { return recent_; }
  const std::vector<EditorKey>& Keys() const { return keys_; }
  const std::vector<std::string>& TypeNames() const { return types_.names; }
  size_t CurrentType() const { return type_; }
  HMENU Menu() const { return menu_; }
  // The tool bar: its buttons in order, and the menu item each runs (empty for a separator).
  win::ToolBar& ToolBar() { return tool_bar_; }
  const std::vector<std::string>& ToolItems() const { return tool_items_; }
  UINT MenuItemId(std::string_view caption) const;
  bool MenuItemEnabled(std::string_view caption) const;
  std::string StatusText(int panel) const;
  bool RunMenuItem(std::string_view caption);
  const std::string& GrepRoot() const { return grep_root_; }
  const PrintSettings& PrintSetup() const { return print_.settings(); }

  // Where KarvoPad keeps its files: the program path with another extension.
  static std::string KeyFilePath();
  static std::string TypeFilePath();
  static std::string PrintFilePath();

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void OnDestroyed() override;

 private:
  struct MenuItem {
    UINT id = 0;
    std::string caption;
    std::function<void()> run;
  };
  void BuildMenu();
  void BuildToolBar();
  // "上書き保存" and its tool button.
  void EnableSave(bool enabled);
  HMENU AddPopup(HMENU bar, std::string_view caption);
  void AddItem(HMENU popup, std::string_view caption, std::function<void()> run);
  void ApplyShortcuts();
  bool RunShortcut(UINT code, UINT shift);
  void LoadKeys();
  void SaveKeys();
  void LoadRecent();
  void RememberRecent(const std::string& path);
  void RebuildRecentMenu();
  void UpdateCaption();
  void UpdateStatus();
  void Layout();
  std::string AskFileName(bool save);
  bool AskSaveIfModified();
  void DeleteLine();
  void ToggleMacroRecording();
  void PlayMacro();

  Prompter& prompter_;
  FileSystem& files_;
  Launcher launcher_;
  std::unique_ptr<ValueStore> store_;
  edit::TEditor editor_;
  HWND status_ = nullptr;
  win::ToolBar tool_bar_;
  std::vector<std::string> tool_items_;
  HMENU menu_ = nullptr;
  HMENU file_menu_ = nullptr;
  HMENU type_menu_ = nullptr;
  size_t recent_first_position_ = 0;
  std::vector<MenuItem> items_;
  std::vector<EditorKey> keys_;
  TypeList types_;
  size_t type_ = 0;
  std::vector<std::string> recent_;
  std::string file_path_;
  FindRequest find_;
  StoredPrintSettings print_{files_, prompter_};
  std::optional<std::string> grep_start_;
  std::string grep_root_;
  std::vector<MacroStep> macro_;
  bool recording_ = false;
  bool quit_when_closed_ = false;
};

}  // namespace karvo
