// The file-information dialog's rules: boxes from mixed attributes, case and code changes of names.
#include "karvo/fileops/attr_rules.h"

#include <gtest/gtest.h>

namespace karvo::fileops {
namespace {

TEST(AttrRulesTest, MixedAttributesGrayTheirBoxAndAGrayedBoxClearsTheAttribute) {
  // Read-only, none, read-only: read-only grayed; all three archive: checked.
  const auto boxes = FillAttributeBoxes({1 | 32, 32, 1 | 32});
  EXPECT_EQ(boxes[0], (AttributeBox{true, true}));    // read-only
  EXPECT_EQ(boxes[1], (AttributeBox{false, false}));  // hidden
  EXPECT_EQ(boxes[2], (AttributeBox{true, false}));   // archive
  EXPECT_EQ(boxes[3], (AttributeBox{false, false}));  // system
  EXPECT_EQ(AttributesFromBoxes(boxes), 32u);
  EXPECT_EQ(FillAttributeBoxes({2 | 4})[1], (AttributeBox{true, false}));
  EXPECT_EQ(AttributesFromBoxes(FillAttributeBoxes({1 | 2 | 4 | 32})), 1u | 2u | 4u | 32u);
  EXPECT_EQ(AttributesFromBoxes(FillAttributeBoxes({})), 0u);
}

TEST(AttrRulesTest, CaseChoicesChangeBodyAndExtensionApart) {
  struct Case {
    std::string_view name;
    bool folder;
    NameChange change;
    std::string_view expected;
  };
  for (const Case& c : {
           Case{"Read Me.Txt", false, {1, 2, 0}, "READ ME.txt"},
           Case{"Read Me.Txt", false, {2, 1, 0}, "read me.TXT"},
           Case{"read me.txt", false, {3, 0, 0}, "Read me.txt"},
           Case{"archive.tar.GZ", false, {0, 2, 0}, "archive.tar.gz"},
           Case{"Makefile", false, {1, 2, 0}, "MAKEFILE"},
           Case{".profile", false, {1, 0, 0}, ".PROFILE"},
           Case{"My.Folder", true, {2, 1, 0}, "my.folder"},  // a folder's whole name is its body
           Case{"日本語abc.Txt", false, {1, 2, 0}, "日本語ABC.txt"},
       })
    EXPECT_EQ(ChangedName(c.name, c.folder, c.change), c.expected) << c.name;
}

TEST(AttrRulesTest, CodeConversionReadsTheConvertedBytesAsShiftJis) {
  // "あ" is 82 A0 in Shift-JIS and A4 A2 in EUC-JP, which Shift-JIS shows as two half-width katakana.
  const std::string name = "あ.txt";
  const std::string euc_seen = "\uFF64\uFF62.txt";
  EXPECT_EQ(ConvertNameCode(name, 1), euc_seen);
  EXPECT_EQ(ConvertNameCode(euc_seen, 3), name);
  EXPECT_EQ(ConvertNameCode(name, 0), name);
  EXPECT_EQ(ConvertNameCode("plain.txt", 2), "plain.txt");
}

}  // namespace
}  // namespace karvo::fileops
