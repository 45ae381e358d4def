// Shared extraction and packing steps (see operations.h).
#include "archivers/operations.h"

#include <algorithm>
#include <deque>
#include <set>

#include "archivers/background_writer.h"
#include "archivers/safe_path.h"
#include "platform/text/ascii_case.h"

namespace karvo::arc {

bool LimitedSink::Write(const void* data, std::size_t size) {
  if (size > limit_ - written_ || written_ > limit_) {
    over_limit_ = true;
    return false;
  }
  if (!target_.Write(data, size)) return false;
  written_ += size;
  return true;
}

bool EntrySelected(const std::vector<std::string>& patterns, const std::string& name) {
  if (patterns.empty()) return true;
  for (const std::string& pattern : patterns) {
    if (WildcardMatch(pattern, name)) return true;
    // A folder named by the pattern selects what lies below it.
    for (std::size_t i = 0; i < name.size(); ++i) {
      if ((name[i] == '/' || name[i] == '\\') && WildcardMatch(pattern, std::string_view(name).substr(0, i)))
        return true;
    }
  }
  return false;
}

namespace {

const char* VerdictText(PathVerdict verdict) {
  switch (verdict) {
    case PathVerdict::kClimbsOut: return "climbs out of the destination";
    case PathVerdict::kDeviceName: return "is a device name";
    case PathVerdict::kInvalidName: return "is not a valid Windows file name";
    default: return "has no name";
  }
}

// Writes the entries of a walk. The files go to a writing thread while the walk decodes the next
// entries; everything the caller sees keeps the order of writing one file at a time: a file begins
// after the one before has ended (its progress or its failure), a file takes its name only after its
// beginning was reported, and the log lines and errors of later entries come after it.
class Extractor {
 public:
  // Reports nobody sees are not made: each file may then take its name as soon as it is written.
  Extractor(EngineFs& fs, const ExtractJob& job, Progress* progress, std::string& log)
      : fs_(fs), job_(job), progress_(progress && progress->Watched() ? progress : nullptr), log_(log) {}

  int Visit(const Entry& entry, EntryData* data) {
    TakeDone();
    if (cancelled_) return kErrorUserCancel;
    if (!EntrySelected(job_.patterns, entry.name)) return kOk;
    if (entry.is_link) return Note(entry.name + ": link not extracted", kOk);
    const SafePath safe = MakeSafePath(entry.name);
    if (!safe.Writable()) {
      if (safe.verdict == PathVerdict::kEmpty && entry.is_dir) return kOk;
      return Note(entry.name + ": " + VerdictText(safe.verdict), kErrorInvalidPath);
    }
    std::vector<std::string> parts = safe.parts;
    if (!job_.use_paths) {
      if (entry.is_dir) return kOk;
      parts.erase(parts.begin(), parts.end() - 1);
    }
    std::string path = job_.destination;
    std::string folder = path;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      folder = path;
      path = JoinFsPath(path, parts[i]);
    }
    if (job_.test_only) return Test(entry, data);
    // A folder to be made where a file is still being written: that file is written first.
    const std::string& needed = entry.is_dir ? path : folder;
    if (!known_.count(needed) && Pending([&](const Item& item) { return Within(needed, item.path); })) Drain();
    if (cancelled_) return kErrorUserCancel;
    if (entry.is_dir) return EnsureFolder(path) ? kOk : Note("", kErrorMakeDirectory);
    if (!data) return kOk;
    if (!EnsureFolder(folder)) return Note("", kErrorMakeDirectory);
    if (fs_.Stat(path).is_dir) return Note(entry.name + ": a folder of that name exists", kErrorCannotWrite);
    return Extract(entry, *data, path);
  }

  // Waits for every file handed over and reports them.
  void Drain() { DrainTo(0); }

  int Result() const { return cancelled_ ? kErrorUserCancel : first_error_; }

 private:
  // What is still to be reported, in entry order: a note, or a file the writer has or had.
  struct Item {
    bool file = false;
    std::string line;  // a note's log line (none when empty) and error
    int error = kOk;
    uint64_t ticket = 0;
    Entry entry;
    std::string path;
    std::string temporary;
    bool begun = false;    // its beginning is reported and its name permitted
    bool decoded = false;  // all its data is handed over (or it is abandoned)
    int decode_result = kOk;
  };
  // Files handed over and not yet reported, at most: each holds a little memory and a queued file.
  static constexpr std::size_t kMaxPending = 64;

