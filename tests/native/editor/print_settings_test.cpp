// The printer's stored settings: a round trip keeps texts with any character, and every broken or
// out-of-range value gives the defaults; the settings file is the program path with "ini" for its
// extension, without a dot.
#include "editor/print_settings.h"

#include <gtest/gtest.h>

namespace karvo {
namespace {

TEST(PrintSettings, RoundTripKeepsEveryField) {
  PrintSettings settings;
  settings.header = "%f, 12:00 | 見出し ";
  settings.footer = "";
  settings.font_points = 72;
  settings.margin_points = 0;
  EXPECT_EQ(ParsePrintSettings(FormatPrintSettings(settings)), settings);
  EXPECT_EQ(ParsePrintSettings(FormatPrintSettings(PrintSettings{})), PrintSettings{});
  EXPECT_EQ(FormatPrintSettings(PrintSettings{}), "1,10,36,11:%F %y/%m/%d6:- %p -");
}

TEST(PrintSettings, BrokenValuesGiveTheDefaults) {
  const PrintSettings defaults;
  EXPECT_EQ(defaults.header, "%F %y/%m/%d");
  EXPECT_EQ(defaults.footer, "- %p -");
  const char* broken[] = {
      "",
      "garbage",
      "2,10,36,0:0:",            // a format of a later version
      "1,10,36,11:%F %y/%m/%d",  // no footer
      "1,10,36,40:%F,6:- %p -",  // a length past the end
      "1,10,36,2:ab2:cdextra",   // bytes after the footer
      "1,3,36,0:0:",             // text too small to print
      "1,73,36,0:0:",            // too large
      "1,10,145,0:0:",           // margins of more than two inches
      "1,-5,36,0:0:",            // a sign
      "1,9999999,36,0:0:",       // too many digits
      "1,10,36,3:a\r\n0:",       // a line break in the header
      "1,,36,0:0:",
  };
  for (const char* value : broken) EXPECT_EQ(ParsePrintSettings(value), defaults) << value;
}

TEST(PrintSettings, TheFileIsTheProgramPathWithIniForItsExtension) {
  EXPECT_EQ(PrintSettingsPath("C:\\Tools\\KarvoPad.exe"), "C:\\Tools\\KarvoPadini");
  EXPECT_EQ(PrintSettingsPath("C:\\Tools\\Karvo.exe"), "C:\\Tools\\Karvoini");
}

}  // namespace
}  // namespace karvo
