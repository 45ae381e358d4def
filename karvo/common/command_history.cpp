// The history update rules.
#include "karvo/common/command_history.h"

#include <algorithm>

#include "platform/text/ascii_case.h"

namespace karvo {

// std::rotate over [begin, index + 1) brings the entry to the front and shifts the earlier ones
// down one place, e.g. index 2 in {a, b, c, d} gives {c, a, b, d}.
void MoveToFront(std::vector<std::string>& history, size_t index) {
  if (index >= history.size()) return;
  std::rotate(history.begin(), history.begin() + static_cast<std::ptrdiff_t>(index),
              history.begin() + static_cast<std::ptrdiff_t>(index) + 1);
}

void RememberCommand(std::vector<std::string>& history, std::string_view text) {
  const std::string wanted = AsciiUppered(text);
  // Only the first 20 entries are searched, so a match further down a longer list is not found and
  // the text is inserted again.
  const size_t searched = std::min(history.size(), kCommandHistoryLength);
  for (size_t i = 0; i < searched; ++i) {
    if (AsciiUppered(history[i]) == wanted) {
      MoveToFront(history, i);
      return;
    }
  }
  history.insert(history.begin(), std::string(text));
  // Trimming drops the oldest entries at the end.
  if (history.size() > kCommandHistoryLength) history.resize(kCommandHistoryLength);
}

HistoryListView ReversedHistory(const std::vector<std::string>& history) {
  HistoryListView view;
  // The i-- > 0 test walks from the last index down to 0 without unsigned wrap-around; skipped
  // empty entries leave gaps, which is why entry_of_line keeps the original indices.
  for (size_t i = history.size(); i-- > 0;) {
    if (history[i].empty()) continue;
    view.lines.push_back(history[i]);
    view.entry_of_line.push_back(i);
  }
  return view;
}

}  // namespace karvo
