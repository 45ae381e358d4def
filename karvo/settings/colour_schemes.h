// The colour schemes "Windows" and "ＤＯＳ": the file-list colours from a scheme file in the program
// folder ("Color_Def.ini", "Color_Dos.ini", section "COLOR", read only), and a fixed set of editor
// colours that every file type gets.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/settings/karvo_settings.h"
#include "platform/edit/editor_prop.h"
#include "platform/settings/value_store.h"

namespace karvo {

enum class ColorScheme { kWindows = 0, kDos = 1 };

// The menu captions of the schemes, by tag.
inline constexpr std::string_view kSchemeCaptions[] = {"Windows", "ＤＯＳ"};

std::string_view SchemeFileName(ColorScheme scheme);

// Sets "RealRev" and the eight file-list colours of `colors` from a scheme file's bytes (nothing: the
// file is missing); a missing key gives its default. Answers a line for the log for a missing file and
// for each value that is not a number (which also gives the default); none when all is well.
std::vector<std::string> ApplySchemeFile(std::string_view file_name, const std::optional<std::string>& bytes,
                                         ColorSettings& colors);

// The scheme's editor colours on one type's view settings, the bracket colour on every bracket rule.
void ApplySchemeEditorColors(ColorScheme scheme, edit::TEditorProp& prop);

// Every file type in type order: its stored view settings (value "property" under the type's name; a type
// without them starts from the control's own), the scheme's editor colours, stored back.
void RecolourFileTypes(ColorScheme scheme, const std::vector<std::string>& type_names, ValueStore& editor_store);

}  // namespace karvo
