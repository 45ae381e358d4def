// The chooser's no-drop filter (see drop_targets.h).
#include "karvo/resident/drop_targets.h"

#include "karvo/common/mask_list.h"

namespace karvo {

// The appended ';' closes the last text too, so "ab;cd" splits as "ab;cd;".
std::vector<std::string> NoDropTexts(std::string_view setting) { return SplitList(std::string(setting) + ";", ';'); }

// A case-sensitive substring test: the first text found in the title withholds the window.
bool OfferedAsDropTarget(std::string_view title, const std::vector<std::string>& no_drop) {
  for (const std::string& text : no_drop)
    if (title.find(text) != std::string_view::npos) return false;
  return true;
}

}  // namespace karvo
