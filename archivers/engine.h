// One archiver engine behind the DLL interface: its command function, its reader for the listing
// calls, and its archive check.
#pragma once

#include <memory>
#include <string>

#include "archivers/archive_entry.h"
#include "archivers/command_line.h"
#include "archivers/engine_fs.h"

namespace karvo::arc {

class Engine {
 public:
  virtual ~Engine() = default;
  virtual const CommandRules& Rules() const = 0;
  // Runs a parsed command line; `output` receives the messages meant for the caller's buffer.
  virtual int Run(EngineFs& fs, const CommandLine& command, Progress* progress, std::string& output) = 0;
  // The reader of an archive for the listing calls; an error code when it is not one of ours.
  virtual int Open(EngineFs& fs, const std::string& archive, std::unique_ptr<ArchiveReader>& reader) = 0;
  // Whether the file is a valid archive of this format (mode as the DLL interface gives it).
  virtual bool Check(EngineFs& fs, const std::string& archive, int mode) = 0;
  // The format's type code (TAR family: 1 tar, 2 tgz, 3 gz ...); 0 when not one of ours, negative on error.
  virtual int ArchiveType(EngineFs& fs, const std::string& archive);
};

// Parses then runs; response files are read through `fs` and decoded by `decode`.
int RunCommandText(Engine& engine, EngineFs& fs, std::string_view text,
                   const std::function<std::string(std::string_view)>& decode, Progress* progress, std::string& output);

// The engines.
std::unique_ptr<Engine> MakeUnZipEngine();  // extraction, listing, test ("UnZip")
std::unique_ptr<Engine> MakeZipEngine();    // creation, update, removal ("Zip")
std::unique_ptr<Engine> MakeTarEngine();
std::unique_ptr<Engine> MakeLhaEngine();
std::unique_ptr<Engine> MakeCabEngine();  // Windows only: over the system's cabinet library

// The destination folder of a command line without its trailing separator ("" stays "").
std::string FolderOf(const std::string& folder);

}  // namespace karvo::arc
