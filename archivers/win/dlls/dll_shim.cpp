// The archiver DLL interface over an engine (see dll_shim.h).
#include "archivers/win/dlls/dll_shim.h"

#include <algorithm>
#include <cstring>

#include "archivers/operations.h"
#include "archivers/safe_path.h"
#include "platform/win/wide.h"

namespace karvo::arc::dll {

namespace {

using archive::ExtractingInfoEx;
using archive::IndividualInfo;

// Copies at most capacity - 1 bytes and always writes a terminator, so a long name is cut to fit
// the fixed field: with capacity 8, "archive.txt" becomes "archive" followed by a zero byte.
void CopyText(char* target, std::size_t capacity, const std::string& text) {
  const std::size_t n = std::min(text.size(), capacity - 1);
  std::memcpy(target, text.data(), n);
  target[n] = '\0';
}

// Builds the five-letter attribute field from the Win32 attribute bits. Position 0 marks a folder,
// then come archive (0x20), system (0x04), hidden (0x02) and read-only (0x01). A hidden read-only
// file gives "---hr".
std::string AttributeText(const Entry& entry) {
  std::string text = "-----";
  if (entry.is_dir) text[0] = 'd';
  if (entry.attributes & 0x20) text[1] = 'a';
  if (entry.attributes & 0x04) text[2] = 's';
  if (entry.attributes & 0x02) text[3] = 'h';
  if (entry.attributes & 0x01) text[4] = 'r';
  return text;
}

// Gives the ratio in thousandths of the unpacked size, so 250 packed bytes out of 1000 give 250.
// An empty entry gives 0 instead of dividing by zero. A result above 0xFFFF, when packed is far
// larger than size, is clamped to fit the 16-bit field.
uint16_t Ratio(const Entry& entry) {
  if (entry.size == 0) return 0;
  return static_cast<uint16_t>(std::min<uint64_t>(entry.packed * 1000 / entry.size, 0xFFFF));
}

// Reports to the owner window: the callback given to SetOwnerWindowEx, or the registered message.
class OwnerProgress final : public Progress {
 public:
  // out converts a UTF-8 name to the caller's encoding. Command passes ToCaller, so reported names
  // follow the Unicode mode that is in effect during the call.
  OwnerProgress(HWND owner, archive::ArchiverCallback callback, std::function<std::string(const std::string&)> out)
      : owner_(owner), callback_(callback), out_(std::move(out)) {}

  // Does nothing when no window and no callback watch. Sizes above 32 bits are clamped to
  // 0xFFFFFFFF because the record fields are 32-bit.
  bool Report(State state, const Entry& entry, std::string_view destination, uint64_t done) override {
    if (!Watched()) return true;
    ExtractingInfoEx info{};
    info.file_size = static_cast<uint32_t>(std::min<uint64_t>(entry.size, 0xFFFFFFFFu));
    info.write_size = static_cast<uint32_t>(std::min<uint64_t>(done, 0xFFFFFFFFu));
    CopyText(info.source_file_name, sizeof info.source_file_name, out_(entry.name));
    CopyText(info.dest_file_name, sizeof info.dest_file_name, out_(std::string(destination)));
    info.compressed_size = static_cast<uint32_t>(std::min<uint64_t>(entry.packed, 0xFFFFFFFFu));
    info.crc = entry.crc;
    info.os_type = entry.os_type;
    info.ratio = Ratio(entry);
    info.date = static_cast<uint16_t>(entry.dos_time >> 16);
    info.time = static_cast<uint16_t>(entry.dos_time);
    CopyText(info.attribute, sizeof info.attribute, AttributeText(entry));
    CopyText(info.mode, sizeof info.mode, entry.method);
    // Registered on the first report and reused by every later one.
    static const UINT message = RegisterWindowMessageA(archive::kArchiverProgressMessage);
    // The engine's begin and end states map to their own codes; every other state is reported as
    // in-process.
    const unsigned code = state == kBegin ? archive::kExtractBegin
                          : state == kEnd ? archive::kExtractEnd
                                          : archive::kExtractInProcess;
    // The callback set by SetOwnerWindowEx takes precedence over the window message. A nonzero
    // callback result and a zero message reply both give true, and so does an owner that is no
    // longer a live window.
    if (callback_) return callback_(owner_, message, code, &info) != 0;
    if (IsWindow(owner_)) return SendMessageW(owner_, message, code, reinterpret_cast<LPARAM>(&info)) == 0;
    return true;
  }
  bool Watched() const override { return owner_ || callback_; }

