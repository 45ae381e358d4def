// Shift-JIS text that still names every character: where a stored format or a display is Shift-JIS (the
// log pane), a character without a Shift-JIS form is written as "&#x1F600;" instead of "?", so that a
// log line still identifies the file it names.
#pragma once

#include <string>
#include <string_view>

namespace karvo {

std::string Utf8ToSjisEscaped(std::string_view utf8);

}  // namespace karvo
