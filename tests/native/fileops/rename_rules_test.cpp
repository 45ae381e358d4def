// The rename rules: the opposite pane's folder test and the recorded alias lines.
#include "karvo/fileops/rename_rules.h"

#include <gtest/gtest.h>

namespace karvo::fileops {
namespace {

// The expected results match folder plus name against the opposite path, ignoring letter case and
// a trailing backslash, with no doubled separator after "C:\". A longer name, a deeper path or the
// parent itself do not match.
TEST(RenameRulesTest, TheOppositePanesFolderIsRecognisedIgnoringCaseAndTrailingYen) {
  struct Case {
    std::string_view folder, name, opposite;
    bool shows;
  };
  for (const Case& c :
       {Case{"C:\\Work", "Sub", "c:\\work\\sub", true}, Case{"C:\\Work\\", "Sub", "C:\\WORK\\SUB\\", true},
        Case{"C:\\", "Sub", "C:\\Sub", true}, Case{"C:\\Work", "Sub", "C:\\Work\\Sub2", false},
        Case{"C:\\Work", "Sub", "C:\\Work\\Sub\\Deeper", false}, Case{"C:\\Work", "日本", "C:\\Work\\日本", true},
        Case{"C:\\Work", "Sub", "C:\\Work", false}})
    EXPECT_EQ(OppositeShowsFolder(c.folder, c.name, c.opposite), c.shows)
        << c.folder << " " << c.name << " " << c.opposite;
}

// The expected lines wrap paths in double quotes, so names with spaces stay one argument.
// WithExtension joins the two parts with a dot.
TEST(RenameRulesTest, RecordedLinesQuoteTheirPaths) {
  EXPECT_EQ(RenameRecord("C:\\w\\a b.txt", "C:\\w\\c.txt"), "ren \"C:\\w\\a b.txt\" \"C:\\w\\c.txt\"");
  EXPECT_EQ(MakeFolderRecord("新しい フォルダ"), "mkdir \"新しい フォルダ\"");
  EXPECT_EQ(WithExtension("readme", "md"), "readme.md");
}

}  // namespace
}  // namespace karvo::fileops
