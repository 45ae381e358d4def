/*
 * Handles one archive through a format object chosen from the file name or its content:
 * SetFileName picks the type, SettleType resolves an automatic type on first use, and each
 * operation goes through Operate. Operate builds an ArchiverRequest, attaches the progress window
 * around the format call and copies the format's command text afterwards, even on an exception.
 * The handle from OpenArchive is shared by FindFirst and FindNext, and it is closed before another
 * open, before a format change and on destruction. Packing may expand the names itself by walking
 * folders through FolderService. It filters them by attributes, time of day and exclusion patterns
 * and reports each name to OnProgress, which can abort.
 */
#include "karvo/archive/archive_file.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "karvo/archive/archive_errors.h"
#include "platform/directory.h"
#include "platform/text/paths.h"
#include "platform/text/wildcard.h"

namespace karvo::archive {

namespace {

bool IsAbsolute(const std::string& path) {
  // Drive-letter paths (including drive-relative "C:x") and rooted paths count as absolute;
  // anything else is joined to the base folder.
  return (path.size() >= 2 && path[1] == ':') || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

// "hhmmss" as seconds of the day; `fallback` when the text is not six digits.
int SecondsOfDay(const std::string& text, int fallback) {
  // For example "093015" gives 9*3600 + 30*60 + 15 = 34215; "9:30" or "" gives `fallback`.
  if (text.size() != 6 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return fallback;
  const int hours = std::stoi(text.substr(0, 2)), minutes = std::stoi(text.substr(2, 2)),
            seconds = std::stoi(text.substr(4, 2));
  return hours * 3600 + minutes * 60 + seconds;
}

int SecondsOfDay(int32_t dos_time) {
  // The mask drops the date half. Hours are in bits 11–15, minutes in bits 5–10 and seconds/2 in
  // bits 0–4. For example 0x4BCF gives 9 h, 30 min and 15*2 s, which is 34230.
  const auto time = static_cast<uint32_t>(dos_time) & 0xFFFF;
  return static_cast<int>(((time >> 11) & 31) * 3600 + ((time >> 5) & 63) * 60 + (time & 31) * 2);
}

// The files the facade packs: which attributes, which times, which names are left out.
struct PackFilterRules {
  bool hidden_too;
  bool recurse_folders;
  // Inclusive bounds; an unusable start text gives 0 and an unusable end text gives 86399, so the
  // whole day is taken.
  int from, to;  // seconds of the day
  // A reference into the options, so the rules must not outlive them.
  const std::vector<std::string>& excluded;

  bool Takes(const FolderItem& item, const std::string& relative) const {
    if ((item.attributes & (kAttrHidden | kAttrSystem)) && !hidden_too) return false;
    const int time = SecondsOfDay(item.dos_time);
    if (time < from || time > to) return false;
    for (const std::string& pattern : excluded) {
      // A pattern excludes a file either by its bare name or by its path relative to the base
      // folder.
      if (WildcardMatch(pattern, item.name) || WildcardMatch(pattern, relative)) return false;
    }
    return true;
  }
};

}  // namespace

TArchiveFile::TArchiveFile(ArchiverServices& services, FolderService& folders, ProgressWindowMaker make_window)
    : services_(services), folders_(folders), make_window_(std::move(make_window)) {}

TArchiveFile::~TArchiveFile() {
  // Any exception from closing is swallowed so destruction never throws.
  try {
    CloseArchive();
  } catch (...) {
  }
}

void TArchiveFile::SetFileName(const std::string& path) {
  // The type is set first, so if SetArchiverType throws, the old name is kept.
  SetArchiverType(DetectTypeByName(path, services_));
  file_name_ = path;
}

void TArchiveFile::SetArchiverType(TArchiverType type) {
  switch (type) {
    case TArchiverType::atNone: return;
    // The current format object is kept; SettleType replaces it at the first operation that
    // settles the type.
    case TArchiverType::atAutoDetect: type_ = type; return;
    case TArchiverType::atGCA:
    case TArchiverType::atBel: throw EArchiver("書庫の形式を特定できませんでした。");
    default: break;
  }
  std::unique_ptr<TArchiver> format = CreateArchiver(type, services_);
  if (!format) throw EArchiver("書庫の形式を特定できませんでした。");
  // The open handle is closed with the old format before format_ is replaced, because CloseArchive
  // goes through format_.
  CloseArchive();
  format_ = std::move(format);
  type_ = type;
}

void TArchiveFile::SetOutputSize(uint32_t size) {
  output_size_ = size;
  // A new size discards any earlier output.
  output_.clear();
}

void TArchiveFile::SettleType() {
  // Only an automatic type with a name is settled; once a concrete type is set, this does nothing.
  if (type_ == TArchiverType::atAutoDetect && !file_name_.empty())
    SetArchiverType(DetectTypeByContent(file_name_, services_));
}

TArchiver& TArchiveFile::Format() {
  if (!format_) throw EArchiver("書庫の形式を判別できません。");
  return *format_;
}

bool TArchiveFile::OpenArchive(WindowHandle owner, uint32_t mode) {
  SettleType();
  TArchiver& format = Format();
  CloseArchive();
  // A null handle from the format means the open failed, and handle_ stays null.
  handle_ = format.OpenArchive(owner, file_name_, mode);
  return handle_ != nullptr;
}

int TArchiveFile::FindFirst(const std::string& wildcard, IndividualInfo* info) {
  // These pass the handle from the last successful OpenArchive, or null when there is none.
  return Format().FindFirst(handle_, wildcard, info);
}

int TArchiveFile::FindNext(IndividualInfo* info) { return Format().FindNext(handle_, info); }

void TArchiveFile::CloseArchive() {
  if (!handle_) return;
  ArchiveHandle handle = handle_;
  // handle_ is cleared before the format call, so a throwing close leaves nothing for a later
  // CloseArchive or the destructor to close again.
  handle_ = nullptr;
  if (format_) format_->CloseArchive(handle);
}

int TArchiveFile::ExtractFiles(WindowHandle owner, const TArchiverOptions* options,
                               const std::vector<std::string>& names, const std::string& folder) {
  // Options is used when no options are given.
  const TArchiverOptions& in_force = options ? *options : Options;
  return Operate(owner, in_force, TResFileUse::ruOnUnpack, names, folder, &TArchiver::Extract);
}

int TArchiveFile::PackFiles(WindowHandle owner, const TArchiverOptions* options, const std::vector<std::string>& names,
                            const std::string& base_folder) {
  SettleType();
  // Called only for its check: without a format object this throws before any names are expanded.
  Format();
  TArchiverOptions copy = options ? *options : Options;
  // With pfArchiver the names go unchanged and the DLL does its own recursion and filtering.
  if (copy.PackFilter == TPackFilter::pfArchiver)
    return Operate(owner, copy, TResFileUse::ruOnPack, names, base_folder, &TArchiver::Pack);
  std::vector<std::string> expanded;
  if (!ExpandPackNames(copy, names, base_folder, expanded)) return kArchiveAborted;
  // When nothing matched, the result is 0 and the DLL is not called.
  if (expanded.empty()) return 0;
  // The names are final now: the DLL must not recurse or filter them again.
  copy.r = -1;
  copy.jo.clear();
  copy.job.clear();
  copy.p = 1;
  copy.jx.clear();
  return Operate(owner, copy, TResFileUse::ruOnPack, std::move(expanded), base_folder, &TArchiver::Pack);
}

int TArchiveFile::DeleteFiles(WindowHandle owner, const TArchiverOptions* options,
                              const std::vector<std::string>& names, const std::string& base_folder) {
  SettleType();
  const TArchiverOptions& in_force = options ? *options : Options;
  return Operate(owner, in_force, TResFileUse::ruOnRemoveItem, names, base_folder, &TArchiver::Remove);
}

int TArchiveFile::UpdateFiles(WindowHandle owner, const TArchiverOptions* options,
                              const std::vector<std::string>& names, const std::string& base_folder) {
  SettleType();
  const TArchiverOptions& in_force = options ? *options : Options;
  return Operate(owner, in_force, TResFileUse::ruOnUpdate, names, base_folder, &TArchiver::Update);
}

int TArchiveFile::MakeSfx(WindowHandle owner, const TArchiverOptions* options, const std::string& output_folder) {
  const TArchiverOptions& in_force = options ? *options : Options;
  TArchiverOptions no_response = in_force;
  // The SFX call is made with no response file name, and no names are passed.
  no_response.ResFileName.clear();
  return Operate(owner, no_response, TResFileUse::ruOnPack, {}, output_folder, &TArchiver::MakeSfx);
}

int TArchiveFile::Operate(WindowHandle owner, const TArchiverOptions& options, TResFileUse use,
                          std::vector<std::string> names, const std::string& folder,
                          int (TArchiver::*operation)(const ArchiverRequest&)) {
  TArchiver& format = Format();
  ArchiverRequest request;
  request.owner = owner;
  request.archive = file_name_;
  request.files = std::move(names);
  request.folder = folder;
  request.options = &options;
  // Whether a response file is used depends on the kind of operation.
  request.response_file = options.UsesResponseFile(use);
  // With size 0, the request gets no output buffer or size.
  if (output_size_ > 0) {
    request.output = &output_;
    request.output_size = output_size_;
  }
  AttachProgress();
  int result = 0;
  try {
    // Calls the chosen member through the pointer, for example &TArchiver::Extract.
    result = (format.*operation)(request);
  } catch (...) {
    // The command text is copied and the progress window detached before rethrowing, so
    // CommandText shows the call that failed.
    command_text_ = format.CommandText();
    DetachProgress();
    throw;
  }
  command_text_ = format.CommandText();
  DetachProgress();
  return result;
}

void TArchiveFile::AttachProgress() {
  if (!OnProgress || !format_) return;
  try {
    // The window is made at most once per object and kept for later operations; its handler sends
    // the DLL's messages to Report.
    if (!window_ && make_window_)
      window_ = make_window_([this](unsigned state, const ExtractingInfoEx* info) { return Report(state, info); });
    if (window_) format_->SetOwnerWindow(window_->Handle());
  } catch (...) {
    // Progress is a courtesy: the operation runs without it.
  }
}

void TArchiveFile::DetachProgress() {
  // The owner window is killed only when the format has one.
  if (!format_ || !format_->HasOwner()) return;
  try {
    format_->KillOwnerWindow();
  } catch (...) {
  }
}

bool TArchiveFile::Report(unsigned state, const ExtractingInfoEx* info) {
  // Without OnProgress the answer is false, so the operation never aborts.
  bool abort = false;
  if (OnProgress) OnProgress(*this, state, info, abort);
  return abort;
}

bool TArchiveFile::ExpandPackNames(const TArchiverOptions& options, const std::vector<std::string>& names,
                                   const std::string& base_folder, std::vector<std::string>& expanded) {
  // a > 0 takes hidden and system files, and r > 1 recurses into folders; missing or malformed
  // jo/job give the whole day, 0 to 86399.
  const PackFilterRules rules{options.a > 0, options.r > 1, SecondsOfDay(options.jo, 0),
                              SecondsOfDay(options.job, 86399), options.jx};
  // A set both sorts and removes duplicates, for example "a.txt" named directly and again through
  // "*.txt".
  std::set<std::string> found;
  ExtractingInfoEx info{};
  auto take = [&](const std::string& relative) {
    found.insert(relative);
    if (!OnProgress) return true;
    std::memset(&info, 0, sizeof info);
    // `info` is cleared for each name; copying at most size-1 bytes into zeroed memory keeps the
    // name terminated, and longer names are cut.
    std::strncpy(info.source_file_name, relative.c_str(), sizeof info.source_file_name - 1);
    // Report returns true for abort, so take returns false to stop.
    return !Report(kPackListing, &info);
  };
  // Every file below `relative` (a folder), recursively.
  std::function<bool(const std::string&)> walk = [&](const std::string& relative) {
    const std::string full = IsAbsolute(relative) ? relative : JoinPath(base_folder, relative);
    std::unique_ptr<FolderEnumeration> items = folders_.Enumerate(full);
    // A folder that cannot be listed is skipped, not treated as an error.
    if (!items) return true;
    FolderItem item;
    // Subfolders are walked after all files of this folder, so a folder's own files are reported
    // before deeper ones.
    std::vector<std::string> subfolders;
    while (items->Next(item)) {
      if (item.name == "." || item.name == "..") continue;
      const std::string child = JoinPath(relative, item.name);
      if (item.attributes & kAttrFolder) {
        // Hidden or system subfolders are entered only with hidden_too; folders themselves never
        // become names.
        if (!(item.attributes & (kAttrHidden | kAttrSystem)) || rules.hidden_too) subfolders.push_back(child);
      } else if (rules.Takes(item, child) && !take(child)) {
        return false;
      }
    }
    for (const std::string& folder : subfolders) {
      if (!walk(folder)) return false;
    }
    return true;
  };
  for (const std::string& name : names) {
    const std::string full = IsAbsolute(name) ? name : JoinPath(base_folder, name);
    // For example "src", when it is a folder and recursion is on, is walked whole; otherwise
    // "src\*.c" splits into folder "src" and pattern "*.c".
    if (rules.recurse_folders && folders_.IsFolder(full)) {
      if (!walk(name)) return false;
      continue;
    }
    // A folder part and a wildcard part.
    const std::size_t slash = name.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash);
    const std::string pattern = slash == std::string::npos ? name : name.substr(slash + 1);
    const std::string full_folder =
        folder.empty() ? base_folder : (IsAbsolute(folder) ? folder : JoinPath(base_folder, folder));
    std::unique_ptr<FolderEnumeration> items = folders_.Enumerate(full_folder);
    if (!items) continue;
    FolderItem item;
    while (items->Next(item)) {
      // Folders are never taken here, even when their name matches the pattern.
      if ((item.attributes & kAttrFolder) || !WildcardMatch(pattern, item.name)) continue;
      // Names keep the folder part as written: "src\a.c" for folder "src", and a bare "a.c" when
      // there was no folder part; an absolute folder gives absolute names.
      const std::string relative = folder.empty() ? item.name : JoinPath(folder, item.name);
      if (rules.Takes(item, relative) && !take(relative)) return false;
    }
  }
  expanded.assign(found.begin(), found.end());
  return true;
}

}  // namespace karvo::archive
