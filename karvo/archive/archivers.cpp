/*
 * Turns the shared option set into command lines for the format DLLs, runs them, builds
 * self-extracting files and works out an archive's format. CreateArchiver picks one class per
 * format. Each operation builds a TCmdOpt, usually ending with AppendTail (archive, folder,
 * files), and hands it to RunCommand or a ZIP-specific runner. All of these funnel into Run, which
 * converts the line to Shift-JIS, calls the DLL and converts any output back to UTF-8. DLL
 * bindings live in ArchiverServices keyed by name, so every archiver for the same key shares one
 * binding object.
 */
#include "karvo/archive/archivers.h"

#include <array>
#include <utility>

#include "karvo/archive/archive_errors.h"
#include "karvo/archive/cmd_opt.h"
#include "platform/file_system.h"
#include "platform/text/ascii_case.h"
#include "platform/text/codepage.h"
#include "platform/text/paths.h"

namespace karvo::archive {

namespace {

// Modes passed to OpenArchive and CheckArchive while DetectTypeByContent probes a file; the same
// values go to every format.
constexpr uint32_t kDetectOpenMode = 0x800002;
constexpr int kDetectCheckMode = 16;

// Every path, wildcard and command line handed to a DLL passes through here, so the DLL gets
// Utf8ToSjis output rather than UTF-8.
std::string Dll(const std::string& utf8) { return Utf8ToSjis(utf8); }

// Marked noreturn so the base methods below that return int or bool can end in this call without a
// return statement.
[[noreturn]] void Unsupported(const char* message) { throw EArchiver(message); }

// Where a self-extracting archive goes: the archive's name with `extension`, in `folder` when one is
// given.
std::string SfxPath(const std::string& archive, const std::string& folder, std::string_view extension) {
  // For example, archive "b.zip" with ".EXE" becomes "b.EXE" beside the archive, or "D:\out\b.EXE"
  // when folder is "D:\out".
  std::string path = ReplaceExtension(archive, extension);
  if (!folder.empty()) path = JoinPath(folder, FileNamePart(path));
  return path;
}

// The module followed by the archive (and an optional trailer) in a new file.
int WriteSfx(FileSystem& files, const std::string& module, const std::string& archive, const std::string& target,
             const std::string& trailer = {}) {
  // Both files are read whole into memory and written as head, then archive, then trailer, in one
  // WriteFileAtomic call. Any failed read or write throws with the target's name. The 0 result
  // lets MakeSfx overrides return this call directly.
  const std::optional<std::string> head = files.ReadFile(module);
  const std::optional<std::string> body = files.ReadFile(archive);
  if (!head || !body || !files.WriteFileAtomic(target, *head + *body + trailer))
    throw EArchiver("自己解凍書庫 " + target + " を作成できませんでした。");
  return 0;
}

// With no search-path service this returns empty, which every caller treats the same as "module
// not found".
std::string FindModule(ArchiverServices& services, std::string_view name) {
  return services.find_on_search_path ? services.find_on_search_path(name) : std::string();
}

// gw of 1 or more picks Win32; 0 and the unset -1 both pick DOS.
const char* SfxKind(const TArchiverOptions& options) { return options.gw > 0 ? "Win32" : "DOS"; }

// An empty UserOptions adds nothing, so no stray blank word reaches the DLL.
void UserOptions(TCmdOpt& cmd, const TArchiverOptions& options) {
  if (!options.UserOptions.empty()) cmd.Word(options.UserOptions);
}

}  // namespace

// ---- services

std::shared_ptr<TCustomArchiverDll> ArchiverServices::Binding(
    const std::string& key, const std::function<std::shared_ptr<TCustomArchiverDll>()>& make) {
  // operator[] inserts an empty pointer for a new key, so make runs only the first time a key is
  // seen. Later calls return the stored binding and ignore their own make. If make ever returns
  // null, the next call tries again.
  std::shared_ptr<TCustomArchiverDll>& binding = bindings_[key];
  if (!binding) binding = make();
  return binding;
}

// ---- the base: every operation a format lacks says so

void TArchiver::LoadDLL() { Unsupported("Abstract method 'TArchiver.LoadDLL' was called"); }
void TArchiver::FreeDLL() { Unsupported("Abstract method 'TArchiver.FreeDLL' was called"); }
// Listing calls do not throw when a format lacks them: OpenArchive gives no handle, FindFirst and
// FindNext give -1, and CloseArchive gives 0.
ArchiveHandle TArchiver::OpenArchive(WindowHandle, const std::string&, uint32_t) { return nullptr; }
int TArchiver::FindFirst(ArchiveHandle, const std::string&, IndividualInfo*) { return -1; }
int TArchiver::FindNext(ArchiveHandle, IndividualInfo*) { return -1; }
int TArchiver::CloseArchive(ArchiveHandle) { return 0; }
int TArchiver::Pack(const ArchiverRequest&) { Unsupported("この形式では書庫ファイルの作成をサポートしておりません。"); }
int TArchiver::Remove(const ArchiverRequest&) {
  Unsupported("この形式の書庫ではファイルの削除をサポートしておりません。");
}
int TArchiver::Update(const ArchiverRequest&) { Unsupported("この形式の書庫では書庫の更新をサポートしておりません。"); }
int TArchiver::MakeSfx(const ArchiverRequest&) {
  Unsupported("この形式では自己解凍書庫の作成をサポートしておりません。");
}
int TArchiver::ExtractMem(WindowHandle, const std::string&, std::string&) {
  Unsupported("この形式ではメモリへの展開をサポートしておりません。");
}
bool TArchiver::CheckArchive(const std::string&, int) {
  Unsupported("この形式では書庫チェック機能をサポートしておりません。");
}

// command_text_ keeps the UTF-8 line before the DLL is called, so it holds the last attempted
// command even if the call throws. Without an output buffer, or with size 0, the DLL gets nullptr
// and 0. Otherwise a zero-filled buffer of output_size bytes is lent to it.
int TArchiver::Run(const std::function<int(WindowHandle, const char*, char*, uint32_t)>& command,
                   const ArchiverRequest& request, std::string line) {
  command_text_ = std::move(line);
  const std::string dll_line = Dll(command_text_);
  if (!request.output || request.output_size == 0) return command(request.owner, dll_line.c_str(), nullptr, 0);
  std::string buffer(request.output_size, '\0');
  const int result = command(request.owner, dll_line.c_str(), buffer.data(), request.output_size);
  // The buffer is cut at the first NUL. For example, size 4096 with "ok" written leaves 2 bytes. A
  // buffer filled to the end with no NUL stops at output_size, because std::string keeps its own
  // terminator past the data.
  buffer.resize(std::string_view(buffer.c_str()).size());
  *request.output = SjisToUtf8(buffer);
  return result;
}

// Archive, then destination folder, then file names. TTar32 and TSevenZip32 put the archive and
// folder in their own way and call AppendFiles directly.
void TArchiver::AppendTail(TCmdOpt& cmd, const ArchiverRequest& request) {
  cmd.Value("", request.archive);
  cmd.Folder("", request.folder);
  AppendFiles(cmd, request);
}

void TArchiver::AppendFiles(TCmdOpt& cmd, const ArchiverRequest& request) {
  const TArchiverOptions& options = *request.options;
  // A response file is used only when the request asks for one, the options name it, and a file
  // system service exists. Otherwise the names go inline. A failed write throws rather than
  // falling back to inline names.
  if (request.response_file && !options.ResFileName.empty() && services_.files) {
    if (!cmd.ResponseFile(*services_.files, request.files, options.ResFileName))
      throw EArchiver("レスポンスファイル " + options.ResFileName + " を作成できませんでした。");
  } else {
    cmd.Files("", request.files);
  }
  // UserFileList always comes last, after the inline names or the response file.
  if (!options.UserFileList.empty()) cmd.Word(options.UserFileList);
}

// ---- formats over a DLL binding

TDllArchiver::TDllArchiver(ArchiverServices& services, std::string description, std::shared_ptr<TCustomArchiverDll> dll)
    : TArchiver(services), description_(std::move(description)), dll_(std::move(dll)) {}

void TDllArchiver::LoadDLL() { dll_->LoadDLL(); }
void TDllArchiver::FreeDLL() { dll_->FreeDLL(); }

// The converted temporary lives until the end of the full expression, so its c_str stays valid
// through the DLL call.
ArchiveHandle TDllArchiver::OpenArchive(WindowHandle owner, const std::string& archive, uint32_t mode) {
  return dll_->OpenArchive(owner, Dll(archive).c_str(), mode);
}
int TDllArchiver::FindFirst(ArchiveHandle archive, const std::string& wildcard, IndividualInfo* info) {
  return dll_->FindFirst(archive, Dll(wildcard).c_str(), info);
}
int TDllArchiver::FindNext(ArchiveHandle archive, IndividualInfo* info) { return dll_->FindNext(archive, info); }
int TDllArchiver::CloseArchive(ArchiveHandle archive) { return dll_->CloseArchive(archive); }

// The caller sets data's size as the buffer capacity. Time and attribute are not requested.
// Afterwards data is cut to the reported count, capped at the original size. For example, 1024
// bytes lent and 300 written leaves 300; a report of 2000 leaves 1024.
int TDllArchiver::ExtractMem(WindowHandle owner, const std::string& command_line, std::string& data) {
  uint32_t written = 0;
  const int result = dll_->ExtractMem(owner, Dll(command_line).c_str(), reinterpret_cast<unsigned char*>(data.data()),
                                      static_cast<uint32_t>(data.size()), nullptr, nullptr, &written);
  data.resize(std::min<std::size_t>(written, data.size()));
  return result;
}

// Any nonzero DLL result counts as a valid archive.
bool TDllArchiver::CheckArchive(const std::string& archive, int mode) {
  return dll_->CheckArchive(Dll(archive).c_str(), mode) != 0;
}

// The window is registered with the DLL with no callback.
void TDllArchiver::SetOwnerWindow(WindowHandle window) {
  TArchiver::SetOwnerWindow(window);
  dll_->SetOwnerWindowEx(window, nullptr);
}

// The handle is read before the base call, and the DLL is told only when a window was actually
// set.
void TDllArchiver::KillOwnerWindow() {
  WindowHandle window = owner_window();
  TArchiver::KillOwnerWindow();
  if (window) dll_->KillOwnerWindowEx(window);
}

int TDllArchiver::GetArchiveType(const std::string& archive) { return dll_->GetArchiveType(Dll(archive).c_str()); }

// Every format except ZIP runs its commands through the binding's single Command entry point.
int TDllArchiver::RunCommand(const ArchiverRequest& request, const TCmdOpt& cmd) {
  return Run([this](WindowHandle owner, const char* line, char* out,
                    uint32_t size) { return dll_->Command(owner, line, out, size); },
             request, cmd.Text());
}

namespace {

// The binding key is the DLL file name. The lambda captures by reference, which is sound because
// Binding calls it before returning.
std::shared_ptr<TCustomArchiverDll> SingleDll(ArchiverServices& services, const std::string& description,
                                              const std::string& prefix, const std::string& dll_name) {
  return services.Binding(
      dll_name, [&] { return std::make_shared<TArchiverDll>(services.loader, description, prefix, dll_name); });
}

// ---- LHA

class TLha32 final : public TDllArchiver {
 public:
  // Uses the "Unlha" prefix on UNLHA32.DLL through the shared per-DLL binding.
  explicit TLha32(ArchiverServices& services)
      : TDllArchiver(services, kDescription, SingleDll(services, kDescription, "Unlha", "UNLHA32.DLL")) {}

