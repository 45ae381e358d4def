// The archive exception family: every failure of the archive classes that reaches the user.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace karvo::archive {

// Messages are UTF-8.
class EArchiver : public std::runtime_error {
 public:
  explicit EArchiver(const std::string& message) : std::runtime_error(message) {}
};

// The DLL of a format could not be loaded.
class ENoArchiverDLL : public EArchiver {
 public:
  ENoArchiverDLL(std::string_view description, std::string_view dll_name);
};

// A required entry point is missing from the DLL.
class EEntryNotFound : public EArchiver {
 public:
  EEntryNotFound(std::string_view module_path, std::string_view entry);
  // The ZIP binding, which searches several DLLs, names only the entry.
  static EEntryNotFound InAnyZipDll(std::string_view entry);

 private:
  explicit EEntryNotFound(const std::string& message) : EArchiver(message) {}
};

// A module a self-extracting archive needs is missing. kind: "Win32" or "DOS".
class ESfxNoRequiredFile : public EArchiver {
 public:
  ESfxNoRequiredFile(std::string_view format, std::string_view kind, std::string_view file);
};

}  // namespace karvo::archive
