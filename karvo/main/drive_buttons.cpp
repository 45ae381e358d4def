// The drive buttons as data (see drive_buttons.h).
#include "karvo/main/drive_buttons.h"

#include <algorithm>

#include "karvo/panes/pane_path.h"
#include "platform/text/ascii_case.h"

namespace karvo {
namespace {

// Drive types other than these five get no button; BuildDriveButtons skips them.
std::optional<DriveKind> KindOfType(DriveType type) {
  switch (type) {
    case DriveType::kRemovable: return DriveKind::kRemovable;
    case DriveType::kFixed: return DriveKind::kFixed;
    case DriveType::kRemote: return DriveKind::kNetwork;
    case DriveType::kCdRom: return DriveKind::kCdRom;
    case DriveType::kRamDisk: return DriveKind::kRamDisk;
    default: return std::nullopt;
  }
}

// kNetRoot itself or any path starting with two backslashes counts as a network folder.
bool IsNetworkFolder(std::string_view folder) {
  return folder == kNetRoot || (folder.size() >= 2 && folder[0] == '\\' && folder[1] == '\\');
}

std::string RootOf(const DriveButtonInfo& button) { return button.caption + "\\"; }

}  // namespace

// Fixed and removable swap their enum values for the glyph index; every other kind uses its own
// enum value, so kCdRom gives 2 and kNetworkButton gives 5.
int DriveGlyph(DriveKind kind) {
  switch (kind) {
    case DriveKind::kFixed: return 1;
    case DriveKind::kRemovable: return 0;
    default: return static_cast<int>(kind);
  }
}

// Walks the items between semicolons, including a last item without a trailing ";", and compares
// only each item's first character: in "c;Dx;" both C and D are hidden. Empty items (";;") never
// match because end equals start.
bool IsHiddenDrive(char letter, std::string_view hidden) {
  letter = AsciiUpper(letter);
  size_t start = 0;
  while (start <= hidden.size()) {
    const size_t end = std::min(hidden.find(';', start), hidden.size());
    if (end > start && AsciiUpper(hidden[start]) == letter) return true;
    start = end + 1;
  }
  return false;
}

// Example: "C" with 'd' gives "C;D;"; a letter already listed returns the list unchanged.
std::string WithHiddenDrive(std::string hidden, char letter) {
  if (IsHiddenDrive(letter, hidden)) return hidden;
  // A hand-edited list without its last ";" keeps its last item apart from the new one.
  if (!hidden.empty() && hidden.back() != ';') hidden += ';';
  hidden += AsciiUpper(letter);
  hidden += ';';
  return hidden;
}

std::vector<DriveButtonInfo> BuildDriveButtons(DriveService& drives, std::string_view hidden) {
  std::vector<DriveButtonInfo> buttons;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (IsHiddenDrive(letter, hidden)) continue;
    const std::optional<DriveKind> kind = KindOfType(drives.TypeOf(letter));
    if (!kind) continue;
    const std::string caption{letter, ':'};
    buttons.push_back({caption, *kind, caption + "\\"});
  }
  // The network button is appended whatever drives exist, so it always comes last.
  buttons.push_back(
      {std::string(kNetworkButtonCaption), DriveKind::kNetworkButton, std::string(kNetworkButtonCaption) + "\\"});
  return buttons;
}

// A network folder returns the network button's index; any other folder matches the first drive
// button whose caption letter equals the folder's first character, so "d:\work" presses "D:".
int DriveIndexOfFolder(const std::vector<DriveButtonInfo>& buttons, std::string_view folder) {
  const bool network = IsNetworkFolder(folder);
  for (size_t i = 0; i < buttons.size(); ++i) {
    const DriveButtonInfo& button = buttons[i];
    if (button.kind == DriveKind::kNetworkButton) {
      if (network) return static_cast<int>(i);
    } else if (!network && !folder.empty() && !button.caption.empty() &&
               AsciiUpper(folder[0]) == AsciiUpper(button.caption[0])) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int FirstNonRemovableButton(const std::vector<DriveButtonInfo>& buttons) {
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].kind != DriveKind::kRemovable) return static_cast<int>(i);
  return -1;
}

void RecordLastFolder(std::vector<DriveButtonInfo>& buttons, std::string_view folder) {
  const int index = DriveIndexOfFolder(buttons, folder);
  if (index >= 0) buttons[static_cast<size_t>(index)].last_folder = std::string(folder);
}

// The button is taken by reference because the network button's last folder is rewritten here.
// "\\server\share" has three backslashes and is returned as it is; "\\server" has two, so the
// click goes to kNetRoot and last_folder resets to "NT\". Other drives ask `enter` and fall back
// to the root when it returns nullopt.
std::string DriveButtonTarget(DriveButtonInfo& button, const EnterFolderFunction& enter) {
  switch (button.kind) {
    case DriveKind::kRemovable:
    case DriveKind::kCdRom: return RootOf(button);
    case DriveKind::kNetworkButton:
      if (std::count(button.last_folder.begin(), button.last_folder.end(), '\\') >= 3 &&
          IsNetworkFolder(button.last_folder)) {
        return button.last_folder;
      }
      button.last_folder = std::string(kNetworkButtonCaption) + "\\";
      return std::string(kNetRoot);
    default:
      if (std::optional<std::string> entered = enter(button.last_folder)) return *entered;
      return RootOf(button);
  }
}

std::string DriveDialogTarget(const DriveButtonInfo& button, const EnterFolderFunction& enter) {
  if (button.kind == DriveKind::kNetworkButton) return std::string(kNetRoot);
  // Works on a copy so the dialog never changes the button's stored last folder.
  DriveButtonInfo copy = button;
  return DriveButtonTarget(copy, enter);
}

}  // namespace karvo
