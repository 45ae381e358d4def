// Shared extraction and packing steps (see operations.h).
#include "archivers/operations.h"

#include <algorithm>
#include <set>

#include "archivers/safe_path.h"

namespace karvo::arc {

bool FileSink::Write(const void* data, std::size_t size) {
  if (size > limit_ - written_ || written_ > limit_) {
    over_limit_ = true;
    return false;
  }
  if (!file_.Write(data, size)) return false;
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

class Extractor {
 public:
  Extractor(EngineFs& fs, const ExtractJob& job, Progress* progress, std::string& log)
      : fs_(fs), job_(job), progress_(progress), log_(log) {}

  int Visit(const Entry& entry, EntryData* data) {
    if (!EntrySelected(job_.patterns, entry.name)) return kOk;
    if (entry.is_link) {
      log_ += entry.name + ": link not extracted\r\n";
      return kOk;
    }
    const SafePath safe = MakeSafePath(entry.name);
    if (!safe.Writable()) {
      if (safe.verdict == PathVerdict::kEmpty && entry.is_dir) return kOk;
      log_ += entry.name + ": " + VerdictText(safe.verdict) + "\r\n";
      Remember(kErrorInvalidPath);
      return kOk;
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
    if (entry.is_dir) {
      if (!EnsureFolder(path)) Remember(kErrorMakeDirectory);
      return kOk;
    }
    if (!data) return kOk;
    if (!EnsureFolder(folder)) {
      Remember(kErrorMakeDirectory);
      return kOk;
    }
    if (fs_.Stat(path).is_dir) {
      log_ += entry.name + ": a folder of that name exists\r\n";
      Remember(kErrorCannotWrite);
      return kOk;
    }
    if (progress_ && !progress_->Report(Progress::kBegin, entry, path, 0)) return kErrorUserCancel;
    const std::string temporary = PartFileName(path);
    std::unique_ptr<OutFile> out = fs_.Create(temporary);
    if (!out) {
      Remember(kErrorCannotWrite);
      return kOk;
    }
    FileSink sink(*out, entry.size);
    int result = data->ReadAll(sink);
    if (result == kOk && sink.Written() != entry.size) result = kErrorBrokenData;
    // Time and name through the open file: no second open for either.
    if (result == kOk) out->SetTime(entry.mtime);
    const bool moved = result == kOk && out->MoveTo(path);
    if (!out->Close() && result == kOk) result = kErrorCannotWrite;
    out.reset();
    if (result != kOk) {
      if (!moved) fs_.Remove(temporary);  // one under its name already has all its data: it stays
      log_ += entry.name + ": not extracted (error " + std::to_string(result) + ")\r\n";
      Remember(result);
      return result == kErrorUserCancel ? result : kOk;
    }
    if (!moved && !fs_.Rename(temporary, path)) {
      fs_.Remove(temporary);
      Remember(kErrorCannotWrite);
      return kOk;
    }
    // New files have the archive attribute already; the others need a call of their own.
    if (entry.attributes & 0x07) fs_.SetTimeAndAttributes(path, entry.mtime, entry.attributes & 0x27);
    if (progress_ && !progress_->Report(Progress::kEnd, entry, path, entry.size)) return kErrorUserCancel;
    return kOk;
  }

  int Result() const { return first_error_; }

 private:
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

  void Remember(int error) {
    if (first_error_ == kOk) first_error_ = error;
  }

  EngineFs& fs_;
  const ExtractJob& job_;
  Progress* progress_;
  std::string& log_;
  std::set<std::string> known_;
  int first_error_ = kOk;
};

}  // namespace

int ExtractEntries(ArchiveReader& reader, EngineFs& fs, const ExtractJob& job, Progress* progress, std::string& log) {
  Extractor extractor(fs, job, progress, log);
  const int walked =
      reader.Walk([&extractor](const Entry& entry, EntryData* data) { return extractor.Visit(entry, data); });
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
