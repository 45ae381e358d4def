// Splitting separated lists and turning typed mask entries into a mask string.
#include "karvo/common/mask_list.h"

#include <gtest/gtest.h>

namespace karvo {
namespace {

TEST(SplitList, TakesPiecesUpToEachSeparatorAndDropsEmptyOnes) {
  EXPECT_EQ(SplitList("a;b;", ';'), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitList("a;;b;", ';'), (std::vector<std::string>{"a", "b"}));
  // Without a closing separator the last character is lost, as callers know.
  EXPECT_EQ(SplitList("a;bc", ';'), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitList("a;b", ';'), (std::vector<std::string>{"a"}));
  EXPECT_EQ(SplitList(std::string_view("a;\0b;", 5), ';'), (std::vector<std::string>{"a"}));
  EXPECT_EQ(SplitList(std::string_view("a\0b;c;", 6), ';'), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(SplitList("cd  x ", ' '), (std::vector<std::string>{"cd", "x"}));
  EXPECT_TRUE(SplitList("", ';').empty());
}

TEST(NormaliseMasks, TurnsEntriesIntoPrefixMasks) {
  struct Case {
    std::string typed;
    std::string mask;
  } cases[] = {
      {"*.txt;", "*.txt*;"}, {"txt;", "txt*.*;"},        {"a.c;", "a.c*;"}, {"abc;", "abc*.*;"}, {".h;", "*.h*;"},
      {"*.*;", "*.*;"},      {"*.c;*.h;", "*.c*;*.h*;"}, {";", "*.*"},      {"", "*.*"},         {"a b;", "a b*.*;"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormaliseMasks(SplitList(c.typed, ';')), c.mask) << c.typed;
}

}  // namespace
}  // namespace karvo
