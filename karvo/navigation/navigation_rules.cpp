// The text rules of folder navigation (see navigation_rules.h).
#include "karvo/navigation/navigation_rules.h"

#include <algorithm>

#include "platform/text/ascii_case.h"
#include "platform/text/paths.h"

namespace karvo::navigation {

PathInput ParsePathInput(std::string_view text) {
  // Only the exact lower-case text "ftp" counts; "FTP" is read as a folder.
  if (text == "ftp") return {true, {}};
  std::string folder(text);
  // A single character such as "D" becomes "D:". Empty text stays empty.
  if (folder.size() == 1) folder += ':';
  return {false, folder};
}

void RememberPath(std::vector<std::string>& history, std::string_view folder, size_t length) {
  // Removing before inserting collapses duplicates: with {"c:\a", "D:\b"} and folder "C:\A", the
  // result is {"C:\A", "D:\b", ...}.
  std::erase_if(history, [folder](const std::string& entry) { return EqualsIgnoringAsciiCase(entry, folder); });
  history.insert(history.begin(), std::string(folder));
  // The history is padded with empty strings or loses its oldest entries; a length of 0 is treated
  // as 1.
  history.resize(std::max(length, size_t{1}));
}

std::string JumpNameOf(std::string_view folder) {
  const std::string stripped = StripTailYen(folder);
  // The length is tested on the unstripped text, so a drive root such as "C:\" (three characters)
  // is offered whole.
  if (folder.size() <= 3) return std::string(folder);
  const std::string name = FileNamePart(stripped);
  // When no name part can be taken, the whole folder text is offered.
  return name.empty() ? std::string(folder) : name;
}

std::string JumpPathOf(std::string_view folder) { return StripTailYen(folder); }

bool CanAddJump(const JumpList& list) { return list.entries.size() < JumpList::kMaxEntries; }

void MoveJumpToTop(std::vector<JumpEntry>& entries, size_t index) {
  if (index >= entries.size()) return;
  // The rotation over the first index+1 entries brings the entry at index to the front. For A B C
  // D and index 2, the result is C A B D.
  std::rotate(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(index),
              entries.begin() + static_cast<std::ptrdiff_t>(index) + 1);
}

size_t SwapJump(std::vector<JumpEntry>& entries, size_t index, bool up) {
  if (index >= entries.size()) return index;
  if (up && index == 0) return index;
  if (!up && index + 1 >= entries.size()) return index;
  const size_t other = up ? index - 1 : index + 1;
  std::swap(entries[index], entries[other]);
  return other;
}

namespace {
bool BeginsWith(const JumpEntry& entry, unsigned key) {
  // Only the first byte is upper-cased and compared, so key is expected as an upper-case ASCII
  // code.
  return !entry.name.empty() && static_cast<unsigned char>(AsciiUpper(entry.name.front())) == key;
}
}  // namespace

std::optional<InitialPick> PickByInitial(const std::vector<JumpEntry>& entries, std::optional<size_t> selected,
                                         unsigned key) {
  if (entries.empty()) return std::nullopt;
  const size_t count = entries.size();
  // The scan starts after the selection; with no selection, or one out of range, it starts at 0.
  // Take Alpha, Beta, Apple, selection 0 and key 'A': the scan starts at 1, finds Apple at 2,
  // counts two names beginning with A, and so does not jump.
  const size_t start = selected && *selected < count ? *selected + 1 : 0;
  std::optional<size_t> found;
  for (size_t step = 0; step < count; ++step) {
    const size_t i = (start + step) % count;
    if (BeginsWith(entries[i], key)) {
      found = i;
      break;
    }
  }
  if (!found) return std::nullopt;
  const auto matching =
      std::count_if(entries.begin(), entries.end(), [key](const JumpEntry& e) { return BeginsWith(e, key); });
  return InitialPick{*found, matching == 1};
}

std::string JumpTarget(std::string_view folder, std::string_view own,
                       const std::function<bool(std::string_view)>& can_enter) {
  if (can_enter(folder)) return std::string(folder);
  // The root fallback applies only to drive-letter paths: "D:\x\y" tries "D:\".
  if (folder.size() >= 2 && folder[1] == ':') {
    const std::string root = std::string(folder.substr(0, 2)) + "\\";
    if (can_enter(root)) return root;
  }
  return std::string(own);
}

}  // namespace karvo::navigation
