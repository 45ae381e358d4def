// The archiver DLL binding (see archiver_dll.h).
#include "karvo/archive/archiver_dll.h"

#include <utility>

#include "karvo/archive/archive_errors.h"
#include "platform/dos_time.h"

namespace karvo::archive {

namespace {

// Indexed by ArchiverEntry, so the order must follow the enum. kCommand's "" makes the command
// function the bare prefix ("Unlha"); the ZIP-only entries stay empty because ZipEntryName names
// them.
constexpr std::string_view kSuffixes[kArchiverEntryCount] = {"",
                                                             "CheckArchive",
                                                             "CloseArchive",
                                                             "ExtractMem",
                                                             "FindFirst",
                                                             "FindNext",
                                                             "KillOwnerWindowEx",
                                                             "OpenArchive",
                                                             "SetOwnerWindowEx",
                                                             "GetWriteTimeEx",
                                                             "GetCreateTimeEx",
                                                             "GetAccessTimeEx",
                                                             "GetOriginalSizeEx",
                                                             "GetCompressedSizeEx",
                                                             "GetArchiveType",
                                                             "",
                                                             ""};

ArchiverFileTime FileTimeOf(uint64_t value) {
  // The low 32 bits go into the first member, the high 32 into the second: 0x0000000100000002
  // gives {2, 1}.
  return {static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32)};
}

}  // namespace

std::string_view ArchiverEntrySuffix(ArchiverEntry entry) { return kSuffixes[static_cast<int>(entry)]; }

// These five are the ones whose wrappers test for a null proc; any other entry found missing makes
// Bind raise.
bool IsOptionalArchiverEntry(ArchiverEntry entry) {
  switch (entry) {
    case ArchiverEntry::kGetWriteTimeEx:
    case ArchiverEntry::kGetCreateTimeEx:
    case ArchiverEntry::kGetAccessTimeEx:
    case ArchiverEntry::kGetOriginalSizeEx:
    case ArchiverEntry::kGetCompressedSizeEx: return true;
    default: return false;
  }
}

// ---- TCustomArchiverDll -------------------------------------------------------------------------------

TCustomArchiverDll::TCustomArchiverDll(std::shared_ptr<ArchiverModuleLoader> loader) : loader_(std::move(loader)) {}

TCustomArchiverDll::~TCustomArchiverDll() = default;

// Emptying the slots makes the next call of each entry look it up again in whatever module LoadDLL
// then loads.
void TCustomArchiverDll::FreeDLL() { slots_.fill(nullptr); }

void* TCustomArchiverDll::Bind(ArchiverEntry entry) {
  // LoadDLL runs on every call; the derived classes return early once loaded (TArchiverDll) or
  // searched (TZipDll).
  LoadDLL();
  void*& slot = slots_[static_cast<int>(entry)];
  // A found entry is cached in its slot; a missing optional entry leaves it null, so it is looked
  // up again on each call.
  if (slot) return slot;
  slot = LookUp(entry);
  // RaiseEntryNotFound does not return, so a required entry never comes back null.
  if (!slot && !IsOptionalArchiverEntry(entry)) RaiseEntryNotFound(entry);
  return slot;
}

int TCustomArchiverDll::Command(WindowHandle owner, const char* command_line, char* output, uint32_t output_size) {
  // An output size of 0 passes a null buffer whatever output points to.
  return Entry<CommandProc>(ArchiverEntry::kCommand)(owner, command_line, output_size ? output : nullptr, output_size);
}

int TCustomArchiverDll::CheckArchive(const char* archive, int mode) {
  return Entry<CheckArchiveProc>(ArchiverEntry::kCheckArchive)(archive, mode);
}

int TCustomArchiverDll::CloseArchive(ArchiveHandle archive) {
  return Entry<CloseArchiveProc>(ArchiverEntry::kCloseArchive)(archive);
}

int TCustomArchiverDll::ExtractMem(WindowHandle owner, const char* command_line, unsigned char* buffer,
                                   uint32_t buffer_size, ArchiverTime* time, uint16_t* attribute, uint32_t* written) {
  return Entry<ExtractMemProc>(ArchiverEntry::kExtractMem)(owner, command_line, buffer, buffer_size, time, attribute,
                                                           written);
}

int TCustomArchiverDll::FindFirst(ArchiveHandle archive, const char* wildcard, IndividualInfo* info) {
  const int result = Entry<FindFirstProc>(ArchiverEntry::kFindFirst)(archive, wildcard, info);
  // Only a found entry (0) gets its extension fields filled; any other result leaves info as the
  // DLL wrote it.
  if (result == 0) CompleteExtension(archive, info);
  return result;
}

