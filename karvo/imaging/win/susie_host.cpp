// The image plug-in host (see susie_host.h).
#include "karvo/imaging/win/susie_host.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "karvo/imaging/imaging_texts.h"
#include "karvo/imaging/win/guarded_call.h"
#include "platform/text/ascii_case.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

// Live TSPIs objects in the process; the constructor throws while this is above zero.
int g_live_hosts = 0;

// The length passed to GetPluginInfo; ReadInfo's buffer has one byte more, so a plug-in that fills
// the whole length still leaves a terminator.
constexpr int kInfoBuffer = 255;
constexpr int kMaxPatternPairs = 256;

// Converts plug-in text from the ANSI code page to UTF-8 by way of UTF-16; the first call only
// measures, and a failed measure gives length 0 and so an empty result.
std::string AnsiToUtf8(const char* text, size_t length) {
  if (length == 0) return {};
  const int wide_length = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0);
  std::wstring wide(static_cast<size_t>(std::max(wide_length, 0)), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), wide.data(), wide_length);
  return win::Utf8(wide);
}

std::string WithFileName(std::string_view format, const std::string& name) {
  std::string text(format);
  text.replace(text.find("%s"), 2, name);
  return text;
}

// What one information call of a plug-in answers, read on the guarded thread.
struct InfoJob {
  susie::GetPluginInfoFn get_info = nullptr;
  std::vector<std::string> texts;  // 0 version, 1 name, then pattern and description pairs
};

// Runs on the guarded thread. Numbers 0 and 1 give version and name, which stay empty when the
// plug-in returns no text, so `texts` always holds at least these two. It always returns 0, so a
// crash or hang shows only in the guard's outcome.
int ReadInfo(InfoJob& job) {
  auto read = [&](int number, std::string& out) {
    char buffer[kInfoBuffer + 1] = {};
    const int length = job.get_info(number, buffer, kInfoBuffer);
    if (length <= 0) return false;
    buffer[kInfoBuffer] = '\0';
    out.assign(buffer, strnlen(buffer, kInfoBuffer));
    return true;
  };
  std::string version;
  std::string name;
  read(0, version);
  read(1, name);
  job.texts = {version, name};
  for (int pair = 0; pair < kMaxPatternPairs; ++pair) {
    std::string pattern;
    std::string description;
    // Reading stops at the first missing text, so a half pair is dropped: answers for 2, 3 and 4
    // but not 5 keep only the pair from 2 and 3.
    if (!read(2 + 2 * pair, pattern) || !read(3 + 2 * pair, description)) break;
    job.texts.push_back(pattern);
    job.texts.push_back(description);
  }
  return 0;
}

// One try of one plug-in at one header offset, owned by the guarded thread and the caller together.
struct PictureJob {
  susie::IsSupportedFn is_supported = nullptr;
  susie::GetPictureInfoFn get_picture_info = nullptr;
  susie::GetPictureFn get_picture = nullptr;
  std::string ansi_path;
  std::vector<uint8_t> header;
  size_t offset = 0;
  bool supported = false;
  bool too_large = false;
  susie::PictureInfo info{};
  HLOCAL bitmap_info = nullptr;
  HLOCAL bits = nullptr;
  std::atomic<int> percent{1};
  std::atomic<bool> abort{false};
};

// The progress callback given to GetPicture, with the job as user data. It maps num/denom onto 2
// to 99, so 0 of 100 gives 2 and 100 of 100 gives 97 + 2 = 99. A non-positive denominator keeps
// the last percentage.
int WINAPI ProgressThunk(int num, int denom, LONG_PTR data) {
  auto* job = reinterpret_cast<PictureJob*>(data);
  if (!job) return 0;
  if (denom > 0) job->percent = std::clamp(MulDiv(num, 97, denom) + 2, 2, 99);
  // A nonzero answer asks the plug-in to stop; it becomes nonzero once the host has given up on
  // this try.
  return job->abort ? 1 : 0;
}

