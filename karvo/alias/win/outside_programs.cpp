// The outside programs.
#include "karvo/alias/win/outside_programs.h"

#include <shellapi.h>

#include <vector>

#include "karvo/alias/alias_language.h"
#include "platform/text/ascii_case.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

// Used when PATHEXT is unset or empty, so a bare name still has program extensions to try.
constexpr std::string_view kDefaultPathExt = ".COM;.EXE;.BAT;.CMD";

// The first call asks for the size including the terminator; the string is then cut to the length
// the second call returns, which drops the terminator. An unset variable gives an empty string.
std::string EnvironmentValue(const wchar_t* name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), size));
  return win::Utf8(value);
}

// `get` is GetSystemDirectoryW or GetWindowsDirectoryW; a zero length (failure) or one that does
// not fit in MAX_PATH gives an empty folder, which ProgramFolders later removes.
std::string SystemFolder(UINT(WINAPI* get)(LPWSTR, UINT)) {
  wchar_t buffer[MAX_PATH];
  const UINT length = get(buffer, MAX_PATH);
  return length > 0 && length < MAX_PATH ? win::Utf8(std::wstring_view(buffer, length)) : std::string();
}

bool IsFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(win::WidePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Whether the shell knows a program that opens the file (the file itself for a program).
bool Openable(const std::string& path) {
  wchar_t found[MAX_PATH] = {};
  // FindExecutableW signals success with a value above 32; the program it finds is not used, only
  // whether there is one.
  return reinterpret_cast<INT_PTR>(FindExecutableW(win::Wide(path).c_str(), nullptr, found)) > 32;
}

std::string FullPath(const std::string& path) {
  const std::wstring wide = win::Wide(path);
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  // When the size cannot be found, the path is returned as written, so IsFile decides on the
  // original text.
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  full.resize(GetFullPathNameW(wide.c_str(), size, full.data(), nullptr));
  return win::Utf8(full);
}

// The folders a bare program name is looked for in: the system folders, then every absolute PATH entry.
std::vector<std::string> ProgramFolders() {
  std::vector<std::string> folders = {SystemFolder(GetSystemDirectoryW), SystemFolder(GetWindowsDirectoryW)};
  for (const std::string& entry : alias::SplitList(EnvironmentValue(L"PATH") + ";", ';')) {
    const std::string folder = alias::Unquoted(entry);
    // Only drive-rooted ("C:\...") or UNC ("\\server...") entries count. Relative PATH entries are
    // dropped, so a bare name is never resolved against the current folder through PATH.
    const bool absolute = (folder.size() >= 3 && folder[1] == ':' && folder[2] == '\\') || folder.rfind("\\\\", 0) == 0;
    if (absolute) folders.push_back(folder);
  }
  // Removes the folders SystemFolder could not get, which also keeps folder.back() in
  // ResolveProgram from seeing an empty string.
  std::erase_if(folders, [](const std::string& folder) { return folder.empty(); });
  return folders;
}

}  // namespace

void ShellOpen(HWND owner, std::string_view target, std::string_view parameters, std::string_view folder) {
  const std::wstring wide_target = win::Wide(target);
  const std::wstring wide_parameters = win::Wide(parameters);
  const std::wstring wide_folder = win::Wide(folder);  // the shell takes no "\\?\" prefix
  // No verb means the shell's default action; empty parameters or folder go as null rather than as
  // empty strings. The result is not checked.
  ShellExecuteW(owner, nullptr, wide_target.c_str(), wide_parameters.empty() ? nullptr : wide_parameters.c_str(),
                wide_folder.empty() ? nullptr : wide_folder.c_str(), SW_SHOWNORMAL);
}

std::optional<std::string> ResolveProgram(std::string_view candidate) {
  const std::string name = alias::Unquoted(candidate);
  // Quotes, wildcards and redirection characters mean the text cannot be a file name.
  if (name.empty() || name.find_first_of("\"*?<>|") != std::string::npos) return std::nullopt;
  // For example "tools\x.exe" or "C:x" is made full against the current folder and must be an
  // existing file the shell can open.
  if (name.find_first_of("\\/:") != std::string::npos) {  // a path, as the user wrote it
    const std::string full = FullPath(name);
    if (IsFile(full) && Openable(full)) return full;
    return std::nullopt;
  }
  std::string path_ext = EnvironmentValue(L"PATHEXT");
  if (path_ext.empty()) path_ext = kDefaultPathExt;
  const std::vector<std::string> program_exts = alias::SplitList(path_ext + ";", ';');
  const std::string ext = alias::ExtensionOf(name);
  bool program_ext = false;
  // For example "setup.EXE" matches ".exe" without regard to case, so program_ext is true;
  // "readme.txt" with the default list has an extension but not a program's.
  for (const std::string& known : program_exts)
    if (!ext.empty() && EqualsIgnoringAsciiCase("." + ext, known)) program_ext = true;
  if (!ext.empty() && !program_ext) {  // a document of the current folder, opened by its association
    const std::string full = FullPath(name);
    if (IsFile(full) && Openable(full)) return full;
    return std::nullopt;
  }
  // A bare "notepad" tries each folder with each extension in list order ("...\notepad.COM", then
  // "...\notepad.EXE"); "notepad.exe" tries only "...\notepad.exe". The first existing file wins.
  for (const std::string& folder : ProgramFolders()) {
    const std::string base = folder + (folder.back() == '\\' ? "" : "\\") + name;
    if (program_ext) {
      if (IsFile(base)) return base;
      continue;
    }
    for (const std::string& known : program_exts)
      if (IsFile(base + known)) return base + known;
  }
  return std::nullopt;
}

unsigned long StartProcess(const std::string& program, const std::string& parameters) {
  // The program is both the module name and the quoted first token of the command line, so the
  // child sees its own path first. With empty parameters the line ends in a space.
  std::wstring command_line = L"\"" + win::Wide(program) + L"\" " + win::Wide(parameters);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  // No handles are inherited; the environment and current folder are the caller's.
  if (!CreateProcessW(win::Wide(program).c_str(), command_line.data(), nullptr, nullptr, FALSE,
                      CREATE_DEFAULT_ERROR_MODE, nullptr, nullptr, &startup, &process))
    return GetLastError();
  // Both handles are closed at once, so the process is not waited for.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}

void StartExternalEditor(HWND owner, std::string_view program, const ExternalEditorLaunch& launch) {
  // The process's own current folder changes before the open and stays changed afterwards; the
  // shell also gets the folder as the working folder.
  if (launch.set_current_folder) SetCurrentDirectoryW(win::WidePath(launch.working_folder).c_str());
  ShellOpen(owner, program, launch.parameter, launch.working_folder);
}

void StartSystemTool(HWND owner, int tag, std::string_view pane_folder) {
  // Tags for which SystemToolProgram gives nothing start nothing.
  if (const auto program = SystemToolProgram(tag)) ShellOpen(owner, *program, {}, pane_folder);
}

}  // namespace karvo
