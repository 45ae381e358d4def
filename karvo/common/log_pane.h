// The log pane as its writers see it: every operation appends its lines, replaces the last one while it
// runs, and shows the end of the log.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace karvo {

class LogPane {
 public:
  virtual ~LogPane() = default;
  // Texts are UTF-8.
  virtual void LogAdd(std::string_view text) = 0;
  // Several lines at once (a writer of many lines, as a copy job, adds them in batches).
  virtual void LogAddLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) LogAdd(line);
  }
  virtual void LogReplaceLast(std::string_view text) = 0;
  virtual std::string LastLine() = 0;
  virtual void LogScrollEnd() = 0;
};

}  // namespace karvo