  // Each operation is one command word. Only extraction also demands jse.
  int Extract(const ArchiverRequest& request) override { return Command("x", request, true); }
  int Pack(const ArchiverRequest& request) override { return Command("u", request, false); }
  int Remove(const ArchiverRequest& request) override { return Command("d", request, false); }
  int Update(const ArchiverRequest& request) override { return Command("f", request, false); }
  int MakeSfx(const ArchiverRequest& request) override { return Command("s", request, false); }

 private:
  static constexpr char kDescription[] = "LHA 形式書庫";

  // jso is required for every operation, and jse only when extracting. All byte switches are then
  // written in field order from ByteSwitches, followed by the text switches, exclusions, user
  // options and the tail.
  int Command(const char* word, const ArchiverRequest& request, bool extracting) {
    const TArchiverOptions& o = *request.options;
    // Callers always set these two: without them the DLL's defaults would decide what is overwritten.
    if (extracting && o.jse < 0) throw EArchiver("jse オプションが設定されていません。");
    if (o.jso < 0) throw EArchiver("jso オプションが設定されていません。");
    TCmdOpt cmd;
    cmd.Word(word);
    cmd.Word("-+");
    for (const TArchiverOptions::ByteSwitch& byte_switch : TArchiverOptions::ByteSwitches()) {
      const int value = o.*byte_switch.field;
      // While an owner window is set, n is sent as 1 whatever the options say.
      if (byte_switch.name == "n" && HasOwner())
        cmd.Number("n", 1);
      else
        cmd.Number(byte_switch.name, value);
    }
    cmd.Folder("w", o.w);
    cmd.Value("jo", o.jo);
    cmd.Value("job", o.job);
    cmd.Value("jz", o.jz);
    cmd.Value("gr", o.gr);
    // Each excluded name becomes its own jx switch, in vector order.
    for (const std::string& name : o.jx) cmd.Value("jx", name);
    UserOptions(cmd, o);
    AppendTail(cmd, request);
    return RunCommand(request, cmd);
  }
};

// ---- ZIP, over up to three DLLs

class TZip32 final : public TDllArchiver {
 public:
  // All ZIP archivers share one TZipDll under the key "ZIP". That binding may hold any of three
  // modules: zip, unzip and lmzip.
  explicit TZip32(ArchiverServices& services)
      : TDllArchiver(services, "ZIP 形式書庫",
                     services.Binding("ZIP", [&] { return std::make_shared<TZipDll>(services.loader); })) {}

