// Drives through GetLogicalDrives, GetDriveTypeW and GetDiskFreeSpaceExW, with critical-error boxes
// off, and the network drive dialogs of the system.
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "platform/drives.h"
#include "platform/win/error_mode.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

// This only works for ASCII letters: 'c' (99) minus 32 gives 'C' (67), and every other character
// passes through unchanged.
char UpperLetter(char letter) { return (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 32) : letter; }

DriveType FromSystemType(UINT type) {
  switch (type) {
    case DRIVE_NO_ROOT_DIR: return DriveType::kNoRootDir;
    case DRIVE_REMOVABLE: return DriveType::kRemovable;
    case DRIVE_FIXED: return DriveType::kFixed;
    case DRIVE_REMOTE: return DriveType::kRemote;
    case DRIVE_CDROM: return DriveType::kCdRom;
    case DRIVE_RAMDISK: return DriveType::kRamDisk;
    default: return DriveType::kUnknown;
  }
}

class Win32Drives final : public DriveService {
 public:
  // The free-space call is used only to see whether the drive's volume answers, for example "E:\\"
  // with no disc in it. QuietDriveErrors makes such a failure return quietly, without a box.
  bool DriveAnswers(char letter) override {
    letter = UpperLetter(letter);
    if (letter < 'A' || letter > 'Z') return false;
    const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', 0};
    win::QuietDriveErrors quiet;
    ULARGE_INTEGER available, total, free;
    return GetDiskFreeSpaceExW(root, &available, &total, &free) != 0;
  }

  // Bit 0 stands for A and bit 2 for C, as GetLogicalDrives reports them.
  uint32_t LogicalDriveMask() override { return GetLogicalDrives(); }

  DriveType TypeOf(char letter) override {
    letter = UpperLetter(letter);
    // A letter outside A to Z is answered without asking the system.
    if (letter < 'A' || letter > 'Z') return DriveType::kNoRootDir;
    const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', 0};
    return FromSystemType(GetDriveTypeW(root));
  }

  // The extended free-space call exists on every system these programs run on; it takes any folder of
  // the volume (a network path with its trailing backslash).
  std::optional<DiskSpaceFigures> DiskSpace(std::string_view folder) override {
    // The empty check also keeps path.back() below from running on an empty string. A name
    // starting with '<' is never passed to the system.
    if (folder.empty() || folder.front() == '<') return std::nullopt;
    std::string path(folder);
    // A bare "C:" becomes "C:\\", a root the free-space call accepts.
    if (path.back() != '\\') path += '\\';
    win::QuietDriveErrors quiet;
    ULARGE_INTEGER available, total, free;
    if (!GetDiskFreeSpaceExW(win::WidePath(path).c_str(), &available, &total, &free)) return std::nullopt;
    // The figures are the total size and the bytes available to this caller, which a quota can
    // make smaller than the disk's free bytes; the free count itself is dropped.
    return DiskSpaceFigures{total.QuadPart, available.QuadPart};
  }

  void ConnectNetworkDrive(void* owner) override { WNetConnectionDialog(static_cast<HWND>(owner), RESOURCETYPE_DISK); }
  void DisconnectNetworkDrive(void* owner) override {
    WNetDisconnectDialog(static_cast<HWND>(owner), RESOURCETYPE_DISK);
  }

  // The shell's own dialogs report their errors themselves.
  void FormatDrive(void* owner, int number) override {
    constexpr UINT kDefaultFormat = 0xFFFF, kFullFormat = 0;
    SHFormatDrive(static_cast<HWND>(owner), static_cast<UINT>(number), kDefaultFormat, kFullFormat);
  }
  void CopyDisk() override {
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    // The executable's path is quoted, so spaces in the system folder's path don't split the
    // command line.
    std::wstring line = L"\"" + std::wstring(system) + L"\\rundll32.exe\" diskcopy.dll,DiskCopyRunDll 0";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Both handles are closed at once, so the copy runs on its own without being waited for; a
    // failed start is ignored.
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    }
  }
};

}  // namespace

// One instance per process, made on the first call.
DriveService& SystemDrives() {
  static Win32Drives drives;
  return drives;
}

}  // namespace karvo