  int Extract(const Entry& entry, EntryData& data, const std::string& path) {
    const std::string temporary = PartFileName(path);
    // The same name twice: the first file is complete before the second is begun.
    if (Pending([&](const Item& item) {
          return SameName(item.path, path) || SameName(item.path, temporary) || SameName(item.temporary, path);
        }))
      Drain();
    DrainTo(kMaxPending - 1);
    if (cancelled_) return kErrorUserCancel;
    if (!writer_) writer_ = std::make_unique<BackgroundWriter>(fs_, [this] { TakeDone(); });
    Item item;
    item.file = true;
    item.ticket = writer_->Begin({temporary, path, entry.mtime, entry.attributes});
    if (!progress_) writer_->Permit(item.ticket);
    item.entry = entry;
    item.path = path;
    item.temporary = temporary;
    queue_.push_back(std::move(item));
    LimitedSink sink(writer_->Data(), entry.size);
    int result = data.ReadAll(sink);
    if (result == kOk && sink.Written() != entry.size) result = kErrorBrokenData;
    Item& current = queue_.back();
    current.decoded = true;
    current.decode_result = result;
    if (result == kOk && !cancelled_) {
      writer_->Finish();
    } else {
      writer_->Abandon();
    }
    TakeDone();
    if (cancelled_) return kErrorUserCancel;
    return result == kErrorUserCancel ? result : kOk;
  }

  // Reports what is ready, in order, without waiting.
  void TakeDone() {
    while (!queue_.empty() && !cancelled_) {
      Item& item = queue_.front();
      if (!item.file) {
        if (!item.line.empty()) log_ += item.line + "\r\n";
        if (item.error != kOk) Remember(item.error);
        queue_.pop_front();
        continue;
      }
      if (!item.begun) {
        item.begun = true;
        if (progress_ && !progress_->Report(Progress::kBegin, item.entry, item.path, 0)) {
          Cancel();
          return;
        }
        writer_->Permit(item.ticket);
      }
      if (!item.decoded || !writer_->IsDone(item.ticket)) return;
      const int written = writer_->Result(item.ticket);
      // A write that failed stops the data: the writer's error is the one to tell.
      const int result = written != kOk ? written : item.decode_result;
      if (result != kOk) {
        log_ += item.entry.name + ": not extracted (error " + std::to_string(result) + ")\r\n";
        Remember(result);
        if (result == kErrorUserCancel) cancelled_ = true;
      } else if (progress_ && !progress_->Report(Progress::kEnd, item.entry, item.path, item.entry.size)) {
        Cancel();
        return;
      }
      queue_.pop_front();
    }
  }

  // Reports until at most `count` items are left, waiting for the writer as needed.
  void DrainTo(std::size_t count) {
    for (;;) {
      TakeDone();
      if (cancelled_ || queue_.size() <= count) break;
      writer_->WaitDone(queue_.front().ticket);
    }
    if (cancelled_) queue_.clear();
  }

  // The user cancelled: no file after the one reported takes its name.
  void Cancel() {
    cancelled_ = true;
    if (writer_) writer_->Deny();
  }

  // Logs a line (none when empty) and remembers an error, after the entries before.
  int Note(const std::string& line, int error) {
    if (queue_.empty()) {
      if (!line.empty()) log_ += line + "\r\n";
      if (error != kOk) Remember(error);
    } else {
      Item item;
      item.line = line;
      item.error = error;
      queue_.push_back(std::move(item));
    }
    return kOk;
  }

  template <typename Match>
  bool Pending(const Match& match) const {
    for (const Item& item : queue_)
      if (item.file && match(item)) return true;
    return false;
  }

  int Test(const Entry& entry, EntryData* data) {
    if (!data || entry.is_dir) return kOk;
    CountingSink sink;
    int result = data->ReadAll(sink);
    if (result == kOk && sink.written != entry.size) result = kErrorBrokenData;
    if (result != kOk) {
      log_ += entry.name + ": error " + std::to_string(result) + "\r\n";
      Remember(result);
    }
    return kOk;
  }

  // Creates the folder; no existing part of it below the destination may be a link (which could point
  // anywhere).
  bool EnsureFolder(const std::string& folder) {
    if (known_.count(folder)) return true;
    if (folder.size() > job_.destination.size()) {
      std::string partial = job_.destination;
      std::size_t i = job_.destination.size();
      while (i < folder.size()) {
        while (i < folder.size() && IsPathSeparator(folder[i])) ++i;
        std::size_t end = i;
        while (end < folder.size() && !IsPathSeparator(folder[end])) ++end;
        if (end == i) break;
        partial = folder.substr(0, end);
        i = end;
        if (known_.count(partial)) continue;
        const FileStatus st = fs_.Stat(partial);
        if (st.exists && (st.is_link || !st.is_dir)) return false;
      }
    }
    if (!fs_.MakeFolders(folder)) return false;
    known_.insert(folder);
    return true;
  }

