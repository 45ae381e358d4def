// The archive formats: one class per format, each knowing its DLL, the command words of its operations
// and how the shared option set becomes that DLL's switches; and how a file's format is found.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/archive/archiver_dll.h"
#include "karvo/archive/archiver_options.h"

namespace karvo {
class FileSystem;
}

namespace karvo::archive {

enum class TArchiverType {
  atLha,
  atZip,
  atCab,
  atArj,
  atTar,
  atTgz,
  atBZ2,
  atRar,
  atBga,
  atYz1,
  atGCA,
  atBel,
  at7z,
  atNone,
  atAutoDetect
};

// What the formats need from outside: the DLL loader, files (response files, self-extracting
// archives), and where helper modules are found.
struct ArchiverServices {
  std::shared_ptr<ArchiverModuleLoader> loader;
  FileSystem* files = nullptr;
  // The full path of a file found on the program's search path; empty when there is none.
  std::function<std::string(std::string_view name)> find_on_search_path;
  // The installation folder of the 7z tools; empty when not installed.
  std::function<std::string()> seven_zip_folder;

  // One binding per DLL for the whole run, shared by every format object.
  std::shared_ptr<TCustomArchiverDll> Binding(const std::string& key,
                                              const std::function<std::shared_ptr<TCustomArchiverDll>()>& make);

 private:
  std::map<std::string, std::shared_ptr<TCustomArchiverDll>> bindings_;
};

// One operation's arguments. Names and paths are UTF-8.
struct ArchiverRequest {
  WindowHandle owner = nullptr;  // the window passed to the DLL
  std::string archive;
  std::vector<std::string> files;
  std::string folder;  // destination (extract) or base (pack, remove, update)
  const TArchiverOptions* options = nullptr;
  bool response_file = false;     // the names go through the options' response file
  std::string* output = nullptr;  // receives the DLL's text output
  uint32_t output_size = 0;
};

class TArchiver {
 public:
  explicit TArchiver(ArchiverServices& services) : services_(services) {}
  virtual ~TArchiver() = default;
  TArchiver(const TArchiver&) = delete;
  TArchiver& operator=(const TArchiver&) = delete;

  virtual std::string Description() const = 0;

  virtual void LoadDLL();
  virtual void FreeDLL();
  virtual ArchiveHandle OpenArchive(WindowHandle owner, const std::string& archive, uint32_t mode);
  virtual int FindFirst(ArchiveHandle archive, const std::string& wildcard, IndividualInfo* info);
  virtual int FindNext(ArchiveHandle archive, IndividualInfo* info);
  virtual int CloseArchive(ArchiveHandle archive);
  virtual int Extract(const ArchiverRequest& request) = 0;
  virtual int Pack(const ArchiverRequest& request);
  virtual int Remove(const ArchiverRequest& request);
  virtual int Update(const ArchiverRequest& request);
  // Makes a self-extracting archive of request.archive in request.folder (empty: beside the archive).
  virtual int MakeSfx(const ArchiverRequest& request);
  virtual int ExtractMem(WindowHandle owner, const std::string& command_line, std::string& data);
  virtual bool CheckArchive(const std::string& archive, int mode);
  // The window that receives the DLL's progress messages while it is set.
  virtual void SetOwnerWindow(WindowHandle window) { owner_window_ = window; }
  virtual void KillOwnerWindow() { owner_window_ = nullptr; }

  // The last command line built (UTF-8).
  const std::string& CommandText() const { return command_text_; }
  bool HasOwner() const { return owner_window_ != nullptr; }

 protected:
  ArchiverServices& services() { return services_; }
  WindowHandle owner_window() const { return owner_window_; }
  // Stores the command line and runs it through `command` (converted to the DLLs' code page); the
  // DLL's output is converted back into request.output.
  int Run(const std::function<int(WindowHandle, const char*, char*, uint32_t)>& command, const ArchiverRequest& request,
          std::string line);
  // Archive quoted, destination folder quoted with "\", then the names (through the response file when
  // the request says so) and UserFileList.
  void AppendTail(class TCmdOpt& cmd, const ArchiverRequest& request);
  void AppendFiles(class TCmdOpt& cmd, const ArchiverRequest& request);

 private:
  ArchiverServices& services_;
  WindowHandle owner_window_ = nullptr;
  std::string command_text_;
};

// A format over a DLL binding: the listing calls, CheckArchive, ExtractMem and the owner window go to
// it.
class TDllArchiver : public TArchiver {
 public:
  TDllArchiver(ArchiverServices& services, std::string description, std::shared_ptr<TCustomArchiverDll> dll);
  std::string Description() const override { return description_; }
  void LoadDLL() override;
  void FreeDLL() override;
  ArchiveHandle OpenArchive(WindowHandle owner, const std::string& archive, uint32_t mode) override;
  int FindFirst(ArchiveHandle archive, const std::string& wildcard, IndividualInfo* info) override;
  int FindNext(ArchiveHandle archive, IndividualInfo* info) override;
  int CloseArchive(ArchiveHandle archive) override;
  int ExtractMem(WindowHandle owner, const std::string& command_line, std::string& data) override;
  bool CheckArchive(const std::string& archive, int mode) override;
  // Also tells the DLL, so that its progress messages go to the window.
  void SetOwnerWindow(WindowHandle window) override;
  void KillOwnerWindow() override;
  int GetArchiveType(const std::string& archive);

 protected:
  TCustomArchiverDll& dll() { return *dll_; }
  // Runs the command line through the DLL's command function.
  int RunCommand(const ArchiverRequest& request, const TCmdOpt& cmd);

 private:
  std::string description_;
  std::shared_ptr<TCustomArchiverDll> dll_;
};

std::unique_ptr<TArchiver> CreateArchiver(TArchiverType type, ArchiverServices& services);

// By extension, any letter case; ".exe" gives atAutoDetect (the content decides), unknown names atNone.
TArchiverType TypeByExtension(std::string_view path);
// TypeByExtension, with the content deciding for ".exe".
TArchiverType DetectTypeByName(const std::string& path, ArchiverServices& services);
// Asks the DLLs in turn (LHA, CAB, YZ1, BGA, ZIP, ARJ, RAR), then TAR's archive type.
TArchiverType DetectTypeByContent(const std::string& path, ArchiverServices& services);

}  // namespace karvo::archive