  // The DLL is loaded first so the presence of each module can be checked. Extraction runs through
  // the unzip entry point even when only the lmzip module is present, and the flags are the same
  // either way.
  int Extract(const ArchiverRequest& request) override {
    zip().LoadDLL();
    if (!zip().UnZipModule() && !zip().LmZipModule())
      throw EArchiver("ZIP 形式書庫の解凍には UNZIP32.DLL または LMZIP32.DLL が必要です。");
    const TArchiverOptions& o = *request.options;
    TCmdOpt cmd(false, ProtectZipBracket);
    cmd.Word("-x");
    cmd.Flag("o", o.c == 1);
    cmd.Flag("-i", o.n > 0 || HasOwner());
    cmd.Flag("j", o.x == 0);
    UserOptions(cmd, o);
    AppendTail(cmd, request);
    return RunUnZip(request, cmd);
  }

  int Pack(const ArchiverRequest& request) override { return Create("", request); }
  int Remove(const ArchiverRequest& request) override { return Create("-d", request); }
  int Update(const ArchiverRequest& request) override { return Create("-f", request); }

  // Needs the zip module plus a stub on the search path: sfx32gui.dat when gw > 0, else sfx16.dat.
  // The stub and archive are joined into the .EXE first, and only then does the zip command run on
  // that finished target. Reversing the order would point the DLL at a file that does not yet
  // exist.
  int MakeSfx(const ArchiverRequest& request) override {
    const TArchiverOptions& o = *request.options;
    zip().LoadDLL();
    if (!zip().ZipModule()) throw ESfxNoRequiredFile("ZIP", SfxKind(o), TZipDll::kZipDll);
    const char* module_name = o.gw > 0 ? "sfx32gui.dat" : "sfx16.dat";
    const std::string module = FindModule(services(), module_name);
    if (module.empty()) throw ESfxNoRequiredFile("ZIP", SfxKind(o), module_name);
    const std::string target = SfxPath(request.archive, request.folder, ".EXE");
    WriteSfx(*services().files, module, request.archive, target);
    TCmdOpt cmd;
    cmd.Word("-A");
    cmd.Value("", target);  // quoted: a path with blanks stays one word
    return RunZip(request, cmd);
  }

