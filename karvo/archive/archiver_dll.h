// The binding of one archiver DLL: loads it on first use, binds each entry point by prefix + name the
// first time it is called, calls it and passes its result through. `TArchiverDll` serves the formats
// with one DLL, `TZipDll` ZIP, whose entries are spread over three DLLs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "karvo/archive/archiver_record.h"

namespace karvo::archive {

using ModuleHandle = void*;

// How modules are found and their entries looked up (LoadLibrary and GetProcAddress on Windows; tests
// give fakes).
class ArchiverModuleLoader {
 public:
  virtual ~ArchiverModuleLoader() = default;
  // By file name; null when no such DLL can be loaded.
  virtual ModuleHandle Load(std::string_view dll_name) = 0;
  // Null when the module has no entry of that exact (case-sensitive) name.
  virtual void* Find(ModuleHandle module, const std::string& entry) = 0;
  virtual void Free(ModuleHandle module) = 0;
  // The module's full path, for messages.
  virtual std::string PathOf(ModuleHandle module) = 0;
};

// The entry points in slot order, with their names after the prefix.
enum class ArchiverEntry : int {
  kCommand,
  kCheckArchive,
  kCloseArchive,
  kExtractMem,
  kFindFirst,
  kFindNext,
  kKillOwnerWindowEx,
  kOpenArchive,
  kSetOwnerWindowEx,
  kGetWriteTimeEx,
  kGetCreateTimeEx,
  kGetAccessTimeEx,
  kGetOriginalSizeEx,
  kGetCompressedSizeEx,
  kGetArchiveType,
  kZipCommand,    // ZIP only: "Zip"
  kUnZipCommand,  // ZIP only: "UnZip"
};
inline constexpr int kArchiverEntryCount = 17;

// The name after the prefix ("" for the command function itself).
std::string_view ArchiverEntrySuffix(ArchiverEntry entry);
// The five extension entries may be missing: their calls then answer 0.
bool IsOptionalArchiverEntry(ArchiverEntry entry);

class TCustomArchiverDll {
 public:
  explicit TCustomArchiverDll(std::shared_ptr<ArchiverModuleLoader> loader);
  virtual ~TCustomArchiverDll();
  TCustomArchiverDll(const TCustomArchiverDll&) = delete;
  TCustomArchiverDll& operator=(const TCustomArchiverDll&) = delete;

  virtual void LoadDLL() = 0;
  // Clears every slot and frees the module(s).
  virtual void FreeDLL();
  // The output buffer is passed only when its size is not 0.
  virtual int Command(WindowHandle owner, const char* command_line, char* output, uint32_t output_size);
  virtual int CheckArchive(const char* archive, int mode);
  virtual int CloseArchive(ArchiveHandle archive);
  virtual int ExtractMem(WindowHandle owner, const char* command_line, unsigned char* buffer, uint32_t buffer_size,
                         ArchiverTime* time, uint16_t* attribute, uint32_t* written);
  // After a found entry (0) the extension fields are complete: from the extension entries, or from the
  // DOS date and time and the 32-bit sizes where those are missing or fail.
  virtual int FindFirst(ArchiveHandle archive, const char* wildcard, IndividualInfo* info);
  virtual int FindNext(ArchiveHandle archive, IndividualInfo* info);
  virtual int KillOwnerWindowEx(WindowHandle window);
  virtual ArchiveHandle OpenArchive(WindowHandle owner, const char* archive, uint32_t mode);
  virtual int SetOwnerWindowEx(WindowHandle window, ArchiverCallback callback);
  virtual int GetWriteTimeEx(ArchiveHandle archive, ArchiverFileTime* time);
  virtual int GetCreateTimeEx(ArchiveHandle archive, ArchiverFileTime* time);
  virtual int GetAccessTimeEx(ArchiveHandle archive, ArchiverFileTime* time);
  virtual int GetOriginalSizeEx(ArchiveHandle archive, uint64_t* size);
  virtual int GetCompressedSizeEx(ArchiveHandle archive, uint64_t* size);
  virtual int GetArchiveType(const char* archive);

