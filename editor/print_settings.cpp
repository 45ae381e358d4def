// The printer's settings of the editors (see print_settings.h).
#include "editor/print_settings.h"

#include <optional>

#include "platform/text/paths.h"

namespace karvo {
namespace {

constexpr std::string_view kVersion = "1";

// A decimal number of at most six digits up to `end`; the rest of `text` follows it.
std::optional<int> TakeNumber(std::string_view& text, char end) {
  size_t i = 0;
  int value = 0;
  while (i < text.size() && i < 6 && text[i] >= '0' && text[i] <= '9') value = value * 10 + (text[i++] - '0');
  // No digits, a missing separator or a wrong one all fail, and `text` is consumed only on
  // success.
  if (i == 0 || i >= text.size() || text[i] != end) return std::nullopt;
  text.remove_prefix(i + 1);
  return value;
}

std::optional<std::string> TakeText(std::string_view& text) {
  const std::optional<int> length = TakeNumber(text, ':');
  // A length beyond the remaining bytes fails; only the count marks where the text ends, so the
  // text may hold commas or colons.
  if (!length || static_cast<size_t>(*length) > text.size()) return std::nullopt;
  std::string taken(text.substr(0, static_cast<size_t>(*length)));
  text.remove_prefix(static_cast<size_t>(*length));
  return taken;
}

// Writes the length prefix that TakeText reads back: "- %p -" becomes "6:- %p -".
void AppendText(std::string& out, std::string_view text) {
  out += std::to_string(text.size());
  out += ':';
  out.append(text);
}

}  // namespace

std::string FormatPrintSettings(const PrintSettings& settings) {
  std::string out(kVersion);
  // With the defaults this gives "1,10,36,11:%F %y/%m/%d6:- %p -".
  out += ',' + std::to_string(settings.font_points) + ',' + std::to_string(settings.margin_points) + ',';
  AppendText(out, settings.header);
  AppendText(out, settings.footer);
  return out;
}

PrintSettings ParsePrintSettings(std::string_view stored) {
  const PrintSettings defaults;
  std::string_view rest = stored;
  if (rest.substr(0, kVersion.size() + 1) != std::string(kVersion) + ",") return defaults;
  rest.remove_prefix(kVersion.size() + 1);
  const std::optional<int> points = TakeNumber(rest, ',');
  const std::optional<int> margin = TakeNumber(rest, ',');
  // The margin needs no lower bound because TakeNumber reads no sign.
  if (!points || !margin || *points < kMinPrintPoints || *points > kMaxPrintPoints || *margin > kMaxPrintMargin)
    return defaults;
  std::optional<std::string> header = TakeText(rest);
  // The footer is read only when a header was read; any failure, leftover bytes or a line break in
  // either text returns all the defaults rather than a mix.
  std::optional<std::string> footer = header ? TakeText(rest) : std::nullopt;
  if (!footer || !rest.empty() || header->find_first_of("\r\n") != std::string::npos ||
      footer->find_first_of("\r\n") != std::string::npos)
    return defaults;
  PrintSettings settings;
  settings.font_points = *points;
  settings.margin_points = *margin;
  settings.header = std::move(*header);
  settings.footer = std::move(*footer);
  return settings;
}

std::string PrintSettingsPath(std::string_view program_path) { return ReplaceExtension(program_path, "ini"); }

}  // namespace karvo
