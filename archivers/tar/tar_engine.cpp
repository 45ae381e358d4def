// The TAR engine (TAR32.DLL): extract, list and test tar, tgz and gz; create tar, tgz and gz.
#include "archivers/engine.h"
#include "archivers/operations.h"
#include "archivers/tar/tar_format.h"

namespace karvo::arc {

namespace {

// Only `text` is lowercased, so `tail` must be given in lowercase.
bool EndsWith(const std::string& text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i) {
    char c = text[text.size() - tail.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != tail[i]) return false;
  }
  return true;
}

class TarEngine final : public Engine {
 public:
  const CommandRules& Rules() const override {
    static const CommandRules rules{{"x", "-x", "e", "-e", "t", "-t", "l", "-l", "c", "-c", "a", "-a"}, {"f", "o"}};
    return rules;
  }

  int Run(EngineFs& fs, const CommandLine& command, Progress* progress, std::string& output) override {
    const std::string& word = command.command;
    // The bzip2 switch is refused before any file is opened.
    if (command.Has("B") || command.Starting("B")) return kErrorNotSupport;  // bzip2: an installed DLL's
    // Creation is handled before Open because the archive may not exist yet.
    if (word == "c" || word == "-c" || word == "a" || word == "-a") return Create(fs, command, progress, output);
    std::unique_ptr<ArchiveReader> reader;
    if (const int error = Open(fs, command.archive, reader); error != kOk) return error;
    if (word == "l" || word == "-l") {
      std::vector<Entry> entries;
      const int result = reader->List(entries);
      // Each listing line is the size, the name with a '/' after folders, and CRLF. The list's
      // result is returned even when it failed after some entries were listed.
      for (const Entry& e : entries) output += std::to_string(e.size) + " " + e.name + (e.is_dir ? "/" : "") + "\r\n";
      return result;
    }
    ExtractJob job;
    // Without a folder on the command line, extraction goes to the current folder.
    job.destination = command.folder.empty() ? "." : FolderOf(command.folder);
    job.patterns = command.files;
    // Paths are kept unless use-directory is set to 0 in either form or the command is "e".
    job.use_paths =
        command.Value("use-directory") != "0" && !command.Has("use-directory=0") && word != "e" && word != "-e";
    job.test_only = word == "t" || word == "-t";
    return ExtractEntries(*reader, fs, job, progress, output);
  }

  int Open(EngineFs& fs, const std::string& archive, std::unique_ptr<ArchiveReader>& reader) override {
    std::unique_ptr<InFile> file = fs.OpenRead(archive);
    if (!file) return fs.Stat(archive).exists ? kErrorArcFileOpen : kErrorNotFindArcFile;
    std::unique_ptr<tar::TarReader> tar_reader;
    const int error = tar::TarReader::Open(std::move(file), archive, tar_reader);
    reader = std::move(tar_reader);
    return error;
  }

  bool Check(EngineFs& fs, const std::string& archive, int) override {
    std::unique_ptr<InFile> file = fs.OpenRead(archive);
    if (!file) return false;
    const tar::TarKind kind = tar::DetectKind(*file);
    return kind == tar::TarKind::kTar || kind == tar::TarKind::kTarGz || kind == tar::TarKind::kGz;
  }

  // 1 tar, 2 tar.gz, 3 gz; 0 for anything else (bzip2 included: an installed DLL serves it).
  int ArchiveType(EngineFs& fs, const std::string& archive) override {
    std::unique_ptr<InFile> file = fs.OpenRead(archive);
    if (!file) return -1;
    switch (tar::DetectKind(*file)) {
      case tar::TarKind::kTar: return 1;
      case tar::TarKind::kTarGz: return 2;
      case tar::TarKind::kGz: return 3;
      default: return 0;
    }
  }

 private:
  int Create(EngineFs& fs, const CommandLine& command, Progress* progress, std::string& output) {
    const std::string& archive = command.archive;
    int level = -1;
    // "z9" gives level 9 and a bare "z" gives 6. The value -1 means no compression, and the writer
    // then writes a plain tar.
    if (const auto z = command.Starting("z")) level = z->empty() ? 6 : (*z)[0] - '0';
    const bool tar_name = EndsWith(archive, ".tar.gz") || EndsWith(archive, ".tgz") || EndsWith(archive, ".taz");
    // Without a z switch the name decides. "out.tgz" or "x.gz" gets level 6, and "out.tar" stays
    // at -1, a plain tar.
    if (level < 0 && (tar_name || EndsWith(archive, ".gz"))) level = 6;
    PackJob job;
    job.base = command.folder.empty() ? "." : FolderOf(command.folder);
    job.files = command.files;
    // Creation always recurses into folders, whatever the command line says.
    job.recurse = true;
    job.keep_paths = command.Value("use-directory") != "0" && !command.Has("use-directory=0");
    job.archive = archive;
    std::vector<PackItem> items;
    if (const int error = GatherPackItems(fs, job, items); error != kOk) return error;
    const std::string temporary = PartFileName(archive);
    // Everything is written into the part file first. CommitArchive replaces the archive only on
    // success and otherwise removes the part file.
    std::unique_ptr<OutFile> out = fs.Create(temporary);
    if (!out) return kErrorTmpOpen;
    int result = kOk;
    // A single gzip stream is written only for a ".gz" name that is not a tar name and has exactly
    // one file. For example "a.txt.gz" from one file gives plain gzip, while the same name with
    // two files or a folder gives a gzipped tar.
    const bool plain_gz = !tar_name && EndsWith(archive, ".gz") && items.size() == 1 && !items[0].status.is_dir;
    if (plain_gz) {
      const std::string& name = items[0].name;
      // The gzip header stores only the last component of the archive name.
      result = tar::GzipFile(fs, items[0].path, *out, level, name.substr(name.rfind('/') + 1), items[0].status.mtime);
      output += name + "\r\n";
    } else {
      tar::TarWriter writer(*out, level);
      for (const PackItem& item : items) {
        // Stops at the first failing item. The names already added to `output` include the one
        // that failed.
        if (result != kOk) break;
        output += item.name + "\r\n";
        result = item.status.is_dir ? writer.AddFolder(item.name, item.status)
                                    : writer.AddFile(fs, item.path, item.name, item.status, progress);
      }
      // Finish runs only after all items succeeded, so a failed archive gets no end blocks before
      // CommitArchive discards it.
      if (result == kOk) result = writer.Finish();
    }
    return CommitArchive(fs, std::move(out), temporary, archive, result);
  }
};

}  // namespace

std::unique_ptr<Engine> MakeTarEngine() { return std::make_unique<TarEngine>(); }

}  // namespace karvo::arc
