// Drive letters and whether a drive answers, as an interface (Win32 in the programs, fakes in tests).
#pragma once

#include <cstdint>

namespace karvo {

class DriveService {
 public:
  virtual ~DriveService() = default;
  // Whether the drive with this letter ('A'..'Z', either case) answers: its free space can be read.
  // An empty removable drive answers false without the system's "insert a disk" box.
  virtual bool DriveAnswers(char letter) = 0;
  // The drives that exist: bit 0 is A, bit 25 is Z.
  virtual uint32_t LogicalDriveMask() = 0;
};

// The real drives (Win32 in the programs).
DriveService& SystemDrives();

}  // namespace karvo