  // Names compared as the file system may (ASCII letters in either case).
  static bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      const char x = AsciiLower(a[i]), y = AsciiLower(b[i]);
      if (x != y && !(IsPathSeparator(x) && IsPathSeparator(y))) return false;
    }
    return true;
  }

  // Whether `path` is `folder` or lies below it.
  static bool Within(std::string_view path, std::string_view folder) {
    return SameName(path.substr(0, folder.size()), folder) &&
           (path.size() == folder.size() || IsPathSeparator(path[folder.size()]));
  }

  void Remember(int error) {
    if (first_error_ == kOk) first_error_ = error;
  }

  EngineFs& fs_;
  const ExtractJob& job_;
  Progress* progress_;
  std::string& log_;
  std::set<std::string> known_;
  int first_error_ = kOk;
  std::deque<Item> queue_;
  bool cancelled_ = false;
  // Last: its thread ends before the rest goes.
  std::unique_ptr<BackgroundWriter> writer_;
};

}  // namespace

int ExtractEntries(ArchiveReader& reader, EngineFs& fs, const ExtractJob& job, Progress* progress, std::string& log) {
  Extractor extractor(fs, job, progress, log);
  const int walked =
      reader.Walk([&extractor](const Entry& entry, EntryData* data) { return extractor.Visit(entry, data); });
  extractor.Drain();
  if (walked != kOk && walked != kWalkStop) return walked;
  return extractor.Result();
}

namespace {

std::string Normalised(std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  while (!name.empty() && name.back() == '/') name.pop_back();
  return name;
}

bool IsAbsolute(const std::string& path) {
  return (!path.empty() && IsPathSeparator(path[0])) || (path.size() >= 2 && path[1] == ':');
}

void AddTree(EngineFs& fs, const std::string& path, const std::string& name, const PackJob& job,
             std::vector<PackItem>& items) {
  std::vector<FolderItem> children;
  if (!fs.ListFolder(path, children)) return;
  std::sort(children.begin(), children.end(), [](const FolderItem& a, const FolderItem& b) { return a.name < b.name; });
  for (const FolderItem& child : children) {
    const std::string child_path = JoinFsPath(path, child.name);
    if (child_path == job.archive) continue;
    const std::string child_name = name.empty() ? child.name : name + "/" + child.name;
    const FileStatus status = fs.Stat(child_path);  // times and sizes
    items.push_back({child_path, job.keep_paths ? child_name : child.name, status});
    if (child.is_dir) AddTree(fs, child_path, child_name, job, items);
  }
}

}  // namespace

int GatherPackItems(EngineFs& fs, const PackJob& job, std::vector<PackItem>& items) {
  std::set<std::string> seen;
  std::vector<PackItem> found;
  for (const std::string& file : job.files) {
    const std::string relative = Normalised(file);
    if (relative.empty()) continue;
    const std::string full = IsAbsolute(file) ? file : JoinFsPath(job.base, file);
    std::string folder_part;
    std::string last = relative;
    if (const std::size_t slash = relative.rfind('/'); slash != std::string::npos) {
      folder_part = relative.substr(0, slash);
      last = relative.substr(slash + 1);
    }
    std::vector<std::pair<std::string, std::string>> matches;  // path, name
    if (last.find_first_of("*?") != std::string::npos) {
      const std::string folder = full.substr(0, full.size() - last.size());
      std::vector<FolderItem> children;
      fs.ListFolder(folder.empty() ? "." : folder, children);
      std::sort(children.begin(), children.end(),
                [](const FolderItem& a, const FolderItem& b) { return a.name < b.name; });
      for (const FolderItem& child : children) {
        if (!WildcardMatch(last, child.name)) continue;
        matches.emplace_back(JoinFsPath(folder, child.name),
                             folder_part.empty() || IsAbsolute(file) ? child.name : folder_part + "/" + child.name);
      }
    } else {
      if (!fs.Stat(full).exists) return kErrorNotFindFile;
      matches.emplace_back(full, IsAbsolute(file) ? last : relative);
    }
    for (auto& [path, name] : matches) {
      if (path == job.archive) continue;
      const FileStatus status = fs.Stat(path);
      const std::string stored = job.keep_paths ? name : name.substr(name.rfind('/') + 1);
      found.push_back({path, stored, status});
      if (status.is_dir && !status.is_link && job.recurse) AddTree(fs, path, name, job, found);
    }
  }
  for (PackItem& item : found) {
    if (!job.keep_paths && item.status.is_dir) continue;
    if (seen.insert(item.name).second) items.push_back(std::move(item));
  }
  return kOk;
}

int CommitArchive(EngineFs& fs, std::unique_ptr<OutFile> out, const std::string& temporary, const std::string& archive,
                  int result) {
  if (!out->Close() && result == kOk) result = kErrorCannotWrite;
  out.reset();
  if (result == kOk && !fs.Rename(temporary, archive)) result = kErrorCannotWrite;
  if (result != kOk) fs.Remove(temporary);
  return result;
}

}  // namespace karvo::arc
