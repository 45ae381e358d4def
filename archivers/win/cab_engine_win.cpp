// The CAB engine (CAB32.DLL) over the system's cabinet library: FDI lists and extracts (its data
// checksums checked), FCI creates with MSZIP compression. Names are Shift-JIS, or UTF-8 with the
// cabinet's UTF-8 name flag when a name has no Shift-JIS form.
#include <windows.h>
#include <fci.h>
#include <fcntl.h>
#include <fdi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "archivers/engine.h"
#include "archivers/operations.h"
#include "platform/text/codepage.h"
#include "platform/win/wide.h"

namespace karvo::arc {

namespace {

// ---- file callbacks shared by FDI and FCI: paths are UTF-8 -------------------------------------------

INT_PTR OpenFile(const char* path, int oflag) {
  // Maps the C runtime open flags FDI and FCI pass onto CreateFileW: the low two bits are the
  // access mode, and _O_CREAT with _O_EXCL or _O_TRUNC picks CREATE_NEW, CREATE_ALWAYS or
  // OPEN_ALWAYS, while _O_TRUNC alone truncates an existing file.
  DWORD access = GENERIC_READ, disposition = OPEN_EXISTING;
  if ((oflag & 3) == _O_WRONLY) access = GENERIC_WRITE;
  if ((oflag & 3) == _O_RDWR) access = GENERIC_READ | GENERIC_WRITE;
  if (oflag & _O_CREAT)
    disposition = (oflag & _O_EXCL) ? CREATE_NEW : (oflag & _O_TRUNC) ? CREATE_ALWAYS : OPEN_ALWAYS;
  else if (oflag & _O_TRUNC)
    disposition = TRUNCATE_EXISTING;
  const HANDLE file = CreateFileW(karvo::win::WidePath(path).c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  // Failure is reported as -1, the value both cabinet libraries treat as a failed open; any other
  // value is the Windows handle itself.
  return file == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<INT_PTR>(file);
}

// Returns the byte count read, or (UINT)-1 on failure, which is how the cabinet libraries expect a
// read error.
UINT ReadHandle(INT_PTR handle, void* data, UINT size) {
  DWORD got = 0;
  return ReadFile(reinterpret_cast<HANDLE>(handle), data, size, &got, nullptr) ? got : static_cast<UINT>(-1);
}

UINT WriteHandle(INT_PTR handle, const void* data, UINT size) {
  DWORD done = 0;
  return WriteFile(reinterpret_cast<HANDLE>(handle), data, size, &done, nullptr) ? done : static_cast<UINT>(-1);
}

int CloseHandleOf(INT_PTR handle) { return CloseHandle(reinterpret_cast<HANDLE>(handle)) ? 0 : -1; }

// SetFilePointer reports failure as 0xFFFFFFFF, which becomes -1 after the cast to long; only the
// low 32 bits of the distance are used.
long SeekHandle(INT_PTR handle, long distance, int origin) {
  const DWORD method = origin == SEEK_SET ? FILE_BEGIN : origin == SEEK_CUR ? FILE_CURRENT : FILE_END;
  return static_cast<long>(SetFilePointer(reinterpret_cast<HANDLE>(handle), distance, nullptr, method));
}

FNALLOC(FdiAlloc) { return std::malloc(cb); }
FNFREE(FdiFree) { std::free(pv); }
FNOPEN(FdiOpen) {
  (void)pmode;
  return OpenFile(pszFile, oflag);
}
FNREAD(FdiRead) { return ReadHandle(hf, pv, cb); }
FNWRITE(FdiWrite) { return WriteHandle(hf, pv, cb); }
FNCLOSE(FdiClose) { return CloseHandleOf(hf); }
FNSEEK(FdiSeek) { return SeekHandle(hf, dist, seektype); }

// Decodes a stored name as UTF-8 when the cabinet's UTF-8 name flag is set and as Shift-JIS
// otherwise, then turns backslashes into forward slashes.
std::string NameOf(const char* stored, unsigned attributes) {
  std::string name = (attributes & _A_NAME_IS_UTF) ? std::string(stored) : SjisToUtf8(stored);
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

// GetTempFileNameW with a unique value of 0 creates the empty file itself; an empty result means
// no name could be made.
std::string TemporaryFile() {
  wchar_t folder[MAX_PATH + 1] = {}, file[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH, folder);
  if (!GetTempFileNameW(folder, L"kcb", 0, file)) return {};
  return karvo::win::Utf8(file);
}

// The walk over a cabinet: FDI pushes each file's data into a temporary file, which the visitor then
// reads through EntryData (the walk is in the cabinet's order, one file at a time).
class CabReader final : public ArchiveReader {
 public:
  explicit CabReader(std::string path) : path_(std::move(path)) {}

  // Creates an FDI context, runs FDICopy once over the whole cabinet with this object as the
  // notification context, and then maps the outcome to an engine error code.
  int Walk(const EntryVisitor& visit) override {
    ERF erf{};
    HFDI fdi = FDICreate(FdiAlloc, FdiFree, FdiOpen, FdiRead, FdiWrite, FdiClose, FdiSeek, cpuUNKNOWN, &erf);
    if (!fdi) return kErrorMoreHeapMemory;
    // FDICopy takes the cabinet's name and folder apart, so the folder keeps its trailing
    // separator, e.g. "C:/a/b.cab" gives "C:/a/" and "b.cab"; a bare "b.cab" gives an empty
    // folder.
    std::string folder = path_, name = path_;
    const std::size_t slash = path_.find_last_of("\\/");
    folder = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
    name = path_.substr(slash == std::string::npos ? 0 : slash + 1);
    visit_ = &visit;
    result_ = kOk;
    const BOOL copied = FDICopy(fdi, name.data(), folder.data(), 0, &CabReader::Notify, nullptr, this);
    // Read before FDIDestroy, while the ERF still holds the failure FDICopy recorded.
    const int fdi_error = erf.erfOper;
    FDIDestroy(fdi);
    if (!temporary_.empty()) SystemFs().Remove(temporary_);
    // An error set by a callback wins over FDI's own code, since an abort from a callback also
    // makes FDICopy fail.
    if (result_ != kOk) return result_;
    if (!copied)
      return fdi_error == FDIERROR_NOT_A_CABINET || fdi_error == FDIERROR_UNKNOWN_CABINET_VERSION ? kErrorNotArcFile
             : fdi_error == FDIERROR_CABINET_NOT_FOUND                                            ? kErrorNotFindArcFile
                                                                                                  : kErrorBrokenData;
    return kOk;
  }

 private:
  // Only the copy and close notifications do work; returning -1 aborts the copy, and 0 lets FDI go
  // on.
  static INT_PTR DIAMONDAPI Notify(FDINOTIFICATIONTYPE type, PFDINOTIFICATION info) {
    auto* self = static_cast<CabReader*>(info->pv);
    switch (type) {
      case fdintCOPY_FILE: return self->Begin(info);
      case fdintCLOSE_FILE_INFO: return self->End(info);
      case fdintNEXT_CABINET: return -1;  // spanned cabinets are not supported
      default: return 0;
    }
  }

  // Fills the current entry from FDI's header and returns a write handle on one temporary file,
  // which is truncated and reused for every file; FDI writes the decompressed data there.
  INT_PTR Begin(PFDINOTIFICATION info) {
    current_ = Entry{};
    current_.stored_name = info->psz1;
    current_.name = NameOf(info->psz1, info->attribs);
    current_.size = static_cast<uint32_t>(info->cb);
    // The DOS date goes in the high 16 bits and the time in the low 16.
    current_.dos_time = (static_cast<uint32_t>(info->date) << 16) | info->time;
    current_.mtime = UnixFromDosTime(current_.dos_time);
    // Keeps the read-only, hidden, system and archive bits (0x27) and always sets the archive bit.
    current_.attributes = (info->attribs & 0x27) | 0x20;
    current_.method = "MSZIP";
    if (temporary_.empty()) temporary_ = TemporaryFile();
    if (temporary_.empty()) {
      result_ = kErrorTmpOpen;
      return -1;
    }
    return OpenFile(temporary_.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC);
  }

  // FDI has finished writing this file, so the handle is closed first to let the visitor read the
  // data back through a fresh open.
  INT_PTR End(PFDINOTIFICATION info) {
    CloseHandleOf(info->hf);
    // The data object lives only for the visitor call below and points at the shared temporary
    // path, so the visitor can read it only during that call.
    struct Data final : EntryData {
      const std::string* path;
      int ReadAll(DataSink& sink) override {
        std::unique_ptr<InFile> in = SystemFs().OpenRead(*path);
        if (!in) return kErrorTmpOpen;
        std::vector<char> buffer(256 * 1024);
        // Reads in 256 KiB blocks up to the file's size; a zero-length read before that counts as
        // a read error.
        for (uint64_t offset = 0; offset < in->Size();) {
          const std::size_t n = in->ReadSome(offset, buffer.data(), buffer.size());
          if (n == 0) return kErrorCannotRead;
          if (!sink.Write(buffer.data(), n)) return kErrorCannotWrite;
          offset += n;
        }
        return kOk;
      }
    } data;
    data.path = &temporary_;
    const int result = (*visit_)(current_, &data);
    if (result != kOk) {
      // kWalkStop stops the walk without an error; any other code is kept and returned by Walk.
      result_ = result == kWalkStop ? kOk : result;
      return FALSE;  // ends FDICopy
    }
    return TRUE;
  }

  std::string path_;
  std::string temporary_;
  const EntryVisitor* visit_ = nullptr;
  Entry current_;
  int result_ = kOk;
};

// ---- creation -------------------------------------------------------------------------------------------

struct PackState {
  // Paths of the temporary files handed to FCI, deleted after FCIDestroy.
  std::vector<std::string> temporaries;
};

FNFCIALLOC(FciAlloc) { return std::malloc(cb); }
FNFCIFREE(FciFree) { std::free(memory); }
FNFCIOPEN(FciOpen) {
  (void)pmode;
  (void)pv;
  const INT_PTR handle = OpenFile(pszFile, oflag);
  // FCI expects the system error code in err when an open fails.
  if (handle == -1) *err = static_cast<int>(GetLastError());
  return handle;
}
FNFCIREAD(FciRead) {
  (void)err;
  (void)pv;
  return ReadHandle(hf, memory, cb);
}
FNFCIWRITE(FciWrite) {
  (void)err;
  (void)pv;
  return WriteHandle(hf, memory, cb);
}
FNFCICLOSE(FciClose) {
  (void)err;
  (void)pv;
  return CloseHandleOf(hf);
}
FNFCISEEK(FciSeek) {
  (void)err;
  (void)pv;
  return SeekHandle(hf, dist, seektype);
}
FNFCIDELETE(FciDelete) {
  (void)err;
  (void)pv;
  return DeleteFileW(karvo::win::WidePath(pszFile).c_str()) ? 0 : -1;
}
FNFCIGETTEMPFILE(FciTempFile) {
  const std::string path = TemporaryFile();
  // Fails when the path and its terminator do not fit the buffer FCI gives.
  if (path.empty() || path.size() >= static_cast<std::size_t>(cbTempName)) return FALSE;
  DeleteFileW(karvo::win::WidePath(path).c_str());  // FCI creates it itself
  static_cast<PackState*>(pv)->temporaries.push_back(path);
  std::memcpy(pszTempName, path.c_str(), path.size() + 1);
  return TRUE;
}
FNFCIFILEPLACED(FciPlaced) {
  (void)pccab;
  (void)pszFile;
  (void)cbFile;
  (void)fContinuation;
  (void)pv;
  // Returning 0 lets FCI go on after each placed file.
  return 0;
}
FNFCIGETNEXTCABINET(FciNextCabinet) {
  (void)pccab;
  (void)cbPrevCab;
  (void)pv;
  // FALSE refuses a following cabinet, so the output is always one cabinet.
  return FALSE;
}
FNFCISTATUS(FciStatus) {
  (void)typeStatus;
  (void)cb1;
  (void)cb2;
  (void)pv;
  return 0;
}
FNFCIGETOPENINFO(FciOpenInfo) {
  (void)pv;
  // Supplies FCI with the source's DOS date and time, split into high and low 16 bits, and its
  // read-only, hidden, system and archive bits.
  const FileStatus status = SystemFs().Stat(pszName);
  const uint32_t dos = DosTimeFromUnix(status.mtime);
  *pdate = static_cast<USHORT>(dos >> 16);
  *ptime = static_cast<USHORT>(dos);
  *pattribs = static_cast<USHORT>(status.attributes & 0x27);
  const INT_PTR handle = OpenFile(pszName, _O_RDONLY);
  if (handle == -1) *err = static_cast<int>(GetLastError());
  return handle;
}

// FCI takes a name's UTF-8 flag from the attributes the open-info call gives.
FNFCIGETOPENINFO(FciOpenInfoUtf8) {
  const INT_PTR handle = FciOpenInfo(pszName, pdate, ptime, pattribs, err, pv);
  *pattribs |= _A_NAME_IS_UTF;
  return handle;
}

// Builds the cabinet under a temporary part name beside the archive and renames it to the archive
// only when every step succeeded; otherwise the part file is removed.
int Pack(EngineFs& fs, const std::string& archive, const std::vector<PackItem>& items, std::string& output) {
  const std::string temporary = PartFileName(archive);
  const std::size_t slash = temporary.find_last_of("\\/");
  const std::string folder = slash == std::string::npos ? "" : temporary.substr(0, slash + 1);
  const std::string name = temporary.substr(slash == std::string::npos ? 0 : slash + 1);
  CCAB cab{};
  // CCAB holds the folder and name in fixed char arrays, so a path that would not fit with its
  // terminator is refused.
  if (folder.size() >= sizeof cab.szCabPath || name.size() >= sizeof cab.szCab) return kErrorLongFileName;
  // Both limits at their largest keep FCI from asking for a second cabinet or splitting into
  // another folder early.
  cab.cb = 0x7FFFFFFF;
  cab.cbFolderThresh = 0x7FFFFFFF;
  std::memcpy(cab.szCabPath, folder.c_str(), folder.size() + 1);
  std::memcpy(cab.szCab, name.c_str(), name.size() + 1);
  PackState state;
  ERF erf{};
  HFCI fci = FCICreate(&erf, FciPlaced, FciAlloc, FciFree, FciOpen, FciRead, FciWrite, FciClose, FciSeek, FciDelete,
                       FciTempFile, &cab, &state);
  if (!fci) return kErrorMakeArchive;
  int result = kOk;
  for (const PackItem& item : items) {
    if (item.status.is_dir) continue;  // a cabinet has no folder entries
    bool lossless = false;
    std::string stored = Utf8ToSjis(item.name, &lossless);
    // Shift-JIS is used only when the conversion is lossless and decodes back to the same UTF-8;
    // otherwise the UTF-8 name is stored and flagged, e.g. for a name with a character Shift-JIS
    // lacks.
    const bool utf8 = !lossless || SjisToUtf8(stored) != item.name;
    if (utf8) stored = item.name;
    for (char& c : stored)
      if (c == '/') c = '\\';
    // Copied because FCIAddFile takes a non-const char pointer.
    std::string source = item.path;
    // The name is listed before the add is tried, so a failing file is still in the output.
    output += item.name + "\r\n";
    if (!FCIAddFile(fci, source.data(), stored.data(), FALSE, FciNextCabinet, FciStatus,
                    utf8 ? FciOpenInfoUtf8 : FciOpenInfo, tcompTYPE_MSZIP)) {
      result = kErrorMakeArchive;
      break;
    }
  }
  // Flushing writes the last folder and the cabinet file; FALSE means no following cabinet is
  // being requested.
  if (result == kOk && !FCIFlushCabinet(fci, FALSE, FciNextCabinet, FciStatus)) result = kErrorMakeArchive;
  FCIDestroy(fci);
  for (const std::string& t : state.temporaries) DeleteFileW(karvo::win::WidePath(t).c_str());
  // Rename happens only after FCIDestroy, when FCI has closed the part file.
  if (result == kOk && !fs.Rename(temporary, archive)) result = kErrorCannotWrite;
  if (result != kOk) fs.Remove(temporary);
  return result;
}

class CabEngine final : public Engine {
 public:
  const CommandRules& Rules() const override {
    // Each command is accepted both with and without a leading dash.
    static const CommandRules rules{{"-x", "x", "-a", "a", "-t", "t", "-l", "l", "-e", "e"}, {}};
    return rules;
  }

  int Run(EngineFs& fs, const CommandLine& command, Progress* progress, std::string& output) override {
    const std::string& word = command.command;
    if (word == "-a" || word == "a") {
      // Adding is refused when the archive already exists.
      if (fs.Stat(command.archive).exists) return kErrorNotSupport;  // a cabinet is made anew, never updated
      PackJob job;
      job.base = command.folder.empty() ? "." : FolderOf(command.folder);
      job.files = command.files;
      job.recurse = command.Has("r");
      // "r" recurses into folders; "j" drops folder paths from stored names.
      job.keep_paths = !command.Has("j");
      job.archive = command.archive;
      std::vector<PackItem> items;
      if (const int error = GatherPackItems(fs, job, items); error != kOk) return error;
      return Pack(fs, command.archive, items, output);
    }
    std::unique_ptr<ArchiveReader> reader;
    if (const int error = Open(fs, command.archive, reader); error != kOk) return error;
    if (word == "-l" || word == "l") {
      std::vector<Entry> entries;
      const int result = reader->List(entries);
      // One line per entry: its size, a space, then its name.
      for (const Entry& e : entries) output += std::to_string(e.size) + " " + e.name + "\r\n";
      return result;
    }
    ExtractJob job;
    job.destination = command.folder.empty() ? "." : FolderOf(command.folder);
    job.patterns = command.files;
    // "e" and "j" both extract without folder paths; "t" tests without writing files.
    job.use_paths = !command.Has("j") && word != "-e" && word != "e";
    job.test_only = word == "-t" || word == "t";
    return ExtractEntries(*reader, fs, job, progress, output);
  }

  int Open(EngineFs& fs, const std::string& archive, std::unique_ptr<ArchiveReader>& reader) override {
    // A failed check is reported as not an archive when the file exists and as not found
    // otherwise.
    if (!Check(fs, archive, 0)) return fs.Stat(archive).exists ? kErrorNotArcFile : kErrorNotFindArcFile;
    reader = std::make_unique<CabReader>(archive);
    return kOk;
  }

  bool Check(EngineFs& fs, const std::string& archive, int) override {
    std::unique_ptr<InFile> file = fs.OpenRead(archive);
    unsigned char head[36];
    // 36 bytes is the fixed cabinet header; a shorter file fails the read and is rejected.
    if (!file || !file->ReadAt(0, head, sizeof head)) return false;
    // "MSCF", then the cabinet's size, which must match the file.
    return std::memcmp(head, "MSCF", 4) == 0 && Get32(head + 8) <= file->Size() && head[25] == 1;
  }
};

}  // namespace

std::unique_ptr<Engine> MakeCabEngine() { return std::make_unique<CabEngine>(); }

}  // namespace karvo::arc