 private:
  // The "ZIP" key is filled by this class's constructor with a TZipDll, which is what makes this
  // downcast hold.
  TZipDll& zip() { return static_cast<TZipDll&>(dll()); }

  // An empty word means pack, "-d" remove and "-f" update. The zip module wins over lmzip, and
  // with neither present this throws. For example, with the zip module, a=-1, r=1 and x=0, the
  // flags are D, r and j; a=2 would set S and drop D.
  int Create(const char* word, const ArchiverRequest& request) {
    const TArchiverOptions& o = *request.options;
    zip().LoadDLL();
    TCmdOpt cmd(false, ProtectZipBracket);
    if (*word) cmd.Word(word);
    if (zip().ZipModule()) {
      cmd.Flag("S", o.a > 0);
      cmd.Flag("D", o.a < 2);
      cmd.Flag("v", o.l > 0);
      cmd.Flag("q", o.n > 0);
      cmd.Flag("r", o.r > 0);
      cmd.Flag("o", o.n > 0);
      cmd.Flag("u", o.u > 0);
      cmd.Flag("j", o.x == 0);
      cmd.Flag("FF", o.jc > 0);
      cmd.Flag("k", o.ji > 0);
      cmd.Number("", o.jm);
      cmd.Flag("J", o.gd > 0);
    } else if (zip().LmZipModule()) {
      // Only packing adds "-ru" and first deletes the existing archive, so the result holds just
      // the given files. Remove and update pass through unchanged.
      if (!*word) {
        cmd.Word("-ru");
        // This DLL adds to an existing archive rather than replacing it.
        if (services().files) services().files->RemoveFile(request.archive);
      }
      cmd.Flag("o", o.c == 1);
      cmd.Flag("j", o.x == 0);
    } else {
      throw EArchiver("ZIP 形式書庫の作成には ZIP32J.DLL または LMZIP32.DLL が必要です。");
    }
    UserOptions(cmd, o);
    AppendTail(cmd, request);
    return RunZip(request, cmd);
  }

  // Packing, removal, update and SFX go through the zip entry point; extraction goes through
  // RunUnZip's unzip entry point.
  int RunZip(const ArchiverRequest& request, const TCmdOpt& cmd) {
    return Run([this](WindowHandle owner, const char* line, char* out,
                      uint32_t size) { return zip().ZipCommand(owner, line, out, size); },
               request, cmd.Text());
  }
  int RunUnZip(const ArchiverRequest& request, const TCmdOpt& cmd) {
    return Run([this](WindowHandle owner, const char* line, char* out,
                      uint32_t size) { return zip().UnZipCommand(owner, line, out, size); },
               request, cmd.Text());
  }
};

// ---- CAB

class TCab32 final : public TDllArchiver {
 public:
  // Uses the "Cab" prefix on CAB32.DLL. Remove and Update stay unsupported and throw from the
  // base.
  explicit TCab32(ArchiverServices& services)
      : TDllArchiver(services, kDescription, SingleDll(services, kDescription, "Cab", "CAB32.DLL")) {}