int TCustomArchiverDll::FindNext(ArchiveHandle archive, IndividualInfo* info) {
  const int result = Entry<FindNextProc>(ArchiverEntry::kFindNext)(archive, info);
  if (result == 0) CompleteExtension(archive, info);
  return result;
}

void TCustomArchiverDll::CompleteExtension(ArchiveHandle archive, IndividualInfo* info) {
  // The DOS date and time are joined, date high, and converted once by FileTimeFromDosTime as the
  // fallback for all three times.
  const int32_t dos = static_cast<int32_t>((static_cast<uint32_t>(info->date) << 16) | info->time);
  const ArchiverFileTime from_dos = FileTimeOf(FileTimeFromDosTime(dos));
  ArchiverFileTime time;
  // Each extension wrapper answers 0 when its entry is missing or fails, so nonzero takes the
  // DLL's value and 0 the DOS-based one; one scratch time serves all three.
  info->write_time = GetWriteTimeEx(archive, &time) ? time : from_dos;
  info->create_time = GetCreateTimeEx(archive, &time) ? time : from_dos;
  info->access_time = GetAccessTimeEx(archive, &time) ? time : from_dos;
  uint64_t size = 0;
  // The 64-bit sizes fall back to the 32-bit original_size and compressed_size.
  info->original_size64 = GetOriginalSizeEx(archive, &size) ? size : info->original_size;
  info->compressed_size64 = GetCompressedSizeEx(archive, &size) ? size : info->compressed_size;
}

int TCustomArchiverDll::KillOwnerWindowEx(WindowHandle window) {
  return Entry<KillOwnerWindowExProc>(ArchiverEntry::kKillOwnerWindowEx)(window);
}

ArchiveHandle TCustomArchiverDll::OpenArchive(WindowHandle owner, const char* archive, uint32_t mode) {
  return Entry<OpenArchiveProc>(ArchiverEntry::kOpenArchive)(owner, archive, mode);
}

int TCustomArchiverDll::SetOwnerWindowEx(WindowHandle window, ArchiverCallback callback) {
  return Entry<SetOwnerWindowExProc>(ArchiverEntry::kSetOwnerWindowEx)(window, callback);
}

int TCustomArchiverDll::GetWriteTimeEx(ArchiveHandle archive, ArchiverFileTime* time) {
  const auto proc = Entry<GetTimeExProc>(ArchiverEntry::kGetWriteTimeEx);
  // Entry gives null for a missing optional entry, and 0 is then answered without a call, as in
  // the four wrappers below.
  return proc ? proc(archive, time) : 0;
}

int TCustomArchiverDll::GetCreateTimeEx(ArchiveHandle archive, ArchiverFileTime* time) {
  const auto proc = Entry<GetTimeExProc>(ArchiverEntry::kGetCreateTimeEx);
  return proc ? proc(archive, time) : 0;
}

int TCustomArchiverDll::GetAccessTimeEx(ArchiveHandle archive, ArchiverFileTime* time) {
  const auto proc = Entry<GetTimeExProc>(ArchiverEntry::kGetAccessTimeEx);
  return proc ? proc(archive, time) : 0;
}

int TCustomArchiverDll::GetOriginalSizeEx(ArchiveHandle archive, uint64_t* size) {
  const auto proc = Entry<GetSizeExProc>(ArchiverEntry::kGetOriginalSizeEx);
  return proc ? proc(archive, size) : 0;
}

int TCustomArchiverDll::GetCompressedSizeEx(ArchiveHandle archive, uint64_t* size) {
  const auto proc = Entry<GetSizeExProc>(ArchiverEntry::kGetCompressedSizeEx);
  return proc ? proc(archive, size) : 0;
}

int TCustomArchiverDll::GetArchiveType(const char* archive) {
  return Entry<GetArchiveTypeProc>(ArchiverEntry::kGetArchiveType)(archive);
}

// ---- TArchiverDll -------------------------------------------------------------------------------------

TArchiverDll::TArchiverDll(std::shared_ptr<ArchiverModuleLoader> loader, std::string description, std::string prefix,
                           std::string dll_name)
    : TCustomArchiverDll(std::move(loader)),
      description_(std::move(description)),
      prefix_(std::move(prefix)),
      dll_name_(std::move(dll_name)) {}

// Frees the loaded module and clears the slots when the binding is destroyed.
TArchiverDll::~TArchiverDll() { TArchiverDll::FreeDLL(); }

void TArchiverDll::LoadDLL() {
  // A failed load leaves module_ null, so every later Bind tries again and raises ENoArchiverDLL
  // until a load succeeds.
  if (!module_) module_ = loader().Load(dll_name_);
  if (!module_) throw ENoArchiverDLL(description_, dll_name_);
}

