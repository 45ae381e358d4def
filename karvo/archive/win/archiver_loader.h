// Loads archiver DLLs for the binding: the standard name through the system's search order (which never
// includes the current folder: the program calls SetDllDirectoryW(L"") at start), so that a DLL the user
// installed wins; otherwise our own engine from the "archivers" folder beside the program, by full path.
#pragma once

#include <memory>
#include <string>

#include "karvo/archive/archiver_dll.h"

namespace karvo::archive::win {

class SystemArchiverLoader final : public ArchiverModuleLoader {
 public:
  // fallback_folder: where our own engines are; empty: "<program folder>\archivers".
  explicit SystemArchiverLoader(std::string fallback_folder = {});

  ModuleHandle Load(std::string_view dll_name) override;
  void* Find(ModuleHandle module, const std::string& entry) override;
  void Free(ModuleHandle module) override;
  std::string PathOf(ModuleHandle module) override;

  const std::string& FallbackFolder() const { return fallback_folder_; }

 private:
  std::string fallback_folder_;
};

// The full path of a file (a bare name) in the folders DLLs are loaded from, in that order; never the
// current folder. Empty when there is none.
std::string FindOnSearchPath(std::string_view name);

// The loader every binding of the program shares.
std::shared_ptr<ArchiverModuleLoader> SharedArchiverLoader();

}  // namespace karvo::archive::win
