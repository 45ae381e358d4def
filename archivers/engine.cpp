// Shared parts of the engines (see engine.h).
#include "archivers/engine.h"

namespace karvo::arc {

// The default for engines that have no type codes: 0 is the "not one of ours" answer in the
// contract of ArchiveType.
int Engine::ArchiveType(EngineFs&, const std::string&) { return 0; }

int RunCommandText(Engine& engine, EngineFs& fs, std::string_view text,
                   const std::function<std::string(std::string_view)>& decode, Progress* progress,
                   std::string& output) {
  CommandLine command;
  // A response file that cannot be opened, is larger than 64 MiB (64 << 20 bytes) or reads short
  // gives no text; ParseCommandLine receives that empty optional and decides what it means.
  const auto read_response = [&fs, &decode](const std::string& path) -> std::optional<std::string> {
    std::unique_ptr<InFile> file = fs.OpenRead(path);
    if (!file || file->Size() > (64u << 20)) return std::nullopt;
    std::string bytes(file->Size(), '\0');
    if (!file->ReadAt(0, bytes.data(), bytes.size())) return std::nullopt;
    return decode(bytes);
  };
  // A parse error is returned as it is, and the engine is never run for that text.
  const int parsed = ParseCommandLine(text, engine.Rules(), read_response, command);
  if (parsed != kOk) return parsed;
  return engine.Run(fs, command, progress, output);
}

std::string FolderOf(const std::string& folder) {
  std::string result = folder;
  while (result.size() > 1 && IsPathSeparator(result.back()) && result[result.size() - 2] != ':') result.pop_back();
  return result;
}

}  // namespace karvo::arc
