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
  return {error == 0 && !operation.fAnyOperationsAborted, operation.fAnyOperationsAborted != 0};
}

}  // namespace karvo
