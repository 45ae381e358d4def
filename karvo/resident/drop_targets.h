// Which windows the application chooser of "他アプリへのドロップ" offers: a window whose title contains
// one of the "NODROP" texts (";"-separated) is never offered. Empty texts between separators are
// ignored: an empty text would be contained in every title and hide every window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace karvo {

std::vector<std::string> NoDropTexts(std::string_view setting);
bool OfferedAsDropTarget(std::string_view title, const std::vector<std::string>& no_drop);

}  // namespace karvo
