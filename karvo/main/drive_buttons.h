// The drive buttons of the drive bars as data: which drives get a button (by type, minus the hidden
// letters, the network button "NT" last), their kinds and glyphs, which button a folder presses, where
// a click on a button goes, and the hidden-drive list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "karvo/settings/settings_service.h"  // EnterFolderFunction
#include "platform/drives.h"

namespace karvo {

enum class DriveKind : int { kFixed = 0, kRemovable = 1, kCdRom = 2, kNetwork = 3, kRamDisk = 4, kNetworkButton = 5 };

struct DriveButtonInfo {
  std::string caption;  // "C:", or "NT" for the network button
  DriveKind kind = DriveKind::kFixed;
  std::string last_folder;  // DriveLastFolder
  bool operator==(const DriveButtonInfo&) const = default;
};

inline constexpr std::string_view kNetworkButtonCaption = "NT";

// The glyph of a kind in the drive image list: 1 fixed, 0 removable, 2 CD-ROM, 3 network drive,
// 4 RAM disk, 5 network button.
int DriveGlyph(DriveKind kind);

// Whether `letter` is hidden: it is the first character (ignoring case) of an item of the ";"-separated
// list `hidden` (setting "HIDE").
bool IsHiddenDrive(char letter, std::string_view hidden);
// `hidden` with `letter` (upper-cased) and ";" appended, unless it is listed already.
std::string WithHiddenDrive(std::string hidden, char letter);

// The buttons for the drives "A:" to "Z:" that are not hidden and whose type is removable, fixed,
// network, CD-ROM or RAM disk, then "NT"; every last folder is the caption followed by "\".
std::vector<DriveButtonInfo> BuildDriveButtons(DriveService& drives, std::string_view hidden);

// The button a folder presses: the drive whose caption's first character is the folder's (ignoring
// case); "<NET>" and network paths press "NT"; -1 for a folder on a drive without a button.
int DriveIndexOfFolder(const std::vector<DriveButtonInfo>& buttons, std::string_view folder);
// The first button whose drive is not removable, or -1.
int FirstNonRemovableButton(const std::vector<DriveButtonInfo>& buttons);
// Stores `folder` as the last folder of the drive it lies on (a folder without a button stores nothing).
void RecordLastFolder(std::vector<DriveButtonInfo>& buttons, std::string_view folder);

// Where a click on a drive button goes: removable and CD-ROM drives their root; the network button its
// last folder when that is a network path with at least three backslashes, else "<NET>" (its last
// folder then becomes "NT\"); other drives their last folder as entered, or their root when the last
// folder can no longer be entered.
std::string DriveButtonTarget(DriveButtonInfo& button, const EnterFolderFunction& enter);
// Where the drive dialog goes: as DriveButtonTarget, except that the network button always goes to
// "<NET>".
std::string DriveDialogTarget(const DriveButtonInfo& button, const EnterFolderFunction& enter);

}  // namespace karvo
