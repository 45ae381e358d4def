// The rules of the histories behind the input dialogs: how an executed command enters the command
// history, how a line chosen in a history list moves to the front, and what a history list shows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace karvo {

inline constexpr size_t kCommandHistoryLength = 20;

// An executed command line (the whole text as entered): found among the first 20 entries by an
// upper-case comparison, the stored entry (with its stored spelling) moves to the front; otherwise the
// text goes in at the front. The list keeps at most 20 entries.
void RememberCommand(std::vector<std::string>& history, std::string_view text);

// Moves entry `index` to the front, the entries before it one place down. Out of range: no change.
void MoveToFront(std::vector<std::string>& history, size_t index);

// A history as a list dialog shows it: the non-empty entries in reverse order (oldest first), each
// line remembering the entry it came from.
struct HistoryListView {
  std::vector<std::string> lines;
  std::vector<size_t> entry_of_line;
};
HistoryListView ReversedHistory(const std::vector<std::string>& history);

}  // namespace karvo
