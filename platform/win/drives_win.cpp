// Drives through GetLogicalDrives and GetDiskFreeSpaceExW, with critical-error boxes off.
#include <windows.h>

#include "platform/drives.h"
#include "platform/win/error_mode.h"

namespace karvo {
namespace {

class Win32Drives final : public DriveService {
 public:
  bool DriveAnswers(char letter) override {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
    if (letter < 'A' || letter > 'Z') return false;
    const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', 0};
    win::QuietDriveErrors quiet;
    ULARGE_INTEGER available, total, free;
    return GetDiskFreeSpaceExW(root, &available, &total, &free) != 0;
  }

  uint32_t LogicalDriveMask() override { return GetLogicalDrives(); }
};

}  // namespace

DriveService& SystemDrives() {
  static Win32Drives drives;
  return drives;
}

}  // namespace karvo
