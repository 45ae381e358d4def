// The shell file operation (see shell_file_op.h).
#include "karvo/fileops/win/shell_file_op.h"

#include <shellapi.h>

#include "platform/win/wide.h"

namespace karvo {

std::wstring JoinNul(const std::vector<std::string>& paths) {
  std::wstring list;
  for (const std::string& path : paths) {
    list += win::Wide(path);
    list += L'\0';
  }
  list += L'\0';
  return list;
}

bool ShellTakes(const std::vector<std::string>& paths, std::string_view target) {
  if (target.size() >= MAX_PATH) return false;
  for (const std::string& path : paths)
    if (win::Wide(path).size() >= MAX_PATH) return false;
  return true;
}

namespace {

ShellFileOpResult MoveOneByOne(HWND owner, std::string_view target, const std::vector<std::string>& sources,
                               int flags) {
  ShellFileOpResult result{true, false};
  for (const std::string& source : sources) {
    if (GetFileAttributesW(win::WidePath(source).c_str()) == INVALID_FILE_ATTRIBUTES) continue;  // moved already
    const ShellFileOpResult one = ShellFileOp(owner, target, {source}, flags, kShellMove);
    result.succeeded = result.succeeded && one.succeeded;
    result.aborted = result.aborted || one.aborted;
    if (one.aborted) break;
  }
  return result;
}

}  // namespace

ShellFileOpResult ShellFileOp(HWND owner, std::string_view target, const std::vector<std::string>& sources, int flags,
                              ShellFunction function) {
  if (sources.empty()) return {true, false};
  const std::wstring from = JoinNul(sources);
  const bool has_target = !target.empty() && target != kNoTarget;
  const std::wstring to = has_target ? JoinNul({std::string(target)}) : std::wstring();
  SHFILEOPSTRUCTW operation{};
  operation.hwnd = owner;
  operation.wFunc = function;
  operation.pFrom = from.c_str();
  operation.pTo = has_target ? to.c_str() : nullptr;
  operation.fFlags = static_cast<FILEOP_FLAGS>(flags);
  const int error = SHFileOperationW(&operation);
  const bool done = error == 0 && !operation.fAnyOperationsAborted;
  // Some shells refuse to move a list of plain files that they move one at a time without complaint:
  // what is still in place goes on its own. Only when nothing was asked: otherwise the user may have stopped it.
  const bool asked_nothing = (flags & FOF_NOCONFIRMATION) != 0;
  if (!done && function == kShellMove && sources.size() > 1 && asked_nothing)
    return MoveOneByOne(owner, target, sources, flags);
  return {done, operation.fAnyOperationsAborted != 0};
}

}  // namespace karvo
