// Key macros (see key_macro.h).
#include "editor/key_macro.h"

#include <cstdio>

namespace karvo {
namespace {

constexpr std::string_view kHeader = "KARVO key macro 1";

}  // namespace

std::string WriteKeyMacro(const std::vector<MacroStep>& steps) {
  std::string text(kHeader);
  // Lines end in CRLF; ReadKeyMacro splits on LF only and leaves the CR in each line, which both
  // sscanf patterns and the blank-line test accept.
  text += "\r\n";
  for (const MacroStep& step : steps) {
    // The longest line, "K " with two ten-digit numbers and CRLF, takes 25 bytes, so 48 never
    // truncates.
    char line[48];
    if (step.kind == MacroStep::kKey) {
      std::snprintf(line, sizeof line, "K %u %u\r\n", static_cast<unsigned>(step.code),
                    static_cast<unsigned>(step.shift));
    } else {
      std::snprintf(line, sizeof line, "C %u\r\n", static_cast<unsigned>(step.code));
    }
    text += line;
  }
  return text;
}

std::optional<std::vector<MacroStep>> ReadKeyMacro(std::string_view text) {
  if (!text.starts_with(kHeader)) return std::nullopt;
  std::vector<MacroStep> steps;
  // Reading starts after the header's LF, so the header line is never parsed as a step; a text
  // with no LF gives an empty macro.
  std::size_t at = text.find('\n');
  while (at != std::string_view::npos && at + 1 < text.size()) {
    const std::size_t begin = at + 1;
    at = text.find('\n', begin);
    const std::string line(text.substr(begin, at == std::string_view::npos ? std::string_view::npos : at - begin));
    unsigned code = 0, shift = 0;
    if (std::sscanf(line.c_str(), "K %u %u", &code, &shift) == 2) {
      steps.push_back({MacroStep::kKey, code, shift});
    } else if (std::sscanf(line.c_str(), "C %u", &code) == 1) {
      steps.push_back({MacroStep::kChar, code, 0});
    } else if (line.find_first_not_of(" \r") != std::string::npos) {
      return std::nullopt;
    }
  }
  return steps;
}

}  // namespace karvo
