// Separated lists and typed masks (see mask_list.h).
#include "karvo/common/mask_list.h"

#include <algorithm>

namespace karvo {

std::vector<std::string> SplitList(std::string_view text, char separator) {
  const size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  std::vector<std::string> pieces;
  while (!text.empty()) {
    const size_t at = text.find(separator);
    if (at == std::string_view::npos) {
      if (text.size() > 1) pieces.emplace_back(text.substr(0, text.size() - 1));
      break;
    }
    pieces.emplace_back(text.substr(0, at));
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
