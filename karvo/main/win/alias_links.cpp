// The alias subsystem's links to the other areas (see alias_links.h).
#include "karvo/main/win/alias_links.h"

#include "karvo/archive/archive_errors.h"
#include "karvo/archive/archive_file.h"
#include "karvo/archive/win/archive_services_win.h"
#include "karvo/common/log_lines.h"
#include "platform/app_locations.h"
#include "platform/text/paths.h"

namespace karvo {

std::optional<uint64_t> AliasLinks::QueueCopyJob(const CopyRequest& request) {
  copying::CopyJob job;
  job.source = request.source;
  job.destination = request.destination;
  job.copy = request.copy;
  for (const CopyEntry& entry : request.entries) job.entries.push_back({entry.name, entry.folder});
  job.preset = static_cast<copying::Preset>(request.preset);
  job.date_filter = request.date_filter;
  job.exclude = request.exclude;
  return operations_.Engine().QueueWithTicket(std::move(job));
}

bool AliasLinks::ArchiveTypeKnown(const std::string& path) {
  try {
    return archive::DetectTypeByName(path, archive::win::ProgramArchiverServices()) != archive::TArchiverType::atNone;
  } catch (const archive::EArchiver&) {
    return false;
  }
}

void AliasLinks::Pack(const std::string& archive_path, const std::string& folder,
                      const std::vector<std::string>& names) {
  form_.AppendLog(log_line::Compress(archive_path));
  try {
    archive::TArchiveFile archive(archive::win::ProgramArchiverServices(), folders_,
                                  archive::win::HiddenProgressWindows());
    archive.SetFileName(archive_path);
    archive.Options.r = 2;
    archive.Options.x = 1;
    archive.Options.ResFileName = ProgramFile("pach.wok");
    const int result = archive.PackFiles(form_.hwnd(), nullptr, names, StripTailYen(folder) + "\\");
    if (result == 0) {
      form_.AppendLog(log_line::CompressTarget(FileNamePart(archive_path)));
    } else {
      form_.AppendLog(
          log_line::WithResult(log_line::Arrow(FileNamePart(archive_path)) + "...", log_line::Result::kFailed));
    }
  } catch (const archive::EArchiver& error) {
    form_.AppendLog(
        log_line::WithResult(log_line::Arrow(FileNamePart(archive_path)) + "...", log_line::Result::kFailed));
    prompter_.Ask({error.what(), "", PromptIcon::Error, PromptButtons::Ok});
  }
}

}  // namespace karvo
