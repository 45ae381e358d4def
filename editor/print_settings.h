// The printer's settings of the editors: header and footer (the fields of print_layout.h), the size of
// the text and the page margins, kept as one INI value (section "StringsPrinter1", key "Property") in
// the print settings file beside the program. A value that cannot be read gives the defaults.
#pragma once

#include <string>
#include <string_view>

#include "editor/print_layout.h"

namespace karvo {

inline constexpr std::string_view kPrintSettingsSection = "StringsPrinter1";
inline constexpr std::string_view kPrintSettingsKey = "Property";

inline constexpr int kMinPrintPoints = 4, kMaxPrintPoints = 72;
inline constexpr int kMaxPrintMargin = 144;  // points: two inches

struct PrintSettings {
  std::string header{kDefaultPrintHeader};
  std::string footer{kDefaultPrintFooter};
  int font_points = 10;
  int margin_points = 36;  // half an inch on every side
  friend bool operator==(const PrintSettings&, const PrintSettings&) = default;
};

// The stored form: "1,<points>,<margin>,<header bytes>:<header><footer bytes>:<footer>", so that the
// texts may hold any character (their lengths count the bytes of their UTF-8 form).
std::string FormatPrintSettings(const PrintSettings& settings);
// The defaults for a value that is missing, cut short or out of range.
PrintSettings ParsePrintSettings(std::string_view stored);

// The print settings file: the program path with its extension replaced by "ini" without a dot
// (C:\Tools\KarvoPad.exe keeps them in C:\Tools\KarvoPadini).
std::string PrintSettingsPath(std::string_view program_path);

}  // namespace karvo
