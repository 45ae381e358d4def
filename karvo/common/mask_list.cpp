// Separated lists and typed masks (see mask_list.h).
#include "karvo/common/mask_list.h"

#include <algorithm>

namespace karvo {

std::vector<std::string> SplitList(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  while (!text.empty() && text.front() != '\0') {  // a NUL at the start ends the splitting
    const size_t at = text.find(separator);
    // Without a separator the piece is the rest less its last character.
    std::string_view piece = at == std::string_view::npos ? text.substr(0, text.size() - 1) : text.substr(0, at);
    pieces.emplace_back(piece.substr(0, piece.find('\0')));  // a NUL ends the piece
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  std::erase_if(pieces, [](const std::string& piece) { return piece.empty(); });
  return pieces;
}

std::string NormaliseMasks(const std::vector<std::string>& entries) {
  if (entries.empty()) return "*.*";
  std::string joined;
  for (const std::string& entry : entries) {
    std::string mask = entry;
    std::erase(mask, '*');
    if (mask.empty() || mask.find('.') == std::string::npos) {
      mask += "*.*";
    } else {
      if (mask.front() == '.') mask.insert(mask.begin(), '*');
      mask += '*';
    }
    joined += mask;
    joined += ';';
  }
  return joined;
}

}  // namespace karvo
