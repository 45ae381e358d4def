// The defaults of the drive service (see drives.h).
#include "platform/drives.h"

namespace karvo {

DriveType DriveService::TypeOf(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  if (letter < 'A' || letter > 'Z') return DriveType::kNoRootDir;
  return (LogicalDriveMask() & (1u << (letter - 'A'))) ? DriveType::kFixed : DriveType::kNoRootDir;
}

}  // namespace karvo
