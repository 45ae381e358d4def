// The key handling of the main window (see key_dispatcher.h).
#include "karvo/main/key_dispatcher.h"

#include "karvo/common/commands.h"
#include "karvo/main/key_texts.h"
#include "karvo/panes/pane_path.h"
#include "platform/text/ascii_case.h"

namespace karvo {
namespace {

// The name search buffer is never longer than 99 characters; further letters are dropped while the
// search still runs on the first 99.
constexpr size_t kSearchBufferLimit = 99;

// Up, Down, Space, PageUp and PageDown count as navigation. Pressing one turns the IME off and
// sets navigation_key_held_, and KeyUp clears it.
bool IsNavigationKey(unsigned code) {
  return code == vk::kUp || code == vk::kDown || code == vk::kSpace || code == vk::kPrior || code == vk::kNext;
}

bool IsLetter(unsigned code) { return code >= 'A' && code <= 'Z'; }

// The drive digit 1 to 9 of the main keyboard or the numeric keypad, or 0.
int DriveDigit(unsigned code) {
  if (code >= '1' && code <= '9') return static_cast<int>(code - '0');
  // For example, numpad 3 (0x63) gives 0x63 - 0x61 + 1 = 3. The digit 0 on either keyboard falls
  // through to 0, the same as "no digit".
  if (code >= vk::kNumpad1 && code <= vk::kNumpad9) return static_cast<int>(code - vk::kNumpad1 + 1);
  return 0;
}

// The first entry from `from` on (wrapping once) whose body starts with `prefix`, ignoring ASCII case.
int FindBodyPrefix(const TKVFLIST& pane, std::string_view prefix, int from) {
  // An empty pane returns -1 before the modulo runs. Otherwise the scan wraps: with 5 entries and
  // `from` 3, it visits 3, 4, 0, 1, 2.
  const int count = pane.Count();
  for (int step = 0; step < count; ++step) {
    const int index = (from + step) % count;
    if (StartsWithIgnoringAsciiCase(pane.Item(index).Body(), prefix)) return index;
  }
  return -1;
}

}  // namespace

KeyDispatcher::KeyDispatcher(KeyDispatchHost& host, const KeyBindings& bindings) : host_(host), bindings_(bindings) {}

void KeyDispatcher::RegisterCommands(CommandRouter& router) {
  // The active pane is looked up each time a command runs, not when it is registered, so the
  // commands follow pane switches.
  auto pane = [this] { return &host_.ActivePane(); };
  router.Register(command::kCursorUp, [pane] { pane()->CursorUp(false); });
  router.Register(command::kCursorDown, [pane] { pane()->CursorDown(false); });
  router.Register(command::kCursorTop, [pane] { pane()->CursorTop(); });
  router.Register(command::kCursorBottom, [pane] { pane()->CursorBottom(); });
  router.Register(command::kCursorFastUp, [pane] { pane()->MoveCursor(-10); });
  router.Register(command::kCursorFastDown, [pane] { pane()->MoveCursor(10); });
  router.Register(command::kPageDown, [pane] { pane()->CursorDown(true); });
  router.Register(command::kPageUp, [pane] { pane()->CursorUp(true); });
  // The left and right moves read current_, the modifiers that SlotLookup sets around
  // InvokeCommand. Outside a key dispatch these are empty.
  router.Register(command::kCursorRight, [this] { PaneMove(true, current_); });
  router.Register(command::kCursorLeft, [this] { PaneMove(false, current_); });
  router.Register(command::kNextDrive, [this] { MoveDrive(1); });
  router.Register(command::kPreviousDrive, [this] { MoveDrive(-1); });
}

bool KeyDispatcher::IsEnter(unsigned code) const {
  // Return always counts as Enter. The optional substitute code counts only when the bindings
  // define one.
  return code == vk::kReturn || (bindings_.EnterSubstituteCode() && code == *bindings_.EnterSubstituteCode());
}

bool KeyDispatcher::KeyDown(unsigned code, const Modifiers& modifiers) {
  // The status refresh also sets which menu items the cursor entry allows: it comes before a menu
  // shortcut is looked up, or a shortcut would meet the state of an earlier cursor entry.
  const bool refresh = host_.PaneListsShown() && !host_.EditorPanelShown() && !modifiers.ctrl && !modifiers.alt &&
                       !host_.LauncherMode() && !host_.GrepRunning();
  if (refresh) host_.RefreshActiveStatus();
  // Alt chords never reach the menu shortcuts. The code is cut to a byte for the chord.
  if (!modifiers.alt && host_.RunMenuShortcut({static_cast<uint8_t>(code), modifiers.shift, modifiers.ctrl})) {
    return true;
  }
  // While the tree view replaces the pane lists, every key without a menu shortcut goes to the
  // focused control.
  if (!host_.PaneListsShown()) return false;
  // In launcher mode only a chord bound to the leave-launcher command is taken; every other key
  // passes to the launcher.
  if (host_.LauncherMode()) return LauncherKey(code, modifiers);
  if (host_.GrepRunning()) return false;

  if (IsNavigationKey(code)) {
    host_.ImeOff();
    navigation_key_held_ = true;
  }
  const bool enter = IsEnter(code);
  if (code == vk::kEscape && !modifiers.alt) return EscapeKey();
  // An editable editor takes every key except Ctrl+Y, which deletes a line here.
  if (host_.EditorPanelShown() && host_.EditorEditable()) {
    if (code != 'Y' || !modifiers.ctrl) return false;
    host_.EditorDeleteLine();
    return true;
  }
  // Enter on an empty pane is swallowed so that nothing tries to open a missing cursor entry.
  if (enter && host_.ActivePane().Count() == 0) return true;
  // Alt+Enter shows properties unless the cursor is on the parent entry. Other Alt keys pass
  // through unhandled.
  if (modifiers.alt) {
    if (!enter) return false;
    const FileInfo* cursor = host_.ActivePane().CursorItem();
    if (cursor && !cursor->IsParent()) host_.ShowProperties();
    return true;
  }
  if (code == vk::kEscape) return EscapeKey();
  // The viewer and the picture face take their keys before anything acts on the panes under them.
  if (!host_.FileViewShown()) return host_.ViewerKey(code, modifiers) || enter;
  // shift_held_ stays set until a key is released without Ctrl.
  if (modifiers.shift) shift_held_ = true;
  if (enter && modifiers.shift) {
    ShiftEnter();
    return true;
  }
  // OpenCursorItem returns 1 when the cursor entry was an archive that is now listed; the key is
  // then finished.
  if (enter && host_.OpenCursorItem() == 1) return true;
  // Opening may have shown the file in the viewer: the panes under it take no more of this key.
  if (enter && !host_.FileViewShown()) return true;
  if (enter) {
    EnterInFileView();
    return true;
  }
  return FileViewKey(code, modifiers);
}

bool KeyDispatcher::LauncherKey(unsigned code, const Modifiers& modifiers) {
  const std::string_view leave = CommandName(command::kLeaveLauncher);
  const KeySlots& slots = bindings_.Slots();
  // The search starts at kKeyCount, so it covers only the Shift, Ctrl and Ctrl+Shift slots. A
  // modifier the chord needs must be held, but extra ones are allowed: a binding on Shift+X also
  // matches Ctrl+Shift+X.
  for (int slot = kKeyCount; slot < kSlotCount; ++slot) {
    if (slots[slot] != leave) continue;
    const KeyChord chord = SlotChord(slot);
    if (chord.code != code || (chord.shift && !modifiers.shift) || (chord.ctrl && !modifiers.ctrl)) continue;
    host_.InvokeCommand(leave);
    return true;
  }
  return false;
}

bool KeyDispatcher::EscapeKey() {
  // Esc in the text face returns to the filer through its own questions, in the picture face at once.
  if (!host_.FileViewShown() && host_.ViewerKey(vk::kEscape, {})) return true;
  if (host_.LeaveArchive()) return true;
  if (!host_.FileViewShown()) {
    host_.ShowFilerView();
  } else if (host_.CopyRunning()) {
    host_.RequestCopyCancel();
  }
  return true;
}

void KeyDispatcher::ShiftEnter() {
  TKVFLIST& pane = host_.ActivePane();
  std::vector<std::string> names;
  // Marked entries win. The cursor entry is used only when nothing is marked, and never when it is
  // the parent entry.
  for (int i = 0; i < pane.Count(); ++i) {
    if (pane.Marked(i)) names.emplace_back(pane.Item(i).Name());
  }
  if (names.empty() && pane.CursorItem() && !pane.CursorItem()->IsParent()) {
    names.emplace_back(pane.CursorItem()->Name());
  }
  const std::string folder = pane.Directory();
  for (const std::string& name : names) {
    // Each name is opened in the pane's folder. While an alias is being recorded, its name is also
    // logged with the alias prefix.
    host_.ShellOpen(name, folder);
    if (host_.RecordAliasCommand(name)) {
      host_.AppendLog(std::string(key_texts::kAliasLogPrefix) + "\"" + name + "\"");
    }
  }
}

void KeyDispatcher::EnterInFileView() {
  // An archive or FTP pane may take Enter itself, and then the folder bookkeeping below is
  // skipped.
  if (host_.EnterInSpecialPane()) return;
  TKVFLIST& pane = host_.ActivePane();
  // The previous folder is recorded only when the cursor is on a folder, and it must be read
  // before EnterFolder changes Directory().
  if (pane.CursorItem() && pane.CursorItem()->IsFolder()) host_.RecordPreviousFolder(pane.Directory());
  pane.EnterFolder();
  host_.RecordDriveLastFolder(pane.Directory());
  host_.RefreshActiveStatus();
  if (host_.EnterMovesDown()) pane.CursorDown(false);
}

// Tried in order: the drive digit, the initial search, the name search, then the key slots. The
// result is always true, so in the file view an unbound key still never reaches the focused
// control.
bool KeyDispatcher::FileViewKey(unsigned code, const Modifiers& modifiers) {
  if (NumericDriveChange(code)) return true;
  if (InitialLetterSearch(code, modifiers)) return true;
  if (NameSearch(code, modifiers)) return true;
  // The context menu opens 16 pixels in and 16 below the cursor line. kApps has no entry in the
  // key table, so SlotLookup then does nothing for it.
  if (code == vk::kApps) {
    const TKVFLIST::Point at = host_.ActivePane().CursorPoint();
    host_.ShowContextMenu(16, at.y + 16);
  }
  SlotLookup(code, modifiers);
  return true;
}

bool KeyDispatcher::NumericDriveChange(unsigned code) {
  const int digit = DriveDigit(code);
  if (!bindings_.Options().numeric_drive_change || digit == 0) return false;
  // The digit picks a drive letter, so 3 gives 'C'. The first button whose caption starts with
  // that letter in either case wins, and network buttons are skipped.
  const char letter = static_cast<char>('A' + digit - 1);
  const std::vector<DriveButtonInfo> drives = host_.DriveButtons();
  int found = -1;
  for (size_t i = 0; i < drives.size(); ++i) {
    const DriveButtonInfo& drive = drives[i];
    if (drive.kind != DriveKind::kNetworkButton && !drive.caption.empty() && AsciiUpper(drive.caption[0]) == letter) {
      found = static_cast<int>(i);
      break;
    }
  }
  // A digit without a drive goes on to the searches and leaves the pane as it was.
  if (found < 0) return false;
  TKVFLIST& pane = host_.ActivePane();
  host_.LeaveFtpMode();
  pane.ClearMarks();
  pane.CountMarks();
  host_.RecordPreviousFolder(pane.Directory());
  // Choosing the drive that is already pressed keeps the current folder and only reloads it.
  if (found != host_.PressedDriveButton()) {
    pane.SetDirectory(DriveTarget(drives[static_cast<size_t>(found)]));
    host_.PressDriveButton(found);
  }
  pane.LoadDirectory();
  host_.RecordDriveLastFolder(pane.Directory());
  host_.RefreshActiveStatus();
  return true;
}

std::string KeyDispatcher::DriveTarget(const DriveButtonInfo& drive) {
  // A folder is offered back only when the host says it can be entered; otherwise the callback
  // answers nothing.
  return DriveDialogTarget(drive, [this](std::string_view folder) -> std::optional<std::string> {
    if (!host_.CanEnterFolder(std::string(folder))) return std::nullopt;
    return std::string(folder);
  });
}

bool KeyDispatcher::InitialLetterSearch(unsigned code, const Modifiers& modifiers) {
  const KeyOptions& options = bindings_.Options();
  // The modifiers must match the options exactly. With the defaults only Shift plus a letter
  // starts this search. Because the name search has the same defaults and is tried after this one,
  // it gets no keys unless this search is switched off.
  if (!options.initial_search || !IsLetter(code) || modifiers.ctrl != options.initial_search_ctrl ||
      modifiers.shift != options.initial_search_shift) {
    return false;
  }
  last_search_ = SearchKind::kInitial;
  TKVFLIST& pane = host_.ActivePane();
  // last_search_ is set even for an empty pane, and the modulo below is reached only when Count()
  // is not zero.
  if (pane.Count() == 0) return true;
  const char letter[] = {static_cast<char>(code), '\0'};
  // Starting after the cursor lets repeated presses cycle through every entry with that initial.
  // With 5 entries and the cursor on 4, the scan starts at 0.
  const int found = FindBodyPrefix(pane, letter, (pane.Cursor + 1) % pane.Count());
  if (found >= 0) pane.LocateName(pane.Item(found).Name(), false);
  return true;
}

bool KeyDispatcher::NameSearch(unsigned code, const Modifiers& modifiers) {
  const KeyOptions& options = bindings_.Options();
  if (!options.name_search || !IsLetter(code) || modifiers.ctrl != options.name_search_ctrl ||
      modifiers.shift != options.name_search_shift) {
    return false;
  }
  last_search_ = SearchKind::kName;
  if (search_buffer_.size() < kSearchBufferLimit) search_buffer_ += static_cast<char>(code);
  TKVFLIST& pane = host_.ActivePane();
  // The scan starts at 0 every time, so each added letter narrows the match to the first entry
  // with the longer prefix. SearchBufferRelease empties the buffer once a release arrives with
  // other modifiers.
  const int found = FindBodyPrefix(pane, search_buffer_, 0);
  if (found >= 0) pane.LocateName(pane.Item(found).Name(), false);
  return true;
}

void KeyDispatcher::SlotLookup(unsigned code, const Modifiers& modifiers) {
  const std::optional<int> key = KeyIndexOfCode(code);
  if (!key) return;
  const std::string name = bindings_.Slots()[SlotIndex(*key, modifiers.shift, modifiers.ctrl)];
  if (name.empty()) return;
  // An alias name takes precedence over a command of the same name.
  if (host_.IsAliasName(name)) {
    host_.RunAlias(name);
    return;
  }
  const CommandInfo* info = FindCommand(name);
  if (!info || info->number == command::kNone) return;  // a name that is no command stays inert
  // The modifiers are held in current_ only for the duration of the command, so PaneMove can see
  // them. They are reset so that a command run by another path sees none.
  current_ = modifiers;
  host_.InvokeCommand(info->name);
  current_ = {};
}

void KeyDispatcher::PaneMove(bool right, const Modifiers& modifiers) {
  const bool right_active = host_.RightActive();
  const bool plain = !modifiers.shift && !modifiers.ctrl;
  // Without Shift or Ctrl the other pane becomes active; with either held, the move does nothing.
  if (right != right_active) {  // towards the other pane
    if (plain) host_.ActivatePane(right ? PaneSide::kRight : PaneSide::kLeft);
    return;
  }
  // At the outer edge Ctrl does nothing. Otherwise the edge either goes to the parent folder or,
  // on the left only, enters launcher mode when the launcher has items.
  if (modifiers.ctrl) return;
  if (host_.EdgeGoesUp()) {
    host_.InvokeCommand(CommandName(command::kParentFolder));
  } else if (!right && host_.LauncherHasItems()) {
    host_.StartLauncherMode();
  }
}

void KeyDispatcher::MoveDrive(int step) {
  // The archive and FTP modes are left even when the move below finds no drive to go to.
  host_.LeaveArchive();
  host_.LeaveFtpMode();
  const std::vector<DriveButtonInfo> drives = host_.DriveButtons();
  const int pressed = host_.PressedDriveButton();
  if (pressed < 0) return;
  const int target = pressed + step;
  // There is no wrap: stepping past the first or last button leaves the drive unchanged.
  if (target < 0 || target >= static_cast<int>(drives.size())) return;
  GoToDrive(target, drives);
}

void KeyDispatcher::GoToDrive(int index, const std::vector<DriveButtonInfo>& drives) {
  TKVFLIST& pane = host_.ActivePane();
  host_.PressDriveButton(index);
  // The previous folder is read before SetDirectory replaces it.
  host_.RecordPreviousFolder(pane.Directory());
  pane.SetDirectory(DriveTarget(drives[static_cast<size_t>(index)]));
  pane.ClearMarks();
  pane.LoadDirectory();
  host_.RecordDriveLastFolder(pane.Directory());
  host_.RefreshActiveStatus();
}

void KeyDispatcher::KeyUp(unsigned code, const Modifiers& modifiers) {
  if (host_.GrepRunning()) {
    // While a grep runs, only the release of Esc does anything, and it stops the grep.
    if (code == vk::kEscape) host_.StopGrep();
    return;
  }
  if (host_.LauncherMode() || !host_.PaneListsShown() || host_.EditorPanelShown()) return;
  SearchBufferRelease(modifiers);
  if (IsNavigationKey(code)) navigation_key_held_ = false;
  // Releasing a key while Ctrl is still held keeps the status and shift_held_ as they are.
  if (!modifiers.ctrl) {
    host_.RefreshActiveStatus();
    shift_held_ = false;
  }
}

void KeyDispatcher::SearchBufferRelease(const Modifiers& modifiers) {
  const KeyOptions& options = bindings_.Options();
  const bool name_kind = last_search_ == SearchKind::kName;
  const bool ctrl = name_kind ? options.name_search_ctrl : options.initial_search_ctrl;
  const bool shift = name_kind ? options.name_search_shift : options.initial_search_shift;
  // The buffer survives only while the modifiers of the last search are still held. For a name
  // search on Shift, a release without Shift empties it.
  if (modifiers.ctrl != ctrl || modifiers.shift != shift) search_buffer_.clear();
}

// A character is kept only for the launcher or the editor panel; every other character is
// discarded.
bool KeyDispatcher::Character() { return !host_.LauncherMode() && !host_.EditorPanelShown(); }

bool KeyDispatcher::ChildKey(unsigned code) {
  if (code != vk::kTab) return false;
  // Shift is dropped, so Shift+Tab acts as plain Tab.
  return KeyDown(vk::kTab, {});
}

}  // namespace karvo
