// The colour schemes: the scheme files with their defaults, and the editor colours of every file type.
#include "karvo/settings/colour_schemes.h"

#include <gtest/gtest.h>

#include "tests/support/memory_store.h"

namespace karvo {
namespace {

TEST(ColourSchemeFileTest, AMissingFileGivesTheDefaultsAndALogLine) {
  // The fields start with values unlike the defaults so the test sees which ones the scheme
  // writes; alias_back lies outside the scheme and must keep 5.
  ColorSettings colors;
  colors.window = 0;
  colors.archive_back = 1;
  colors.alias_back = 5;  // not part of a scheme
  // With no file content, every scheme field takes the scheme's own default and one problem line
  // names the file.
  const std::vector<std::string> problems = ApplySchemeFile("Color_Dos.ini", std::nullopt, colors);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("Color_Dos.ini"), std::string::npos);
  EXPECT_EQ(colors.window, 16777215u);
  // Colours are 0x00BBGGRR values, so 16776960 (0xFFFF00) is aqua.
  EXPECT_EQ(colors.archive_back, 16776960u);  // aqua, not the settings file's default
  EXPECT_EQ(colors.cursor, 16711680u);
  EXPECT_TRUE(colors.real_rev);
  EXPECT_EQ(colors.alias_back, 5u);
}

TEST(ColourSchemeFileTest, ValuesAreReadAndABrokenOneGivesItsDefault) {
  ColorSettings colors;
  // Section and key names match without case and hex is accepted; a value that is no number,
  // SYS=red, is reported by its key and replaced by the default, while a missing key takes its
  // default silently.
  const std::string file = "[color]\r\nrealrev=0\r\nWND=8388608\r\nDIR=0x00FFFF\r\nSYS=red\r\n";
  const std::vector<std::string> problems = ApplySchemeFile("Color_Def.ini", file, colors);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("SYS"), std::string::npos);
  EXPECT_FALSE(colors.real_rev);
  EXPECT_EQ(colors.window, 8388608u);
  EXPECT_EQ(colors.folder, 65535u);
  EXPECT_EQ(colors.system, 255u);  // the default
  EXPECT_EQ(colors.file, 0u);      // missing: the default
  // A file whose values all parse gives no problems.
  EXPECT_TRUE(ApplySchemeFile("Color_Def.ini", std::string("[COLOR]\r\nARC=0\r\n"), colors).empty());
}

TEST(ColourSchemeEditorTest, EachSchemeColoursEveryElementAndEveryBracket) {
  // For both schemes each element's colour pair is checked, with kNoColor where the scheme sets no
  // background for that element.
  for (ColorScheme scheme : {ColorScheme::kWindows, ColorScheme::kDos}) {
    const bool dos = scheme == ColorScheme::kDos;
    edit::TEditorProp prop;
    prop.brackets = {{"(", ")"}, {"{", "}"}};
    ApplySchemeEditorColors(scheme, prop);
    const uint32_t none = edit::kNoColor;
    EXPECT_EQ(prop.background, dos ? 8388608u : 16777215u);
    EXPECT_EQ(prop.single_byte, (edit::ColorPair{dos ? 16777215u : 0u, none}));
    EXPECT_EQ(prop.double_byte, (edit::ColorPair{dos ? 16777215u : 0u, none}));
    EXPECT_EQ(prop.comment, (edit::ColorPair{dos ? 65535u : 8388608u, none}));
    // The hit colours are the same in both schemes.
    EXPECT_EQ(prop.hit, (edit::ColorPair{16777215u, 8421376u}));
    EXPECT_EQ(prop.number, (edit::ColorPair{dos ? 16776960u : 8388736u, none}));
    EXPECT_EQ(prop.mail, (edit::ColorPair{dos ? 16776960u : 16711680u, none}));
    EXPECT_EQ(prop.reserved, (edit::ColorPair{dos ? 65280u : 32768u, none}));
    EXPECT_EQ(prop.selection, dos ? (edit::ColorPair{8388608u, 16777215u}) : (edit::ColorPair{16777215u, 0u}));
    EXPECT_EQ(prop.string, (edit::ColorPair{dos ? 16776960u : 8388736u, none}));
    EXPECT_EQ(prop.symbol, (edit::ColorPair{dos ? 65535u : 32896u, none}));
    EXPECT_EQ(prop.url, (edit::ColorPair{dos ? 16776960u : 16711680u, none}));
    // Every bracket pair gets the same colour, however many pairs the property holds.
    for (const edit::BracketItem& bracket : prop.brackets) EXPECT_EQ(bracket.color, dos ? 65535u : 8388608u);
  }
}

TEST(ColourSchemeEditorTest, EveryFileTypeKeepsItsOwnSettingsAndTakesTheColours) {
  // DELPHI is saved with its own words, brackets and tab width; RecolourFileTypes then rewrites
  // each named type in the store with the scheme colours and keeps the rest of its settings.
  testing::MemoryStore store;
  edit::TEditorProp delphi;
  delphi.reserved_words = {"begin", "end"};
  delphi.brackets = {{"{", "}"}};
  delphi.tab_width = 2;
  delphi.Save(store, "DELPHI", "property");
  RecolourFileTypes(ColorScheme::kDos, {"DEFAULT", "DELPHI", "HTML"}, store);

  edit::TEditorProp loaded;
  ASSERT_TRUE(loaded.Load(store, "DELPHI", "property"));
  EXPECT_EQ(loaded.reserved_words, delphi.reserved_words);
  EXPECT_EQ(loaded.tab_width, 2);
  EXPECT_EQ(loaded.background, 8388608u);
  ASSERT_EQ(loaded.brackets.size(), 1u);
  EXPECT_EQ(loaded.brackets[0].color, 65535u);
  // A type stored after DELPHI does not inherit its words.
  edit::TEditorProp html;
  // HTML was never saved, yet it loads after recolouring with no reserved words, so each type
  // starts from its own stored settings and not from the type handled before it.
  ASSERT_TRUE(html.Load(store, "HTML", "property"));
  EXPECT_TRUE(html.reserved_words.empty());
  EXPECT_EQ(html.background, 8388608u);
}

}  // namespace
}  // namespace karvo