int TryPicture(PictureJob& job) {
  // Returns 0 with `supported` still false when IsSupported rejects the header at `offset`; the
  // caller tells this from a successful decode by `supported`, not by the result.
  if (!job.is_supported(job.ansi_path.c_str(), job.header.data() + job.offset)) return 0;
  job.supported = true;
  const LONG_PTR offset = static_cast<LONG_PTR>(job.offset);
  // A failed GetPictureInfo or a width of 0 skips the size check; magnitudes are checked, so a
  // height of -600 counts as 600. GetPicture is then never called.
  if (job.get_picture_info(job.ansi_path.c_str(), offset, susie::kSourceFile, &job.info) == susie::kOk &&
      job.info.width != 0 &&
      !PictureSizeAllowed(std::abs(int64_t{job.info.width}), std::abs(int64_t{job.info.height}))) {
    // The plug-in would allocate it: ask for no picture at all.
    job.too_large = true;
    return susie::kNoMemory;
  }
  // The job's address is the user data that ProgressThunk reads back; the shared_ptr held by the
  // guarded lambda keeps it alive.
  return job.get_picture(job.ansi_path.c_str(), offset, susie::kSourceFile, &job.bitmap_info, &job.bits, ProgressThunk,
                         reinterpret_cast<LONG_PTR>(&job));
}

// Up to kProbeSize bytes of the file's start; a file that cannot be opened or read gives an empty
// vector, a shorter file a shorter one.
std::vector<uint8_t> ReadFileStart(const std::string& path) {
  std::vector<uint8_t> bytes(kProbeSize);
  win::UniqueFile file(CreateFileW(win::WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD read = 0;
  if (!file || !ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) read = 0;
  bytes.resize(read);
  return bytes;
}

// The handles one try left behind: each freed exactly once, unlocked first when locked.
void FreeLocal(HLOCAL& handle) {
  if (!handle) return;
  // LocalUnlock answers false on the last unlock or on an error, and either ends the loop.
  while (LocalFlags(handle) & LMEM_LOCKCOUNT) {
    if (!LocalUnlock(handle)) break;
  }
  LocalFree(handle);
  // Nulling makes a second call a no-op, which the decode loop relies on after TakeDib.
  handle = nullptr;
}

// Both handles are unlocked and freed whether or not the copy succeeds; a handle that cannot be
// locked makes it fail.
bool TakeDib(HLOCAL& info_handle, HLOCAL& bits_handle, DecodedPicture& out, std::string& error) {
  const void* info = LocalLock(info_handle);
  const void* bits = LocalLock(bits_handle);
  const bool ok = info && bits && CopyDib(info, LocalSize(info_handle), bits, LocalSize(bits_handle), out, error);
  if (info) LocalUnlock(info_handle);
  if (bits) LocalUnlock(bits_handle);
  FreeLocal(info_handle);
  FreeLocal(bits_handle);
  return ok;
}

}  // namespace

// --- TSPI ---

FARPROC TSPI::Entry(std::string_view entry_name) const {
  // Null both for an unknown name and for an entry GetProcAddress did not find, since LoadPlugin
  // stores every name of kPluginEntries.
  const auto found = entries_.find(entry_name);
  return found == entries_.end() ? nullptr : found->second;
}

std::string TSPI::FileName() const {
  const size_t slash = module_path.find_last_of("\\/");
  return slash == std::string::npos ? module_path : module_path.substr(slash + 1);
}

// --- TSPIs ---

TSPIs::TSPIs() {
  // Checked before counting, so a throwing constructor leaves the count unchanged; no destructor
  // runs for it.
  if (g_live_hosts > 0) throw std::logic_error(std::string(imaging_texts::kDuplicateHost));
  ++g_live_hosts;
  // The registry starts with the system's formats; plug-in extensions are added after them.
  formats_ = SystemPictureFormats();
}

TSPIs::~TSPIs() {
  UnloadAll();
  --g_live_hosts;
}

std::string_view TSPIs::PluginMask() { return sizeof(void*) == 8 ? "*.sph" : "*.spi"; }

void TSPIs::SearchPlugins(const std::string& folder) {
  if (folder.empty()) return;
  std::string dir = folder;
  if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
  const std::string_view mask = PluginMask();
  const std::string_view wanted_ext = mask.substr(1);  // ".sph"
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  win::UniqueFind find(FindFirstFileW(win::WidePath(dir + std::string(mask)).c_str(), &found));
  if (!find) return;
  do {
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN)) continue;
    std::string name = win::Utf8(found.cFileName);
    // Only the exact extension: a short-name match of a longer one does not count.
    if (name.size() < wanted_ext.size() ||
        !EqualsIgnoringAsciiCase(std::string_view(name).substr(name.size() - wanted_ext.size()), wanted_ext))
      continue;
    names.push_back(std::move(name));
  } while (FindNextFileW(find.get(), &found));
  // The order of the listing, the same on every file system.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return AsciiLowered(a) < AsciiLowered(b); });
  // Loading in sorted order makes the order of plugins_, and with it the registration order of
  // their formats, independent of the file system.
  for (const std::string& name : names) {
    const std::string path = dir + name;
    // A path already loaded is skipped, so a repeated search loads only new files.
    if (IndexOfFile(path) >= 0) continue;
    LoadPlugin(path);
  }
}

