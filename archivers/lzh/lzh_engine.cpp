// The LHA engine (UNLHA32.DLL): extract ("x", "e" without folders), test, list; add and update ("a",
// "u"), freshen ("f") and delete ("d"); new entries use -lh5- with level 2 headers.
#include <map>

#include "archivers/engine.h"
#include "archivers/lzh/lzh_format.h"
#include "archivers/operations.h"

namespace karvo::arc {

namespace {

// A missing archive (kErrorNotFindArcFile) is told apart from one that exists but cannot be opened
// (kErrorArcFileOpen). Otherwise the reader's own result is returned.
int OpenLzh(EngineFs& fs, const std::string& archive, std::unique_ptr<lzh::LzhReader>& reader) {
  std::unique_ptr<InFile> file = fs.OpenRead(archive);
  if (!file) return fs.Stat(archive).exists ? kErrorArcFileOpen : kErrorNotFindArcFile;
  return lzh::LzhReader::Open(std::move(file), reader);
}

constexpr char kSfxProgram[] = "LZHSFX.EXE";

class LhaEngine final : public Engine {
 public:
  const CommandRules& Rules() const override {
    static const CommandRules rules{{"x", "e", "t", "l", "v", "a", "u", "f", "d", "s"}, {}};
    return rules;
  }

  int Run(EngineFs& fs, const CommandLine& command, Progress* progress, std::string& output) override {
    // A command line without a command word extracts, as "x".
    const std::string& word = command.command.empty() ? std::string("x") : command.command;
    // a/u/f/d rewrite the archive and s builds a self-extracting program. Every other word needs
    // an archive that opens as LZH.
    if (word == "a" || word == "u" || word == "f" || word == "d") return Change(fs, command, progress, output);
    if (word == "s") return MakeSelfExtracting(fs, command, output);
    std::unique_ptr<lzh::LzhReader> reader;
    if (const int error = OpenLzh(fs, command.archive, reader); error != kOk) return error;
    if (word == "l" || word == "v") {
      // One line per record: size, method and name, with "/" after folders and CRLF line ends.
      for (const auto& r : reader->Records())
        output +=
            std::to_string(r.entry.size) + " " + r.method + " " + r.entry.name + (r.entry.is_dir ? "/" : "") + "\r\n";
      return kOk;
    }
    ExtractJob job;
    job.destination = command.folder.empty() ? "." : FolderOf(command.folder);
    job.patterns = command.files;
    // "e" never keeps stored paths. Other words keep them unless command.Number("x", 1) is 0.
    job.use_paths = word != "e" && command.Number("x", 1) != 0;
    job.test_only = word == "t";
    return ExtractEntries(*reader, fs, job, progress, output);
  }

  int Open(EngineFs& fs, const std::string& archive, std::unique_ptr<ArchiveReader>& reader) override {
    std::unique_ptr<lzh::LzhReader> lzh_reader;
    const int error = OpenLzh(fs, archive, lzh_reader);
    // The reader is handed over even on error, so the caller gets whatever OpenLzh left in it.
    reader = std::move(lzh_reader);
    return error;
  }

  bool Check(EngineFs& fs, const std::string& archive, int) override {
    std::unique_ptr<lzh::LzhReader> reader;
    // The mode is ignored, and an archive with no records does not count as valid.
    return OpenLzh(fs, archive, reader) == kOk && !reader->Records().empty();
  }