  int Extract(const ArchiverRequest& request) override { return Command("-x", request); }
  int Pack(const ArchiverRequest& request) override { return Command("-a", request); }
  int MakeSfx(const ArchiverRequest& request) override { return Command("-f", request); }

 private:
  static constexpr char kDescription[] = "CAB 形式書庫";

  int Command(const char* word, const ArchiverRequest& request) {
    const TArchiverOptions& o = *request.options;
    TCmdOpt cmd;
    cmd.Word(word);
    cmd.Flag("o", o.c == 1);
    cmd.Flag("i", o.n > 0 || HasOwner());
    cmd.Flag("r", o.r > 0);
    // The work folder w is passed under the switch name "h".
    cmd.Folder("h", o.w);
    cmd.Flag("j", o.x == 0);
    cmd.Flag("q", o.ji > 0);
    UserOptions(cmd, o);
    AppendTail(cmd, request);
    return RunCommand(request, cmd);
  }
};

// ---- ARJ (extraction only)

class TArj32 final : public TDllArchiver {
 public:
  // Only extraction is offered. No switch from the option set applies except UserOptions.
  explicit TArj32(ArchiverServices& services)
      : TDllArchiver(services, kDescription, SingleDll(services, kDescription, "Unarj", "UNARJ32J.DLL")) {}

  int Extract(const ArchiverRequest& request) override {
    TCmdOpt cmd;
    cmd.Word("x");
    UserOptions(cmd, *request.options);
    AppendTail(cmd, request);
    return RunCommand(request, cmd);
  }

 private:
  static constexpr char kDescription[] = "ARJ 形式書庫";
};

// ---- the TAR family

class TTar32 : public TDllArchiver {
 public:
  // Base for the tar family. TTgz32 and TBZ232 change only the compression word and whether an SFX
  // is allowed, and all three share the TAR32.DLL binding.
  explicit TTar32(ArchiverServices& services)
      : TDllArchiver(services, kDescription, SingleDll(services, kDescription, "Tar", "TAR32.DLL")) {}

  int Extract(const ArchiverRequest& request) override { return Command("x", request); }
  int Pack(const ArchiverRequest& request) override { return Command("c", request); }

  // No DLL call is made: the SFX is kmtarsef.exe followed by the archive, and the result is
  // WriteSfx's 0.
  int MakeSfx(const ArchiverRequest& request) override {
    if (RefusesSfx()) throw EArchiver("BZ2 形式書庫は自己解凍形式にできません。");
    const std::string module = FindModule(services(), "kmtarsef.exe");
    if (module.empty()) throw ESfxNoRequiredFile("tar/tgz", SfxKind(*request.options), "kmtarsef.exe");
    return WriteSfx(*services().files, module, request.archive, SfxPath(request.archive, request.folder, ".EXE"));
  }

 protected:
  static constexpr char kDescription[] = "tar/tgz/taz/bz2 形式書庫";
  virtual void Compression(TCmdOpt&, const TArchiverOptions&) {}
  virtual bool RefusesSfx() const { return false; }

 private:
  int Command(const char* word, const ArchiverRequest& request) {
    const TArchiverOptions& o = *request.options;
    TCmdOpt cmd(true);
    cmd.Word(word);
    cmd.Flag("AH", o.a > 0);
    cmd.Flag("I", o.a == 0);
    cmd.Flag("-display-dialog=0", !HasOwner() && o.n > 0);
    cmd.Flag("g", o.o > 0);
    if (o.p >= 0) cmd.Word("-check-all-path=" + std::to_string(o.p));
    if (o.x >= 0) cmd.Word("-use-directory=" + std::to_string(o.x));
    Compression(cmd, o);
    UserOptions(cmd, o);
    cmd.Value("f", request.archive);
    cmd.Folder("o", request.folder);
    AppendFiles(cmd, request);
    return RunCommand(request, cmd);
  }
};

class TTgz32 final : public TTar32 {
 public:
  using TTar32::TTar32;

 protected:
  // For example, jm=6 gives "-z6", while jm of 0 or -1 gives a plain "-z".
  void Compression(TCmdOpt& cmd, const TArchiverOptions& o) override {
    cmd.Word(o.jm > 0 ? "-z" + std::to_string(o.jm) : std::string("-z"));
  }
};

class TBZ232 final : public TTar32 {
 public:
  using TTar32::TTar32;