bool TSPIs::LoadPlugin(const std::string& path) {
  // LOAD_WITH_ALTERED_SEARCH_PATH makes the loader look for the plug-in's own dependencies in its
  // folder.
  HMODULE module = LoadLibraryExW(win::WidePath(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) return false;
  auto plugin = std::make_unique<TSPI>();
  // Owned from here on, so every early return below frees the module with the TSPI.
  plugin->module_.reset(module);
  wchar_t module_name[MAX_PATH * 4] = {};
  const DWORD length = GetModuleFileNameW(module, module_name, static_cast<DWORD>(std::size(module_name)));
  // A result equal to the buffer size means truncation; then, as on failure, the given path is
  // kept.
  plugin->module_path = length > 0 && length < std::size(module_name) ? win::Utf8(module_name) : path;
  // Dropping a "\\?\" prefix lets IndexOfFile compare it with plain folder paths.
  if (plugin->module_path.rfind("\\\\?\\", 0) == 0) plugin->module_path.erase(0, 4);
  for (std::string_view entry : kPluginEntries) {
    plugin->entries_[std::string(entry)] = GetProcAddress(module, std::string(entry).c_str());
  }
  // Shared with the guarded thread, which may outlive a timed-out call and still write to `texts`.
  auto job = std::make_shared<InfoJob>();
  job->get_info = plugin->EntryAs<susie::GetPluginInfoFn>("GetPluginInfo");
  if (!job->get_info) return false;
  const GuardResult result = RunGuarded([job] { return ReadInfo(*job); }, call_timeout_ms);
  if (result.outcome == GuardOutcome::kTimedOut) {
    plugin->module_.release();  // its thread may still run in it
    return false;
  }
  // A crash, or fewer than two texts, leaves the plug-in out and frees its module.
  if (result.outcome != GuardOutcome::kReturned || job->texts.size() < 2) return false;
  plugin->api_version = AnsiToUtf8(job->texts[0].data(), job->texts[0].size());
  plugin->name = AnsiToUtf8(job->texts[1].data(), job->texts[1].size());
  // Converted pair by pair, so patterns[i] and descriptions[i] always belong together.
  for (size_t i = 2; i + 1 < job->texts.size(); i += 2) {
    plugin->patterns.push_back(AnsiToUtf8(job->texts[i].data(), job->texts[i].size()));
    plugin->descriptions.push_back(AnsiToUtf8(job->texts[i + 1].data(), job->texts[i + 1].size()));
  }
  plugin->kind = PluginKindOf(plugin->api_version);
  // A plug-in lacking any entry its kind requires is dropped before its formats are registered.
  for (std::string_view entry : RequiredEntries(plugin->kind)) {
    if (!plugin->Entry(entry)) return false;
  }
  if (plugin->kind == PluginKind::kPictureInput) RegisterFormats(*plugin);
  plugins_.push_back(std::move(plugin));
  return true;
}

void TSPIs::RegisterFormats(const TSPI& plugin) {
  for (size_t i = 0; i < plugin.patterns.size(); ++i) {
    // An extension already known in any letter case keeps its spelling and place but takes this
    // plug-in's description, so the plug-in registered last wins.
    for (const std::string& extension : RegisteredExtensions(plugin.patterns[i])) {
      auto known = std::find_if(formats_.begin(), formats_.end(), [&](const PictureFormat& format) {
        return EqualsIgnoringAsciiCase(format.extension, extension);
      });
      if (known != formats_.end()) {
        known->description = plugin.descriptions[i];
      } else {
        formats_.push_back({extension, plugin.descriptions[i]});
      }
    }
  }
}

void TSPIs::UnloadAll() {
  for (auto& plugin : plugins_) {
    // Releasing a hung plug-in's module keeps it loaded when plugins_ is cleared, since a thread
    // may still run its code.
    if (plugin->hung) plugin->module_.release();
  }
  plugins_.clear();
}

int TSPIs::IndexOfFile(std::string_view path) const {
  for (size_t i = 0; i < plugins_.size(); ++i) {
    if (EqualsIgnoringAsciiCase(plugins_[i]->module_path, path)) return static_cast<int>(i);
  }
  return -1;
}

std::vector<std::string> TSPIs::PictureExtensions() const {
  std::vector<std::string> out;
  out.reserve(formats_.size());
  for (const PictureFormat& format : formats_) out.push_back(format.extension);
  return out;
}

bool TSPIs::IsPictureExtension(std::string_view ext) const {
  if (ext.empty()) return false;
  return std::any_of(formats_.begin(), formats_.end(),
                     [&](const PictureFormat& format) { return EqualsIgnoringAsciiCase(format.extension, ext); });
}

DecodeResult TSPIs::Decode(const std::string& path, const PictureProgress& progress) {
  DecodeResult result;
  std::string system_error;
  const bool bmp = EqualsIgnoringAsciiCase(FileExtension(path), "bmp");
  if (bmp) {
    // The second reader runs only when the first fails; the system reader's own error is kept
    // apart.
    result.ok = DecodeWithSystem(path, result.picture, system_error) || DecodeWithPlugins(path, result, progress);
  } else {
    result.ok = DecodeWithPlugins(path, result, progress) || DecodeWithSystem(path, result.picture, system_error);
  }
  if (result.ok) {
    result.error.clear();
  } else {
    // On failure the message is kCouldNotDecode, then the plug-in notes, then the system error
    // unless it is only the generic text: a hung plug-in and a too-large BMP give three lines
    // joined by CRLF.
    std::string notes = result.error;
    if (system_error != imaging_texts::kCouldNotDecode && !system_error.empty()) {
      notes += (notes.empty() ? "" : "\r\n") + system_error;
    }
    result.error = std::string(imaging_texts::kCouldNotDecode) + (notes.empty() ? "" : "\r\n" + notes);
    result.picture = {};
  }
  if (progress) progress(2, 100, "Loaded Graphic");
  return result;
}

bool TSPIs::DecodeWithPlugins(const std::string& path, DecodeResult& result, const PictureProgress& progress) {
  if (progress) {
    progress(0, 0, "Loading Graphic by Susie Plugin");
    progress(1, 1, "Seeking enabled Susie Plugins");
  }
  std::vector<size_t> inputs;
  std::vector<std::vector<std::string>> patterns;
  // `inputs` keeps each usable plug-in's index in plugins_, so a position in `patterns` and in
  // CandidateOrder maps back to its plug-in.
  for (size_t i = 0; i < plugins_.size(); ++i) {
    if (plugins_[i]->kind != PluginKind::kPictureInput || plugins_[i]->failed) continue;
    inputs.push_back(i);
    patterns.push_back(plugins_[i]->patterns);
  }
  // Returning here skips the end stage; Decode reports it anyway.
  if (inputs.empty()) return false;
  std::string ansi;
  std::string temporary;
  if (!AnsiPathForPlugin(path, ansi, temporary)) return false;
  const std::vector<uint8_t> header = ProbeHeader(ReadFileStart(path));
  std::vector<std::string> notes;
  bool decoded = false;
  for (size_t candidate : CandidateOrder(patterns, FileExtension(path))) {
    TSPI& plugin = *plugins_[inputs[candidate]];
    // Each plug-in is offered the header at every offset HeaderOffsets gives for the macbinary
    // setting, until one decodes.
    for (size_t offset : HeaderOffsets(macbinary)) {
      if (plugin.failed) break;
      if (progress) progress(1, 1, "Loading by [" + plugin.FileName() + "]");
      // A fresh job per try; a job left behind by a hung call stays valid through the guarded
      // thread's reference.
      auto job = std::make_shared<PictureJob>();
      job->is_supported = plugin.EntryAs<susie::IsSupportedFn>("IsSupported");
      job->get_picture_info = plugin.EntryAs<susie::GetPictureInfoFn>("GetPictureInfo");
      job->get_picture = plugin.EntryAs<susie::GetPictureFn>("GetPicture");
      job->ansi_path = ansi;
      job->header = header;
      job->offset = offset;
      int shown = -1;
      // The third argument reports the job's percentage only when it differs from the last one
      // reported.
      const GuardResult call = RunGuarded([job] { return TryPicture(*job); }, call_timeout_ms,
                                          [&] {
                                            const int percent = job->percent;
                                            if (progress && percent != shown) progress(1, percent, std::string());
                                            shown = percent;
                                          });
      if (call.outcome != GuardOutcome::kReturned) {
        // Whatever it left is not touched: a hung plug-in may still write to it.
        plugin.failed = true;
        plugin.hung = call.outcome == GuardOutcome::kTimedOut;
        // A plug-in still running stops at its next progress callback; this plug-in is skipped for
        // the remaining offsets and all later decodes.
        job->abort = true;
        notes.push_back(
            WithFileName(plugin.hung ? imaging_texts::kPluginHung : imaging_texts::kPluginCrashed, plugin.FileName()));
        break;
      }
      // The text information is freed on every returned try, whatever the result.
      FreeLocal(job->info.text_info);
      if (job->too_large) notes.push_back(TooLargeText(job->info.width, job->info.height));
      if (!job->supported) continue;
      if (call.value == susie::kOk && job->bitmap_info && job->bits) {
        std::string error;
        // On success TakeDib has freed both handles, and `decoded` ends both loops.
        if (TakeDib(job->bitmap_info, job->bits, result.picture, error)) {
          result.decoded_by = plugin.FileName();
          decoded = true;
          break;
        }
        // The generic text is dropped here because Decode adds it itself.
        if (error != imaging_texts::kCouldNotDecode) notes.push_back(error);
      }
      // Frees what an unsuccessful call left; after TakeDib the handles are null and this does
      // nothing.
      FreeLocal(job->bitmap_info);
      FreeLocal(job->bits);
    }
    if (decoded) break;
  }
  if (!temporary.empty()) DeleteFileW(win::WidePath(temporary).c_str());
  if (progress) progress(2, 100, "Loaded Graphic by Susie Plugin");
  if (!decoded) {
    // Notes are joined only on failure; on success they are dropped.
    for (const std::string& note : notes) result.error += (result.error.empty() ? "" : "\r\n") + note;
  }
  return decoded;
}

bool AnsiPathForPlugin(const std::string& path, std::string& ansi, std::string& temporary) {
  // Converts without best-fit substitution, so any character the code page lacks sets `lossy` and
  // fails; the length includes the terminator, so at most MAX_PATH bytes with it pass.
  auto to_ansi = [](const std::wstring& wide, std::string& out) {
    BOOL lossy = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, nullptr, 0, nullptr, &lossy);
    if (length <= 0 || lossy || length > MAX_PATH) return false;
    out.assign(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, out.data(), length, nullptr, &lossy);
    out.resize(static_cast<size_t>(length - 1));
    return !lossy;
  };
  temporary.clear();
  if (to_ansi(win::Wide(path), ansi)) return true;
  // A short copy in the temporary folder, named plainly, with the extension the plug-ins look at.
  wchar_t folder[MAX_PATH + 1] = {};
  if (GetTempPathW(MAX_PATH, folder) == 0) return false;
  std::string ext(FileExtension(path));
  // An extension with spaces, control or non-ASCII characters becomes "tmp", keeping the copy's
  // name plain.
  if (!std::all_of(ext.begin(), ext.end(), [](char c) { return c > ' ' && static_cast<unsigned char>(c) < 0x80; }))
    ext = "tmp";
  // The process id and a per-process counter give each copy its own name, e.g.
  // karvo_pic_1234_1.jpg then karvo_pic_1234_2.png; CopyFileW overwrites a leftover of the same
  // name.
  static std::atomic<unsigned> counter{0};
  const std::wstring copy = std::wstring(folder) + L"karvo_pic_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                            std::to_wstring(++counter) + L"." + win::Wide(ext);
  if (!CopyFileW(win::WidePath(path).c_str(), copy.c_str(), FALSE)) return false;
  temporary = win::Utf8(copy);
  // The temporary folder itself may not be expressible; the short 8.3 form of the copy's path is
  // tried next.
  if (to_ansi(copy, ansi)) return true;
  wchar_t short_name[MAX_PATH + 1] = {};
  const DWORD length = GetShortPathNameW(copy.c_str(), short_name, MAX_PATH);
  if (length > 0 && length <= MAX_PATH && to_ansi(short_name, ansi)) return true;
  // When neither form converts, the copy is removed and `temporary` cleared, leaving the caller
  // nothing to delete.
  DeleteFileW(copy.c_str());
  temporary.clear();
  return false;
}

}  // namespace karvo