 private:
  HWND owner_;
  archive::ArchiverCallback callback_;
  std::function<std::string(const std::string&)> out_;
};

// An entry read into the caller's buffer (ExtractMem).
class BufferSink final : public DataSink {
 public:
  // size_ is the caller's buffer size, or 0 when the buffer is null, so nothing is ever copied
  // into a null buffer.
  BufferSink(LPBYTE buffer, DWORD size) : buffer_(buffer), size_(size) {}
  // Keeps only what fits. With 10 bytes of room, a 4-byte write followed by a 10-byte write stores
  // 4 and then 6 bytes, leaving used_ at 10, and later writes copy nothing.
  bool Write(const void* data, std::size_t size) override {
    const std::size_t room = size_ - used_;
    const std::size_t n = std::min(room, size);
    if (n) std::memcpy(buffer_ + used_, data, n);
    used_ += n;
    return true;  // the rest is decoded (for the CRC check) but not kept
  }
  // The number of bytes stored, never more than the buffer size.
  DWORD used() const { return static_cast<DWORD>(used_); }

 private:
  LPBYTE buffer_;
  std::size_t size_;
  std::size_t used_ = 0;
};

}  // namespace

// One listing per open handle. The entries are read once in OpenArchive, and the handle given to
// the caller is this object's address.
struct DllShim::OpenState {
  std::vector<Entry> entries;
  std::string wildcard;
  // next is the index of the next entry FindFrom will test. current points into entries at the
  // last match and is null before the first find or after the end.
  std::size_t next = 0;
  const Entry* current = nullptr;
};

DllShim::DllShim(std::unique_ptr<Engine> engine) : engine_(std::move(engine)) {}
DllShim::~DllShim() = default;

// Without Unicode mode the text is in the ANSI code page and goes through UTF-16 into UTF-8. The
// length query counts the terminator, so the wide string gets n - 1 characters. A failed or empty
// conversion yields an empty string.
std::string DllShim::FromCaller(LPCSTR text) const {
  if (!text) return {};
  if (utf8_) return text;
  const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  std::wstring wide(n > 0 ? n - 1 : 0, L'\0');
  if (n > 1) MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
  return karvo::win::Utf8(wide);
}

// The length is passed explicitly, so n leaves out the terminator and the result needs no
// trimming.
std::string DllShim::ToCaller(const std::string& utf8) const {
  if (utf8_) return utf8;
  const std::wstring wide = karvo::win::Wide(utf8);
  const int n =
      WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n : 0, '\0');
  if (n > 0)
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// Rejects a second command while one is running. A window set by SetOwnerWindowEx overrides the
// one passed here. The engine's text output is converted and then cut to output_size - 1 bytes.
int DllShim::Command(HWND owner, LPCSTR command_line, LPSTR output, DWORD output_size) {
  if (!command_line) return kErrorCommandName;
  if (running_) return kErrorAlreadyRunning;
  running_ = true;
  OwnerProgress progress(owner_ ? owner_ : owner, callback_, [this](const std::string& s) { return ToCaller(s); });
  std::string text;
  // The second converter turns byte strings from the engine into UTF-8 the same way the command
  // line is converted.
  const int result = RunCommandText(
      *engine_, SystemFs(), FromCaller(command_line),
      [this](std::string_view bytes) { return FromCaller(std::string(bytes).c_str()); }, &progress, text);
  // Cleared before the output is copied, whatever the result.
  running_ = false;
  if (output && output_size > 0) CopyText(output, output_size, ToCaller(text));
  return result;
}

// The reader is dropped once its listing is stored in OpenState. A failed open or listing returns
// a null handle and keeps nothing.
HANDLE DllShim::OpenArchive(HWND, LPCSTR archive, DWORD) {
  std::unique_ptr<ArchiveReader> reader;
  if (engine_->Open(SystemFs(), FromCaller(archive), reader) != kOk) return nullptr;
  auto state = std::make_unique<OpenState>();
  if (reader->List(state->entries) != kOk) return nullptr;
  open_.push_back(std::move(state));
  return open_.back().get();
}

// Searches the open listings in turn, so a handle that was never returned, or has been closed, is
// rejected instead of used.
DllShim::OpenState* DllShim::Valid(HANDLE archive) {
  for (const auto& state : open_)
    if (state.get() == archive) return state.get();
  return nullptr;
}

// Erasing destroys the OpenState, so its handle and its current entry pointer stop being valid at
// once.
int DllShim::CloseArchive(HANDLE archive) {
  const auto at = std::find_if(open_.begin(), open_.end(), [archive](const auto& s) { return s.get() == archive; });
  if (at == open_.end()) return kErrorHarcIsNotOpened;
  open_.erase(at);
  return 0;
}

// Zeroes the DLL-sized record first, so any field not set here reads as zero. Folder names get a
// trailing slash: folder "docs" is listed as "docs/".
void DllShim::Fill(const Entry& entry, IndividualInfo* info) const {
  if (!info) return;
  std::memset(info, 0, archive::kIndividualInfoDllSize);
  info->original_size = static_cast<uint32_t>(std::min<uint64_t>(entry.size, 0xFFFFFFFFu));
  info->compressed_size = static_cast<uint32_t>(std::min<uint64_t>(entry.packed, 0xFFFFFFFFu));
  info->crc = entry.crc;
  info->os_type = entry.os_type;
  info->ratio = Ratio(entry);
  info->date = static_cast<uint16_t>(entry.dos_time >> 16);
  info->time = static_cast<uint16_t>(entry.dos_time);
  CopyText(info->file_name, sizeof info->file_name, ToCaller(entry.name + (entry.is_dir ? "/" : "")));
  CopyText(info->attribute, sizeof info->attribute, AttributeText(entry));
  CopyText(info->mode, sizeof info->mode, entry.method);
}

// Scans from next and moves past each entry it tests, so the following FindNext resumes after the
// last match. An empty wildcard matches every entry. Returns 0 with info filled, or -1 at the end
// with current cleared.
int DllShim::FindFrom(OpenState& state, IndividualInfo* info) {
  while (state.next < state.entries.size()) {
    const Entry& entry = state.entries[state.next++];
    if (!state.wildcard.empty() && !EntrySelected({state.wildcard}, entry.name)) continue;
    state.current = &entry;
    Fill(entry, info);
    return 0;
  }
  state.current = nullptr;
  return -1;
}

// Restarts the scan at the first entry. A null wildcard becomes an empty one, which lists
// everything.
int DllShim::FindFirst(HANDLE archive, LPCSTR wildcard, IndividualInfo* info) {
  OpenState* state = Valid(archive);
  if (!state) return kErrorHarcIsNotOpened;
  state->wildcard = FromCaller(wildcard);
  state->next = 0;
  return FindFrom(*state, info);
}

int DllShim::FindNext(HANDLE archive, IndividualInfo* info) {
  OpenState* state = Valid(archive);
  if (!state) return kErrorHarcIsNotOpened;
  return FindFrom(*state, info);
}

BOOL DllShim::CheckArchive(LPCSTR archive, int mode) {
  // A null name gives FALSE without asking the engine.
  return archive && engine_->Check(SystemFs(), FromCaller(archive), mode) ? TRUE : FALSE;
}

int DllShim::GetArchiveType(LPCSTR archive) {
  // A null name gives -1 without asking the engine.
  return archive ? engine_->ArchiveType(SystemFs(), FromCaller(archive)) : -1;
}

int DllShim::ExtractMem(HWND, LPCSTR command_line, LPBYTE buffer, DWORD buffer_size, archive::ArchiverTime* time,
                        LPWORD attribute, LPDWORD written) {
  if (!command_line) return kErrorCommandName;
  CommandLine command;
  // Parsed with the engine's rules. The callback returns no value for any name it is given.
  const int parsed = ParseCommandLine(
      FromCaller(command_line), engine_->Rules(), [](const std::string&) { return std::nullopt; }, command);
  if (parsed != kOk) return parsed;
  std::unique_ptr<ArchiveReader> reader;
  if (const int error = engine_->Open(SystemFs(), command.archive, reader); error != kOk) return error;
  // The entry is the first file name (or the destination word when only one name follows the archive).
  std::string wanted = command.files.empty() ? command.folder : command.files.front();
  // Remains "not found" unless some entry matches.
  int result = kErrorNotFindFile;
  BufferSink sink(buffer, buffer ? buffer_size : 0);
  // Stops at the first matching entry that has data and skips entries without data. time and
  // attribute are written only for that entry.
  const int walked = reader->Walk([&](const Entry& entry, EntryData* data) {
    if (!data || !EntrySelected({wanted}, entry.name)) return static_cast<int>(kOk);
    result = data->ReadAll(sink);
    if (time) *time = static_cast<archive::ArchiverTime>(entry.mtime);
    if (attribute) *attribute = static_cast<WORD>(entry.attributes);
    return kWalkStop;
  });
  // written is set even when no entry matched (0) or reading failed, and counts only the bytes
  // stored.
  if (written) *written = sink.used();
  // An error from the walk itself takes precedence over the entry's result. The stop code only
  // means that a match was read.
  if (walked != kOk && walked != kWalkStop) return walked;
  return result;
}

// Only one owner at a time: a second call fails until KillOwnerWindowEx is given the same window.
BOOL DllShim::SetOwnerWindowEx(HWND window, archive::ArchiverCallback callback) {
  if (owner_) return FALSE;
  owner_ = window;
  callback_ = callback;
  return TRUE;
}

// A call with a different window leaves the owner and the callback in place.
BOOL DllShim::KillOwnerWindowEx(HWND window) {
  if (owner_ != window) return FALSE;
  owner_ = nullptr;
  callback_ = nullptr;
  return TRUE;
}

// Reports on the entry of the last successful find. Returns FALSE before any find, after the end,
// or for a handle that is not open. The 64-bit value is split into the two FILETIME halves.
BOOL DllShim::GetWriteTimeEx(HANDLE archive, FILETIME* time) {
  OpenState* state = Valid(archive);
  if (!state || !state->current || !time) return FALSE;
  const uint64_t value = FileTimeFromUnix(state->current->mtime);
  time->dwLowDateTime = static_cast<DWORD>(value);
  time->dwHighDateTime = static_cast<DWORD>(value >> 32);
  return TRUE;
}

// These times are never available, so both calls always return FALSE.
BOOL DllShim::GetCreateTimeEx(HANDLE, FILETIME*) { return FALSE; }
BOOL DllShim::GetAccessTimeEx(HANDLE, FILETIME*) { return FALSE; }

// Same preconditions as GetWriteTimeEx. The size is the full 64-bit value, not clamped the way the
// listing record is.
BOOL DllShim::GetOriginalSizeEx(HANDLE archive, ULONGLONG* size) {
  OpenState* state = Valid(archive);
  if (!state || !state->current || !size) return FALSE;
  *size = state->current->size;
  return TRUE;
}

BOOL DllShim::GetCompressedSizeEx(HANDLE archive, ULONGLONG* size) {
  OpenState* state = Valid(archive);
  if (!state || !state->current || !size) return FALSE;
  *size = state->current->packed;
  return TRUE;
}

// Applies to every later conversion in both directions, including records filled from listings
// that are already open.
BOOL DllShim::SetUnicodeMode(BOOL on) {
  utf8_ = on != FALSE;
  return TRUE;
}

}  // namespace karvo::arc::dll
