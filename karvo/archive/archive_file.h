// The one object through which the program handles an archive: it takes a file name, finds the
// format, and lists, extracts, packs, removes and makes self-extracting archives, reporting progress
// through an event when one is set. Created per use.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "karvo/archive/archivers.h"

namespace karvo {
class FolderService;
}

namespace karvo::archive {

class TArchiveFile;

// State: kExtractBegin/InProcess/End, or kPackListing while the names to pack are gathered (info then
// carries the name found in source_file_name). Setting abort stops the operation.
using TArchiverProgressEvent =
    std::function<void(TArchiveFile& sender, unsigned state, const ExtractingInfoEx* info, bool& abort)>;
inline constexpr unsigned kPackListing = 0x100;

// The window the DLLs send their progress messages to (Win32: a hidden window; tests may give none).
class ArchiveProgressWindow {
 public:
  virtual ~ArchiveProgressWindow() = default;
  virtual WindowHandle Handle() const = 0;
};
// Makes the window; each progress message calls `handler`, whose answer true asks the DLL to stop.
using ProgressWindowMaker = std::function<std::unique_ptr<ArchiveProgressWindow>(
    std::function<bool(unsigned state, const ExtractingInfoEx* info)> handler)>;

// The result of an operation stopped by the progress event before the DLL was called.
inline constexpr int kArchiveAborted = 32800;

class TArchiveFile {
 public:
  TArchiveFile(ArchiverServices& services, FolderService& folders, ProgressWindowMaker make_window = {});
  ~TArchiveFile();

  // Sets the type from the name (the content decides for ".exe"), then stores the name.
  void SetFileName(const std::string& path);
  const std::string& FileName() const { return file_name_; }

  TArchiverType ArchiverType() const { return type_; }
  // atLha ... at7z make the matching format object; atNone changes nothing; atAutoDetect is stored and
  // keeps the format object; atGCA and atBel raise EArchiver.
  void SetArchiverType(TArchiverType type);

  TArchiverOptions Options;
  TArchiverProgressEvent OnProgress;

  // The DLL's text output goes into a buffer of this size (0: none).
  void SetOutputSize(uint32_t size);
  const std::string& Output() const { return output_; }
  const std::string& CommandText() const { return command_text_; }

  bool OpenArchive(WindowHandle owner, uint32_t mode);
  int FindFirst(const std::string& wildcard, IndividualInfo* info);
  int FindNext(IndividualInfo* info);
  void CloseArchive();

  // options: null for Options.
  int ExtractFiles(WindowHandle owner, const TArchiverOptions* options, const std::vector<std::string>& names,
                   const std::string& folder);
  int PackFiles(WindowHandle owner, const TArchiverOptions* options, const std::vector<std::string>& names,
                const std::string& base_folder);
  int DeleteFiles(WindowHandle owner, const TArchiverOptions* options, const std::vector<std::string>& names,
                  const std::string& base_folder);
  // Replaces entries with the newer files of the same names (the format's update word).
  int UpdateFiles(WindowHandle owner, const TArchiverOptions* options, const std::vector<std::string>& names,
                  const std::string& base_folder);
  int MakeSfx(WindowHandle owner, const TArchiverOptions* options, const std::string& output_folder);

  // The names packing with the facade's own filter gives (relative to the base folder, sorted, without
  // duplicates); false when the progress event aborted.
  bool ExpandPackNames(const TArchiverOptions& options, const std::vector<std::string>& names,
                       const std::string& base_folder, std::vector<std::string>& expanded);

 private:
  void SettleType();
  TArchiver& Format();
  // Runs one format operation with progress attached and the command text copied afterwards.
  int Operate(WindowHandle owner, const TArchiverOptions& options, TResFileUse use, std::vector<std::string> names,
              const std::string& folder, int (TArchiver::*operation)(const ArchiverRequest&));
  void AttachProgress();
  void DetachProgress();
  bool Report(unsigned state, const ExtractingInfoEx* info);

  ArchiverServices& services_;
  FolderService& folders_;
  ProgressWindowMaker make_window_;
  std::unique_ptr<ArchiveProgressWindow> window_;
  std::string file_name_;
  TArchiverType type_ = TArchiverType::atAutoDetect;
  std::unique_ptr<TArchiver> format_;
  ArchiveHandle handle_ = nullptr;
  uint32_t output_size_ = 0;
  std::string output_;
  std::string command_text_;
};

}  // namespace karvo::archive