 private:
  // The self-extracting program shipped beside this engine, followed by the archive: "name.exe" beside
  // the archive, or in the folder given.
  int MakeSelfExtracting(EngineFs& fs, const CommandLine& command, std::string& output) {
    std::unique_ptr<lzh::LzhReader> reader;
    // The archive is opened only to check that it reads as LZH, then closed before being copied as
    // plain bytes.
    if (const int error = OpenLzh(fs, command.archive, reader); error != kOk) return error;
    reader.reset();
    const std::string stub = fs.CompanionFile(kSfxProgram);
    std::unique_ptr<InFile> program = stub.empty() ? nullptr : fs.OpenRead(stub);
    if (!program) return kErrorNotSupport;
    std::unique_ptr<InFile> archive = fs.OpenRead(command.archive);
    if (!archive) return kErrorArcFileOpen;
    const std::size_t slash = command.archive.find_last_of("\\/");
    const std::string beside = slash == std::string::npos ? std::string() : command.archive.substr(0, slash + 1);
    std::string name = command.archive.substr(beside.size());
    // The extension is replaced: "data.lzh" becomes "data.exe". A name without a dot keeps all of
    // it, so "data" becomes "data.exe".
    name = name.substr(0, name.rfind('.')) + ".exe";
    const std::string target = command.folder.empty() ? beside + name : JoinFsPath(FolderOf(command.folder), name);
    const std::string temporary = PartFileName(target);
    std::unique_ptr<OutFile> out = fs.Create(temporary);
    if (!out) return kErrorTmpOpen;
    int result = kOk;
    std::vector<char> buffer(1 << 20);
    for (InFile* part : {program.get(), archive.get()}) {
      // The program and then the archive are copied 1 MiB at a time. A read of 0 before the
      // reported size is a read error, and the first error stops copying.
      for (uint64_t at = 0; result == kOk && at < part->Size();) {
        const std::size_t n = part->ReadSome(at, buffer.data(), buffer.size());
        if (n == 0)
          result = kErrorCannotRead;
        else if (!out->Write(buffer.data(), n))
          result = kErrorCannotWrite;
        at += n;
      }
    }
    // The target is reported even when copying failed. CommitArchive gets the result together with
    // the temporary file.
    output += target + "\r\n";
    return CommitArchive(fs, std::move(out), temporary, target, result);
  }

  int Change(EngineFs& fs, const CommandLine& command, Progress* progress, std::string& output) {
    const std::string& word = command.command;
    const bool remove = word == "d";
    std::unique_ptr<lzh::LzhReader> existing;
    // An existing archive must open as LZH. "d" and "f" need one, while "a" and "u" start a new
    // archive.
    if (fs.Stat(command.archive).exists) {
      if (const int error = OpenLzh(fs, command.archive, existing); error != kOk) return error;
    } else if (remove || word == "f") {
      return kErrorNotFindArcFile;
    }
    std::vector<PackItem> items;
    // For "d" nothing is gathered, and command.files are matched against the entry names instead.
    if (!remove) {
      PackJob job;
      job.base = command.folder.empty() ? "." : FolderOf(command.folder);
      job.files = command.files;
      job.recurse = command.Number("r", 0) > 0;
      job.keep_paths = command.Number("x", 1) != 0;
      job.archive = command.archive;
      if (const int error = GatherPackItems(fs, job, items); error != kOk) return error;
    }
    std::map<std::string, const PackItem*> by_name;
    for (const PackItem& item : items) by_name[item.name] = &item;
    // The new archive is written to a temporary file. Entries that are kept are copied raw,
    // without decoding.
    const std::string temporary = PartFileName(command.archive);
    std::unique_ptr<OutFile> out = fs.Create(temporary);
    if (!out) return kErrorTmpOpen;
    int result = kOk;
    std::map<std::string, bool> done;
    const auto add = [&](const PackItem& item) {
      output += item.name + "\r\n";
      return item.status.is_dir ? lzh::WriteFolderEntry(*out, item.name, item.status)
                                : lzh::WriteFileEntry(fs, *out, item.path, item.name, item.status, progress);
    };
    if (existing) {
      for (const auto& record : existing->Records()) {
        if (result != kOk) break;
        if (remove) {
          if (!EntrySelected(command.files, record.entry.name)) result = existing->CopyRaw(record, *out);
          continue;
        }
        const auto found = by_name.find(record.entry.name);
        bool replace = found != by_name.end();
        // "u" and "f" replace only older entries; "a" replaces every one named.
        if (replace && word != "a") replace = found->second->status.mtime > record.entry.mtime + 1;
        // Named entries are marked whether replaced or not, so an older file is not appended again
        // below.
        if (found != by_name.end()) done[record.entry.name] = true;
        result = replace ? add(*found->second) : existing->CopyRaw(record, *out);
      }
    }
    // "f" never adds new names. "a" and "u" append the gathered items not already in the archive,
    // in gathered order.
    if (!remove && word != "f") {
      for (const PackItem& item : items) {
        if (result != kOk) break;
        if (done.count(item.name)) continue;
        result = add(item);
      }
    }
    // The end marker is written only when every entry went through.
    if (result == kOk && !lzh::WriteEnd(*out)) result = kErrorCannotWrite;
    existing.reset();  // the old archive is closed before the new one takes its place
    return CommitArchive(fs, std::move(out), temporary, command.archive, result);
  }
};

}  // namespace

std::unique_ptr<Engine> MakeLhaEngine() { return std::make_unique<LhaEngine>(); }

}  // namespace karvo::arc
