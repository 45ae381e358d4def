// The view settings of a file type as the view settings dialog shows them: the extension list, the
// reserved words and the bracket pairs as editable texts, read back with their checks, and the colour
// items the dialog offers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/edit/editor_prop.h"

namespace karvo {

// ".PAS .INC"; read back from blanks, commas or semicolons, each with its dot, in capitals, without
// repeats ("pas, .inc;PAS" → ".PAS", ".INC").
std::string ExtensionsText(const std::vector<std::string>& extensions);
std::vector<std::string> ParseExtensions(std::string_view text);

// One word a line (CR LF); read back without blanks around words and without empty lines.
std::string WordsText(const std::vector<std::string>& words);
std::vector<std::string> ParseWords(std::string_view text);

// One pair a line, "left right"; a pair that was there keeps its colour and style, a new one is navy.
// Nullopt (and the number of the bad line, from 1) when a line does not hold exactly two texts.
std::string BracketsText(const std::vector<edit::BracketItem>& brackets);
std::optional<std::vector<edit::BracketItem>> ParseBrackets(std::string_view text,
                                                            const std::vector<edit::BracketItem>& before,
                                                            int* bad_line = nullptr);

// The colour items of the dialog, in its list's order.
struct ColorItem {
  std::string_view caption;
  edit::ColorPair edit::TEditorProp::*pair;
};
const std::vector<ColorItem>& ViewColorItems();

// Checks of the numbers the dialog takes.
inline constexpr int kTabWidthMin = 1, kTabWidthMax = 32;
inline constexpr int kWrapWidthMin = 20, kWrapWidthMax = 1000;
// The number in `text` when it is one within [low, high].
std::optional<int> NumberWithin(std::string_view text, int low, int high);

}  // namespace karvo