 protected:
  // Same pattern: jm=9 gives "-B9", and jm of 0 or -1 gives a plain "-B".
  void Compression(TCmdOpt& cmd, const TArchiverOptions& o) override {
    cmd.Word(o.jm > 0 ? "-B" + std::to_string(o.jm) : std::string("-B"));
  }
  // The BZ2 format never reaches the module search in MakeSfx.
  bool RefusesSfx() const override { return true; }
};

// ---- RAR (extraction only)

class TRar32 final : public TDllArchiver {
 public:
  explicit TRar32(ArchiverServices& services)
      : TDllArchiver(services, kDescription, SingleDll(services, kDescription, "Unrar", "UNRAR32.DLL")) {}

  int Extract(const ArchiverRequest& request) override {
    const TArchiverOptions& o = *request.options;
    TCmdOpt cmd;
    // Folders are kept unless x is 0, as every other format does.
    cmd.Word(o.x != 0 ? "-x" : "-e");
    // "u" is set when c is 0 or unset, and dropped only when c is 1 or more.
    cmd.Flag("u", o.c <= 0);
    cmd.Flag("y", o.m > 0);
    cmd.Flag("s", o.p > 0);
    UserOptions(cmd, o);
    AppendTail(cmd, request);
    return RunCommand(request, cmd);
  }

 private:
  static constexpr char kDescription[] = "RAR 形式書庫";
};

// ---- BGA

class TBGA32 final : public TDllArchiver {
 public:
  explicit TBGA32(ArchiverServices& services)
      : TDllArchiver(services, kDescription, SingleDll(services, kDescription, "Bga", "BGA32.DLL")) {}

  int Extract(const ArchiverRequest& request) override { return Command("x", request); }
  int Pack(const ArchiverRequest& request) override { return Command("a", request); }
  int Remove(const ArchiverRequest& request) override { return Command("d", request); }
  int MakeSfx(const ArchiverRequest& request) override { return Command("s", request); }

 private:
  static constexpr char kDescription[] = "BGA 形式書庫";

  // Exactly one of "-n" or "-o" is always written, with "-n" for an unset c. Unlike LHA and CAB, j
  // is set for an unset x too.
  int Command(const char* word, const ArchiverRequest& request) {
    const TArchiverOptions& o = *request.options;
    TCmdOpt cmd;
    cmd.Word(word);
    cmd.Flag("a", o.a > 0);
    cmd.Word(o.c <= 0 ? "-n" : "-o");
    cmd.Flag("i", o.n > 0 || HasOwner());
    cmd.Flag("r", o.r > 0);
    cmd.Flag("j", o.x <= 0);
    cmd.Number("l", o.jm);
    UserOptions(cmd, o);
    AppendTail(cmd, request);
    return RunCommand(request, cmd);
  }
};

// ---- YZ1

class TYZ1 final : public TDllArchiver {
 public:
  explicit TYZ1(ArchiverServices& services)
      : TDllArchiver(services, kDescription, SingleDll(services, kDescription, "Yz1", "YZ1.DLL")) {}

  // Only a missing DLL is turned into this format's own message; other load errors pass through
  // unchanged.
  void LoadDLL() override {
    try {
      TDllArchiver::LoadDLL();
    } catch (const ENoArchiverDLL&) {
      throw EArchiver("Yz1 形式書庫を扱うには YZ1.DLL が必要です。");
    }
  }

  int Extract(const ArchiverRequest& request) override { return Command("x", request); }
  int Pack(const ArchiverRequest& request) override { return Command("c", request); }

  // Win32 tries yzw32cui.sfx, then yzdec.exe; DOS takes only yzdos16.sfx. The archive is read here
  // just to learn its size, and then read again by WriteSfx.
  int MakeSfx(const ArchiverRequest& request) override {
    const TArchiverOptions& o = *request.options;
    std::string module;
    if (o.gw > 0) {
      module = FindModule(services(), "yzw32cui.sfx");
      if (module.empty()) module = FindModule(services(), "yzdec.exe");
      if (module.empty())
        throw EArchiver("yz1 書庫からのWin32自己解凍書庫の作成には yzw32cui.sfx か yzdec.exe が必要です。");
    } else {
      module = FindModule(services(), "yzdos16.sfx");
      if (module.empty()) throw EArchiver("yz1 書庫からのDOS自己解凍書庫の作成には yzdos16.sfx が必要です。");
    }
    const std::optional<std::string> archive = services().files->ReadFile(request.archive);
    const uint64_t size = archive ? archive->size() : 0;
    std::string trailer;  // the archive's size, 32-bit big-endian
    // Four bytes, most significant first; a size of 74565 (0x12345) gives 00 01 23 45. Bits above
    // 32 are dropped, and a failed read gives zero, though WriteSfx then throws anyway.
    for (int shift = 24; shift >= 0; shift -= 8) trailer += static_cast<char>((size >> shift) & 0xFF);
    return WriteSfx(*services().files, module, request.archive, SfxPath(request.archive, request.folder, ".exe"),
                    trailer);
  }

