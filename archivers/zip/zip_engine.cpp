// The ZIP engines: "UnZip" (extract, test, list) and "Zip" (create, add, update, freshen, delete).
#include <map>

#include "archivers/engine.h"
#include "archivers/operations.h"
#include "archivers/zip/zip_format.h"

namespace karvo::arc {

namespace {

// Turns backslashes into slashes so that archive names and gathered names compare equal in by_name
// and done: "a\b.txt" and "a/b.txt" become one key. Letter case is kept as it is.
std::string SameName(std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

// A file that exists but cannot be opened gives kErrorArcFileOpen, and a missing one gives
// kErrorNotFindArcFile. Otherwise the central directory is parsed.
int OpenZip(EngineFs& fs, const std::string& archive, std::unique_ptr<zip::ZipReader>& reader) {
  std::unique_ptr<InFile> file = fs.OpenRead(archive);
  if (!file) return fs.Stat(archive).exists ? kErrorArcFileOpen : kErrorNotFindArcFile;
  return zip::ZipReader::Open(std::move(file), reader);
}

// Both ZIP DLLs answer the listing and checking calls.
class ZipBase : public Engine {
 public:
  // On failure reader ends up empty, because ZipReader::Open fills its output only on success.
  int Open(EngineFs& fs, const std::string& archive, std::unique_ptr<ArchiveReader>& reader) override {
    std::unique_ptr<zip::ZipReader> zip_reader;
    const int error = OpenZip(fs, archive, zip_reader);
    reader = std::move(zip_reader);
    return error;
  }

  // Checks by parsing the whole central directory; the last argument is unused.
  bool Check(EngineFs& fs, const std::string& archive, int) override {
    std::unique_ptr<zip::ZipReader> reader;
    return OpenZip(fs, archive, reader) == kOk;
  }
};

// Writes one line per entry: size, packed size and name. Folders get a slash appended because
// their names lost it while being read.
void ListInto(const std::vector<Entry>& entries, std::string& output) {
  for (const Entry& entry : entries) {
    output += std::to_string(entry.size) + " " + std::to_string(entry.packed) + " " + entry.name +
              (entry.is_dir ? "/" : "") + "\r\n";
  }
}

class UnZipEngine final : public ZipBase {
 public:
  const CommandRules& Rules() const override {
    // Each command is accepted both with and without its dash.
    static const CommandRules rules{{"-x", "x", "-t", "t", "-l", "l", "-e", "e"}, {}};
    return rules;
  }

  int Run(EngineFs& fs, const CommandLine& command, Progress* progress, std::string& output) override {
    std::unique_ptr<zip::ZipReader> reader;
    if (const int error = OpenZip(fs, command.archive, reader); error != kOk) return error;
    // A listing writes whatever List gathered and returns List's own code.
    if (command.command == "-l" || command.command == "l") {
      std::vector<Entry> entries;
      const int result = reader->List(entries);
      ListInto(entries, output);
      return result;
    }
    ExtractJob job;
    // Without a folder, extraction goes to the current directory.
    job.destination = command.folder.empty() ? "." : FolderOf(command.folder);
    job.patterns = command.files;
    // The j switch or the e command puts every file directly into the destination, dropping stored
    // folders.
    job.use_paths = !command.Has("j") && command.command != "-e" && command.command != "e";
    job.test_only = command.command == "-t" || command.command == "t";
    return ExtractEntries(*reader, fs, job, progress, output);
  }
};

class ZipEngine final : public ZipBase {
 public:
  const CommandRules& Rules() const override {
    // No commands: everything this engine does is chosen by switches in Run.
    static const CommandRules rules{{}, {}};
    return rules;
  }

  int Run(EngineFs& fs, const CommandLine& command, Progress* progress, std::string& output) override {
    const bool remove = command.Has("d");
    const bool freshen = command.Has("f");
    const bool update = command.Has("u") || command.Has("ru");
    // The compression level defaults to 6. A single-digit switch sets it, the last one wins, and 0
    // means stored.
    int level = 6;
    for (const std::string& s : command.switches)
      if (s.size() == 1 && s[0] >= '0' && s[0] <= '9') level = s[0] - '0';

    std::unique_ptr<zip::ZipReader> existing;
    const FileStatus archive_status = fs.Stat(command.archive);
    // An existing archive must open. A missing one is allowed only when adding, because delete and
    // freshen have nothing to work on.
    if (archive_status.exists) {
      if (const int error = OpenZip(fs, command.archive, existing); error != kOk) return error;
    } else if (remove || freshen) {
      return kErrorNotFindArcFile;
    }

    std::vector<PackItem> items;
    // Deleting gathers no files; instead the command's files serve as patterns for the entries to
    // drop.
    if (!remove) {
      PackJob job;
      job.base = command.folder.empty() ? "." : FolderOf(command.folder);
      job.files = command.files;
      job.recurse = command.Has("r") || command.Has("ru");
      job.keep_paths = !command.Has("j");
      job.archive = command.archive;
      if (const int error = GatherPackItems(fs, job, items); error != kOk) return error;
      // The D switch leaves folders out, keeping only files.
      if (command.Has("D")) std::erase_if(items, [](const PackItem& item) { return item.status.is_dir; });
    }
    std::map<std::string, const PackItem*> by_name;
    // Keyed by normalized name, so a later item with the same key replaces an earlier one. The
    // pointers stay valid because items is not changed after this point.
    for (const PackItem& item : items) by_name[SameName(item.name)] = &item;

    // The new archive is written to a separate file, and CommitArchive then either puts it in
    // place or drops it, depending on result.
    const std::string temporary = PartFileName(command.archive);
    std::unique_ptr<OutFile> out = fs.Create(temporary);
    if (!out) return kErrorTmpOpen;
    zip::ZipWriter writer(*out);
    int result = kOk;
    std::map<std::string, bool> done;
    // Each added item's name is appended to the output log.
    const auto add = [&](const PackItem& item) {
      output += item.name + "\r\n";
      return item.status.is_dir ? writer.AddFolder(item.name, item.status)
                                : writer.AddFile(fs, item.path, item.name, item.status, level, progress);
    };
    if (existing) {
      for (const zip::ZipRecord& record : existing->Records()) {
        if (result != kOk) break;
        const std::string name = SameName(record.entry.name);
        // Delete mode copies every entry the patterns do not match and adds nothing new.
        if (remove) {
          if (!EntrySelected(command.files, record.entry.name)) result = writer.CopyEntry(*existing, record);
          continue;
        }
        const auto found = by_name.find(name);
        bool replace = found != by_name.end();
        // With update or freshen, a file replaces the entry only when it is more than one second
        // newer: a disk time of 1002 against 1000 in the archive replaces, while 1001 keeps the
        // old entry.
        if (replace && (update || freshen)) replace = found->second->status.mtime > record.entry.mtime + 1;
        // Names found in the archive are marked even when the old entry is kept, so the second
        // pass does not add them again.
        if (found != by_name.end()) done[name] = true;
        result = replace ? add(*found->second) : writer.CopyEntry(*existing, record);
      }
    }
    // Appends the files not yet in the archive, while freshen only replaces existing entries. done
    // also skips a second item that maps to the same normalized name.
    if (!remove && !freshen) {
      for (const PackItem& item : items) {
        if (result != kOk) break;
        if (done.count(SameName(item.name))) continue;
        done[SameName(item.name)] = true;
        result = add(item);
      }
    }
    // The central directory is written only if every entry succeeded.
    if (result == kOk) result = writer.Finish();
    existing.reset();  // the old archive is closed before the new one takes its place
    return CommitArchive(fs, std::move(out), temporary, command.archive, result);
  }
};

}  // namespace

std::unique_ptr<Engine> MakeUnZipEngine() { return std::make_unique<UnZipEngine>(); }
std::unique_ptr<Engine> MakeZipEngine() { return std::make_unique<ZipEngine>(); }

}  // namespace karvo::arc