void TArchiverDll::FreeDLL() {
  // The slots are cleared before the module is freed, so no cached address outlives it.
  TCustomArchiverDll::FreeDLL();
  if (module_) loader().Free(module_);
  module_ = nullptr;
}

void* TArchiverDll::LookUp(ArchiverEntry entry) {
  // Prefix plus suffix: "Unlha" with kOpenArchive looks up "UnlhaOpenArchive".
  return loader().Find(module_, prefix_ + std::string(ArchiverEntrySuffix(entry)));
}

void TArchiverDll::RaiseEntryNotFound(ArchiverEntry entry) {
  // The message names the loaded module's full path and the full entry name sought.
  throw EEntryNotFound(loader().PathOf(module_), prefix_ + std::string(ArchiverEntrySuffix(entry)));
}

// ---- TZipDll ------------------------------------------------------------------------------------------

std::string ZipEntryName(ArchiverEntry entry) {
  // kZipCommand alone is "Zip"; kCommand and kUnZipCommand both bind "UnZip", the others "UnZip"
  // plus their suffix, e.g. "UnZipFindFirst".
  switch (entry) {
    case ArchiverEntry::kZipCommand: return "Zip";
    case ArchiverEntry::kCommand:
    case ArchiverEntry::kUnZipCommand: return "UnZip";
    default: return "UnZip" + std::string(ArchiverEntrySuffix(entry));
  }
}

std::string LmZipSpelling(std::string name) {
  // Only a third character "Z" changes: "UnZipOpenArchive" becomes "UnzipOpenArchive", "Zip"
  // stays.
  if (name.size() > 2 && name[2] == 'Z') name[2] = 'z';
  return name;
}

TZipDll::TZipDll(std::shared_ptr<ArchiverModuleLoader> loader) : TCustomArchiverDll(std::move(loader)) {}

TZipDll::~TZipDll() { TZipDll::FreeDLL(); }

void TZipDll::LoadDLL() {
  // searched_ makes the loads happen once per binding, so an absent DLL is not retried on each
  // Bind; it shows up later as a missing entry.
  if (searched_) return;
  searched_ = true;
  if (!unzip_) unzip_ = loader().Load(kUnZipDll);
  if (!zip_) zip_ = loader().Load(kZipDll);
  if (!lmzip_) lmzip_ = loader().Load(kLmZipDll);
}

void TZipDll::FreeDLL() {
  TCustomArchiverDll::FreeDLL();
  searched_ = false;
  // Each handle is freed and nulled, and with searched_ reset the next Bind loads all three again.
  for (ModuleHandle* module : {&unzip_, &zip_, &lmzip_}) {
    if (*module) loader().Free(*module);
    *module = nullptr;
  }
}

int TZipDll::ZipCommand(WindowHandle owner, const char* command_line, char* output, uint32_t output_size) {
  // As in Command, a size of 0 passes a null output buffer.
  return Entry<CommandProc>(ArchiverEntry::kZipCommand)(owner, command_line, output_size ? output : nullptr,
                                                        output_size);
}

int TZipDll::UnZipCommand(WindowHandle owner, const char* command_line, char* output, uint32_t output_size) {
  return Entry<CommandProc>(ArchiverEntry::kUnZipCommand)(owner, command_line, output_size ? output : nullptr,
                                                          output_size);
}

void* TZipDll::LookUp(ArchiverEntry entry) {
  const std::string name = ZipEntryName(entry);
  // The fixed search order of each entry: creation in ZIP32J.DLL, extraction in UNZIP32.DLL, both before
  // LMZIP32.DLL; the listing entries first in LMZIP32.DLL.
  std::array<ModuleHandle, 3> order{};
  if (entry == ArchiverEntry::kZipCommand) {
    order = {zip_, lmzip_, nullptr};
  } else if (entry == ArchiverEntry::kUnZipCommand || entry == ArchiverEntry::kCommand) {
    order = {unzip_, lmzip_, nullptr};
  } else {
    order = {lmzip_, zip_, unzip_};
  }
  // Null handles, for DLLs that did not load, are skipped; the first module holding the entry
  // wins.
  for (ModuleHandle module : order) {
    if (!module) continue;
    // LMZIP32.DLL is asked for the lower-case "z" spelling, the other two for the name
    // ZipEntryName gives.
    if (void* found = loader().Find(module, module == lmzip_ ? LmZipSpelling(name) : name)) return found;
  }
  return nullptr;
}

// No single module is named, since the entry was sought across all three DLLs.
void TZipDll::RaiseEntryNotFound(ArchiverEntry entry) { throw EEntryNotFound::InAnyZipDll(ZipEntryName(entry)); }

}  // namespace karvo::archive