  bool IsBound(ArchiverEntry entry) const { return slots_[static_cast<int>(entry)] != nullptr; }

 protected:
  // Looks the entry up in the loaded module(s); null when it is missing (the caller decides whether
  // that is an error).
  virtual void* LookUp(ArchiverEntry entry) = 0;
  // Raised when a required entry is missing.
  [[noreturn]] virtual void RaiseEntryNotFound(ArchiverEntry entry) = 0;

  // Loads the module, binds the slot the first time; null only for a missing optional entry.
  void* Bind(ArchiverEntry entry);
  template <typename Proc>
  Proc Entry(ArchiverEntry entry) {
    return reinterpret_cast<Proc>(Bind(entry));
  }

  ArchiverModuleLoader& loader() { return *loader_; }

 private:
  void CompleteExtension(ArchiveHandle archive, IndividualInfo* info);

  std::shared_ptr<ArchiverModuleLoader> loader_;
  std::array<void*, kArchiverEntryCount> slots_{};
};

// A format served by one DLL.
class TArchiverDll : public TCustomArchiverDll {
 public:
  // description: "LHA 形式書庫"; prefix: "Unlha"; dll_name: "UNLHA32.DLL".
  TArchiverDll(std::shared_ptr<ArchiverModuleLoader> loader, std::string description, std::string prefix,
               std::string dll_name);
  ~TArchiverDll() override;

  // Raises ENoArchiverDLL when the DLL cannot be loaded.
  void LoadDLL() override;
  void FreeDLL() override;

  ModuleHandle Module() const { return module_; }
  const std::string& Description() const { return description_; }
  const std::string& DllName() const { return dll_name_; }
  const std::string& Prefix() const { return prefix_; }

 protected:
  void* LookUp(ArchiverEntry entry) override;
  [[noreturn]] void RaiseEntryNotFound(ArchiverEntry entry) override;

 private:
  ModuleHandle module_ = nullptr;
  std::string description_;
  std::string prefix_;
  std::string dll_name_;
};

// ZIP over UNZIP32.DLL (extract and list), ZIP32J.DLL (create) and LMZIP32.DLL (both; it spells its
// entries "Unzip...").
class TZipDll : public TCustomArchiverDll {
 public:
  static constexpr char kUnZipDll[] = "UNZIP32.DLL";
  static constexpr char kZipDll[] = "ZIP32J.DLL";
  static constexpr char kLmZipDll[] = "LMZIP32.DLL";

  explicit TZipDll(std::shared_ptr<ArchiverModuleLoader> loader);
  ~TZipDll() override;

  // Loads each of the three DLLs that is not loaded yet, once per binding; raises nothing (a missing
  // DLL is the format's to report).
  void LoadDLL() override;
  void FreeDLL() override;

  int ZipCommand(WindowHandle owner, const char* command_line, char* output, uint32_t output_size);
  int UnZipCommand(WindowHandle owner, const char* command_line, char* output, uint32_t output_size);

  ModuleHandle UnZipModule() const { return unzip_; }
  ModuleHandle ZipModule() const { return zip_; }
  ModuleHandle LmZipModule() const { return lmzip_; }

 protected:
  void* LookUp(ArchiverEntry entry) override;
  [[noreturn]] void RaiseEntryNotFound(ArchiverEntry entry) override;

 private:
  ModuleHandle unzip_ = nullptr;
  ModuleHandle zip_ = nullptr;
  ModuleHandle lmzip_ = nullptr;
  // A DLL that was not found is not searched again on every call (until FreeDLL).
  bool searched_ = false;
};

// The entry name ZIP looks up for `entry` ("Zip", "UnZip", "UnZipOpenArchive", ...), and its LMZIP32.DLL
// spelling (a "Z" as third character becomes "z").
std::string ZipEntryName(ArchiverEntry entry);
std::string LmZipSpelling(std::string name);

}  // namespace karvo::archive
