// File types: the type file both ways, the built-in types and the choice by extension.
#include "editor/file_types.h"

#include <gtest/gtest.h>

namespace karvo {
namespace {

// An empty type file yields the built-in list, and written names read back unchanged.
TEST(FileTypes, TypeFileAndBuiltInTypes) {
  EXPECT_EQ(ReadTypeFile(""), BuiltInTypeNames());
  const std::vector<std::string> names = {"DEFAULT", "TEXT", "HTML"};
  EXPECT_EQ(ReadTypeFile(WriteTypeFile(names)), names);
  // TYPEMAX sets the count, so the missing TYPE2 gives a second DEFAULT.
  EXPECT_EQ(ReadTypeFile("[FILETYPE]\r\nTYPEMAX=2\r\nTYPE1=MINE\r\n"), (std::vector<std::string>{"DEFAULT", "DEFAULT"}))
      << "the first type is always DEFAULT, a missing name defaults";

  // The second argument is split at CRLF into reserved words; DELPHI also sets the single quote
  // and answers for ".pas".
  const edit::TEditorProp delphi = BuiltInTypeSettings("DELPHI", "begin\r\nend\r\n");
  EXPECT_EQ(delphi.reserved_words, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(delphi.quotation, "'");
  EXPECT_TRUE(delphi.AnswersFor(".pas"));
  const edit::TEditorProp html = BuiltInTypeSettings("HTML", "");
  ASSERT_EQ(html.brackets.size(), 2u);
  EXPECT_EQ(html.brackets[1].left, "<!");
  // DEFAULT gets a default-constructed TEditorProp.
  EXPECT_EQ(BuiltInTypeSettings("DEFAULT", ""), edit::TEditorProp{});
}

// ChooseType keeps the last type whose list holds the file's extension, with letter case ignored.
// Index 0 is returned when nothing matches, which includes a name with no extension, and type 2's
// empty list claims nothing.
TEST(FileTypes, TheLastMatchingTypeWinsAndAnEmptyListNeverMatches) {
  std::vector<edit::TEditorProp> types(4);
  types[0].extensions = {".txt"};  // DEFAULT's own list plays no part
  types[1].extensions = {".txt", ".md"};
  types[3].extensions = {".TXT"};
  EXPECT_EQ(ChooseType(types, "C:\\docs\\a.txt"), 3u) << "two types claim .txt: the later one wins";
  EXPECT_EQ(ChooseType(types, "a.md"), 1u);
  EXPECT_EQ(ChooseType(types, "a.c"), 0u);
  EXPECT_EQ(ChooseType(types, "README"), 0u);
}

}  // namespace
}  // namespace karvo
