// One shell file operation (move, copy, delete, recycle) over a list of paths, with the shell's own
// progress and questions, owned by the application window.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "karvo/common/shell_operation_codes.h"

namespace karvo {

struct ShellFileOpResult {
  bool succeeded = false;
  bool aborted = false;  // the user stopped the operation
};

ShellFileOpResult ShellFileOp(HWND owner, std::string_view target, const std::vector<std::string>& sources, int flags,
                              ShellFunction function);

// Whether the shell's file operation can take these paths: it stops at the old path length limit, which
// the program's own copy, move and delete do not have.
bool ShellTakes(const std::vector<std::string>& paths, std::string_view target = {});

// The shell's source list: each path, NUL-terminated, and one more NUL at the end.
std::wstring JoinNul(const std::vector<std::string>& paths);

}  // namespace karvo
