// The chooser's no-drop filter (see drop_targets.h).
#include "karvo/resident/drop_targets.h"

namespace karvo {

std::vector<std::string> NoDropTexts(std::string_view setting) {
  std::vector<std::string> texts;
  size_t start = 0;
  while (start <= setting.size()) {
    size_t end = setting.find(';', start);
    if (end == std::string_view::npos) end = setting.size();
    if (end > start) texts.emplace_back(setting.substr(start, end - start));
    start = end + 1;
  }
  return texts;
}

bool OfferedAsDropTarget(std::string_view title, const std::vector<std::string>& no_drop) {
  for (const std::string& text : no_drop)
    if (title.find(text) != std::string_view::npos) return false;
  return true;
}

}  // namespace karvo
