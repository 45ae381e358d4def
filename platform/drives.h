// Drive letters, their types, their free space and whether a drive answers, and the system's network
// drive dialogs, as an interface (Win32 in the programs, fakes in tests).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace karvo {

// The system's drive types.
enum class DriveType { kUnknown, kNoRootDir, kRemovable, kFixed, kRemote, kCdRom, kRamDisk };

// Size and free space of the volume that holds a folder.
struct DiskSpaceFigures {
  uint64_t total = 0;  // bytes of the volume
  uint64_t free = 0;   // bytes available to the user
  bool operator==(const DiskSpaceFigures&) const = default;
};

class DriveService {
 public:
  virtual ~DriveService() = default;
  // Whether the drive with this letter ('A'..'Z', either case) answers: its free space can be read.
  // An empty removable drive answers false without the system's "insert a disk" box.
  virtual bool DriveAnswers(char letter) = 0;
  // The drives that exist: bit 0 is A, bit 25 is Z.
  virtual uint32_t LogicalDriveMask() = 0;
  // The type of the drive "letter:\" (either case). The default takes every existing drive as fixed.
  virtual DriveType TypeOf(char letter);
  // Size and free space of the volume that holds `folder` (a drive or network path); nothing when the
  // system cannot tell (no disk, no such share, a pseudo-folder). No "insert a disk" box.
  virtual std::optional<DiskSpaceFigures> DiskSpace(std::string_view /*folder*/) { return std::nullopt; }
  // The system's dialogs that connect and disconnect network drives; `owner` is the owner window's
  // handle. They answer when the dialog has closed.
  virtual void ConnectNetworkDrive(void* /*owner*/) {}
  virtual void DisconnectNetworkDrive(void* /*owner*/) {}
  // The system's format dialog for drive `number` (0 is A:), and its disk-copy dialog for drive A:,
  // which runs on its own (not waited for).
  virtual void FormatDrive(void* /*owner*/, int /*number*/) {}
  virtual void CopyDisk() {}
};

// The real drives (Win32 in the programs).
DriveService& SystemDrives();

}  // namespace karvo