 private:
  static constexpr char kDescription[] = "YZ1 形式書庫";

  // m maps to y as 0→2, 1→1, 2→2, 9→0, and anything else gives -1. When y is 2, c is forced to 2;
  // otherwise c is copied. For example, m=1 and c=0 give c 0 and y 1, while m=0 gives c 2 and y 2.
  int Command(const char* word, const ArchiverRequest& request) {
    const TArchiverOptions& o = *request.options;
    int overwrite = -1;
    switch (o.m) {
      case 0: overwrite = 2; break;
      case 1: overwrite = 1; break;
      case 2: overwrite = 2; break;
      case 9: overwrite = 0; break;
      default: break;
    }
    const int confirm = overwrite == 2 ? 2 : o.c;
    TCmdOpt cmd;
    cmd.Word(word);
    cmd.Word("-+");
    cmd.Number("c", confirm);
    cmd.Number("y", overwrite);
    cmd.Flag("i", o.n > 0 || HasOwner());
    cmd.Number("z", o.p);
    cmd.Number("x", o.x);
    UserOptions(cmd, o);
    AppendTail(cmd, request);
    return RunCommand(request, cmd);
  }
};

// ---- 7z

class TSevenZip32 final : public TDllArchiver {
 public:
  // Uses the "SevenZip" prefix on 7-zip32.dll. Update stays unsupported and throws from the base.
  explicit TSevenZip32(ArchiverServices& services)
      : TDllArchiver(services, kDescription, SingleDll(services, kDescription, "SevenZip", "7-zip32.dll")) {}

  int Extract(const ArchiverRequest& request) override {
    // Only x == 0 flattens with "e"; an unset x keeps folders with "x".
    return Command(request.options->x == 0 ? "e" : "x", request, true);
  }
  int Pack(const ArchiverRequest& request) override { return Command("u", request, false); }
  int Remove(const ArchiverRequest& request) override { return Command("d", request, false); }

  // Only Win32 is accepted. The 7z.sfx module is looked for first in the folder the
  // seven_zip_folder service reports, and only if the file exists there; otherwise on the search
  // path.
  int MakeSfx(const ArchiverRequest& request) override {
    if (request.options->gw <= 0) throw EArchiver("16bit SFX を作成することはできません。");
    std::string module;
    if (services().seven_zip_folder) {
      const std::string folder = services().seven_zip_folder();
      if (!folder.empty() && services().files->FileExists(JoinPath(folder, kModule)))
        module = JoinPath(folder, kModule);
    }
    if (module.empty()) module = FindModule(services(), kModule);
    if (module.empty()) throw ESfxNoRequiredFile("7z", "Win32", kModule);
    return WriteSfx(*services().files, module, request.archive, SfxPath(request.archive, request.folder, ".exe"));
  }

  // The modules this format knows; the first is the one used.
  static constexpr std::array<const char*, 5> kModules{"7z.sfx", "7zC.sfx", "7zCon.sfx", "7zS.sfx", "7zSD.sfx"};

 private:
  static constexpr char kDescription[] = "7z 形式書庫";
  static constexpr const char* kModule = kModules[0];

