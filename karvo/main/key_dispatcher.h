// The key handling of the main window, free of Windows: every key press, key release and character
// passes through KeyDispatcher, which decides in a fixed order (launcher mode, status refresh, navigation
// keys, Enter and its substitute, Alt, Esc, the editor, the viewers, the file view's Enter, the numeric
// drive change, the two searches, the context-menu key, the key slots) and calls the main window, the
// panes and the commands through KeyDispatchHost.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "karvo/common/command_router.h"
#include "karvo/common/pane_side.h"
#include "karvo/main/drive_buttons.h"
#include "karvo/main/key_bindings.h"
#include "karvo/main/key_table.h"
#include "karvo/panes/kvflist.h"

namespace karvo {

// Virtual-key codes the key handling looks at.
namespace vk {
inline constexpr unsigned kBack = 0x08;
inline constexpr unsigned kTab = 0x09;
inline constexpr unsigned kReturn = 0x0D;
inline constexpr unsigned kEscape = 0x1B;
inline constexpr unsigned kSpace = 0x20;
inline constexpr unsigned kPrior = 0x21;
inline constexpr unsigned kNext = 0x22;
inline constexpr unsigned kLeft = 0x25;
inline constexpr unsigned kUp = 0x26;
inline constexpr unsigned kRight = 0x27;
inline constexpr unsigned kDown = 0x28;
inline constexpr unsigned kApps = 0x5D;  // the context-menu key
inline constexpr unsigned kNumpad1 = 0x61;
inline constexpr unsigned kNumpad9 = 0x69;
}  // namespace vk

// What the key handling needs of the main window, its panes and the other areas.
class KeyDispatchHost {
 public:
  virtual ~KeyDispatchHost() = default;

  // --- Faces and modes ---
  virtual bool PaneListsShown() = 0;  // false while the tree view replaces the pane lists
  virtual bool LauncherMode() = 0;    // the alias launcher has the focus
  virtual bool GrepRunning() = 0;     // a text search in files runs
  virtual void StopGrep() = 0;
  virtual bool EditorPanelShown() = 0;
  virtual bool EditorEditable() = 0;
  virtual void EditorDeleteLine() = 0;  // Ctrl+Y in the editor
  virtual bool FileViewShown() = 0;     // the panes, not the viewer, editor or picture face
  // A key for the text viewer or the picture view; true when it used it.
  virtual bool ViewerKey(unsigned code, const Modifiers& modifiers) = 0;
  virtual void ShowFilerView() = 0;
  virtual void ImeOff() = 0;
  // A shortcut of an item of the current main menu runs that item (when enabled); true when one matched.
  virtual bool RunMenuShortcut(const KeyChord& chord) = 0;

  // --- Panes ---
  virtual TKVFLIST& ActivePane() = 0;
  virtual bool RightActive() = 0;
  virtual void ActivatePane(PaneSide side) = 0;  // with the wide-active adjustment
  virtual void RefreshActiveStatus() = 0;
  virtual bool LeaveArchive() = 0;  // true when the active pane listed an archive
  virtual void LeaveFtpMode() = 0;  // the active pane disconnects from its FTP folder, if any
  virtual void RecordPreviousFolder(const std::string& folder) = 0;
  virtual void RecordDriveLastFolder(const std::string& folder) = 0;
  virtual bool EnterMovesDown() = 0;  // setting "RETCDOWN"
  virtual bool EdgeGoesUp() = 0;      // setting "OUTFOLDAUP"

  // --- Drives ---
  virtual std::vector<DriveButtonInfo> DriveButtons() = 0;
  virtual int PressedDriveButton() = 0;  // in the active pane's bar; -1 when none
  virtual void PressDriveButton(int index) = 0;
  virtual bool CanEnterFolder(const std::string& folder) = 0;

  // --- Other areas ---
  virtual void ShowProperties() = 0;               // shell properties of the cursor entry
  virtual void ShowContextMenu(int x, int y) = 0;  // in the active pane's line area
  virtual bool CopyRunning() = 0;
  virtual void RequestCopyCancel() = 0;
  virtual void ShellOpen(const std::string& name, const std::string& folder) = 0;
  // While an alias is recorded: appends the text and answers true.
  virtual bool RecordAliasCommand(std::string_view text) = 0;
  virtual void AppendLog(std::string_view line) = 0;
  virtual int OpenCursorItem() = 0;  // 1 when the cursor entry was an archive now listed
  // In an archive or FTP pane, that pane's own handling of Enter; true when it took the key.
  virtual bool EnterInSpecialPane() = 0;
  virtual bool LauncherHasItems() = 0;  // shown and not empty
  virtual void StartLauncherMode() = 0;
  virtual bool IsAliasName(std::string_view name) = 0;
  virtual void RunAlias(std::string_view name) = 0;
  // The one command path; false when no handler is registered.
  virtual bool InvokeCommand(std::string_view name) = 0;
};

class KeyDispatcher {
 public:
  KeyDispatcher(KeyDispatchHost& host, const KeyBindings& bindings);

  // Registers the commands the key handling owns: the cursor moves, the pane moves and the drive moves.
  void RegisterCommands(CommandRouter& router);

  // A key press; true when it was handled here and must not reach the focused control.
  bool KeyDown(unsigned code, const Modifiers& modifiers);
  void KeyUp(unsigned code, const Modifiers& modifiers);
  // A character; true when it is to be discarded.
  bool Character();
  // The child-key notification: Tab (also Shift+Tab) reaches the key handling as plain Tab.
  bool ChildKey(unsigned code);

  bool ShiftHeld() const { return shift_held_; }
  bool NavigationKeyHeld() const { return navigation_key_held_; }
  const std::string& SearchBuffer() const { return search_buffer_; }

  // The operations behind the commands the key handling owns.
  void PaneMove(bool right, const Modifiers& modifiers);
  void MoveDrive(int step);

 private:
  enum class SearchKind { kNone, kInitial, kName };

  bool IsEnter(unsigned code) const;
  bool LauncherKey(unsigned code, const Modifiers& modifiers);
  bool EscapeKey();
  bool FileViewKey(unsigned code, const Modifiers& modifiers);
  void ShiftEnter();
  void EnterInFileView();
  bool NumericDriveChange(unsigned code);
  bool InitialLetterSearch(unsigned code, const Modifiers& modifiers);
  bool NameSearch(unsigned code, const Modifiers& modifiers);
  void SlotLookup(unsigned code, const Modifiers& modifiers);
  void GoToDrive(int index, const std::vector<DriveButtonInfo>& drives);
  std::string DriveTarget(const DriveButtonInfo& drive);
  void SearchBufferRelease(const Modifiers& modifiers);

  KeyDispatchHost& host_;
  const KeyBindings& bindings_;
  Modifiers current_;  // the modifiers of the key being dispatched
  std::string search_buffer_;
  SearchKind last_search_ = SearchKind::kNone;
  bool navigation_key_held_ = false;
  bool shift_held_ = false;
};

}  // namespace karvo
