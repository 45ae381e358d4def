// Key macros: the keys and characters typed into the editor, recorded in order and played back as if
// typed again. Saved as text: a first line naming the format, then one step a line, "K <key> <shift>"
// for a key (virtual key code, shift state 1 Shift, 2 Alt, 4 Ctrl) and "C <code point>" for a character.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvo {

struct MacroStep {
  enum Kind : uint8_t { kKey, kChar } kind = kKey;
  uint32_t code = 0;  // virtual key code or UTF-16 code unit
  uint32_t shift = 0;

  bool operator==(const MacroStep&) const = default;
};

std::string WriteKeyMacro(const std::vector<MacroStep>& steps);
// nullopt when `text` is no saved macro of ours.
std::optional<std::vector<MacroStep>> ReadKeyMacro(std::string_view text);

}  // namespace karvo