  // The overwrite word follows a precedence when extracting: m == 2 gives "-aou", else jn > 0
  // gives "-aos", else c > 0 gives "-aoa", else none. For recursion, r of 0 gives "-r-" and r of 2
  // or more gives "-r", while 1 and unset give nothing. The output folder is added only when
  // extracting.
  int Command(const char* word, const ArchiverRequest& request, bool extracting) {
    const TArchiverOptions& o = *request.options;
    TCmdOpt cmd;
    cmd.Word(word);
    if (extracting) {
      if (o.m == 2)
        cmd.Word("-aou");
      else if (o.jn > 0)
        cmd.Word("-aos");
      else if (o.c > 0)
        cmd.Word("-aoa");
    }
    cmd.Word("-ms=off");
    cmd.Flag("hide", o.n > 0);
    if (o.r == 0) cmd.Word("-r-");
    if (o.r > 1) cmd.Word("-r");
    cmd.Folder("w", o.w);
    cmd.Flag("y", o.y > 0);
    for (const std::string& name : o.jx) cmd.Value("x!", name);
    if (extracting) cmd.Folder("o", request.folder);
    UserOptions(cmd, o);
    cmd.Value("", request.archive);
    AppendFiles(cmd, request);
    return RunCommand(request, cmd);
  }
};

}  // namespace

// Types with no class here, such as atGCA, atAutoDetect or atNone, give nullptr.
std::unique_ptr<TArchiver> CreateArchiver(TArchiverType type, ArchiverServices& services) {
  switch (type) {
    case TArchiverType::atLha: return std::make_unique<TLha32>(services);
    case TArchiverType::atZip: return std::make_unique<TZip32>(services);
    case TArchiverType::atCab: return std::make_unique<TCab32>(services);
    case TArchiverType::atArj: return std::make_unique<TArj32>(services);
    case TArchiverType::atTar: return std::make_unique<TTar32>(services);
    case TArchiverType::atTgz: return std::make_unique<TTgz32>(services);
    case TArchiverType::atBZ2: return std::make_unique<TBZ232>(services);
    case TArchiverType::atRar: return std::make_unique<TRar32>(services);
    case TArchiverType::atBga: return std::make_unique<TBGA32>(services);
    case TArchiverType::atYz1: return std::make_unique<TYZ1>(services);
    case TArchiverType::at7z: return std::make_unique<TSevenZip32>(services);
    default: return nullptr;
  }
}

TArchiverType TypeByExtension(std::string_view path) {
  static const std::pair<const char*, TArchiverType> kTable[] = {
      {".lzh", TArchiverType::atLha},        {".cab", TArchiverType::atCab}, {".zip", TArchiverType::atZip},
      {".jar", TArchiverType::atZip},        {".ear", TArchiverType::atZip}, {".war", TArchiverType::atZip},
      {".arj", TArchiverType::atArj},        {".rar", TArchiverType::atRar}, {".yz1", TArchiverType::atYz1},
      {".gca", TArchiverType::atGCA},        {".gza", TArchiverType::atBga}, {".bza", TArchiverType::atBga},
      {".bz2", TArchiverType::atBZ2},        {".a", TArchiverType::atTar},   {".lib", TArchiverType::atTar},
      {".tar", TArchiverType::atTar},        {".deb", TArchiverType::atTar}, {".rpm", TArchiverType::atTar},
      {".cpio", TArchiverType::atTar},       {".z", TArchiverType::atTgz},   {".gz", TArchiverType::atTgz},
      {".tgz", TArchiverType::atTgz},        {".taz", TArchiverType::atTgz}, {".7z", TArchiverType::at7z},
      {".exe", TArchiverType::atAutoDetect},
  };
  // Only the file-name part is lowercased and searched, so dots in folder names are ignored. For
  // example, "Backup.TAR.GZ" yields ".gz" and so atTgz, "README" has no dot and yields atNone, and
  // ".exe" yields atAutoDetect.
  const std::string name = AsciiLowered(FileNamePart(std::string(path)));
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return TArchiverType::atNone;
  const std::string_view extension = std::string_view(name).substr(dot);
  for (const auto& [known, type] : kTable) {
    if (extension == known) return type;
  }
  return TArchiverType::atNone;
}

// Only names ending in .exe are probed by content; any other unknown suffix is atNone at once.
TArchiverType DetectTypeByName(const std::string& path, ArchiverServices& services) {
  const TArchiverType type = TypeByExtension(path);
  return type == TArchiverType::atAutoDetect ? DetectTypeByContent(path, services) : type;
}

// Probes each DLL in a fixed order, and the first that passes both CheckArchive and OpenArchive
// wins. A file accepted by two DLLs therefore resolves to the earlier one. If none match, the tar
// DLL's GetArchiveType decides among tar, tgz and bz2.
TArchiverType DetectTypeByContent(const std::string& path, ArchiverServices& services) {
  static constexpr TArchiverType kOrder[] = {TArchiverType::atLha, TArchiverType::atCab, TArchiverType::atYz1,
                                             TArchiverType::atBga, TArchiverType::atZip, TArchiverType::atArj,
                                             TArchiverType::atRar};
  for (TArchiverType type : kOrder) {
    // Each question on its own: a missing or failing DLL only means "not this one".
    try {
      std::unique_ptr<TArchiver> archiver = CreateArchiver(type, services);
      // Passing the check alone is not enough: the archive must also open, and the handle is
      // closed right away.
      if (!archiver->CheckArchive(path, kDetectCheckMode)) continue;
      if (ArchiveHandle handle = archiver->OpenArchive(nullptr, path, kDetectOpenMode)) {
        archiver->CloseArchive(handle);
        return type;
      }
    } catch (...) {
    }
  }
  try {
    TTar32 tar(services);
    // Results 1, 2 to 5, and 6 to 7 map to the three tar types. Any other result, or any
    // exception, yields atNone.
    switch (tar.GetArchiveType(path)) {
      case 1: return TArchiverType::atTar;
      case 2:
      case 3:
      case 4:
      case 5: return TArchiverType::atTgz;
      case 6:
      case 7: return TArchiverType::atBZ2;
      default: return TArchiverType::atNone;
    }
  } catch (...) {
    return TArchiverType::atNone;
  }
}

}  // namespace karvo::archive
