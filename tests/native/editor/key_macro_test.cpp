// Key macros: saved and read back, and text that is no macro refused.
#include "editor/key_macro.h"

#include <gtest/gtest.h>

namespace karvo {
namespace {

TEST(KeyMacro, SavedStepsReadBackAndOtherTextIsRefused) {
  const std::vector<MacroStep> steps = {
      {MacroStep::kKey, 0x24, 0}, {MacroStep::kChar, 0x3042, 0}, {MacroStep::kKey, 'Z', 4}};
  const std::string text = WriteKeyMacro(steps);
  EXPECT_EQ(text, "KARVO key macro 1\r\nK 36 0\r\nC 12354\r\nK 90 4\r\n");
  EXPECT_EQ(ReadKeyMacro(text), steps);
  EXPECT_EQ(ReadKeyMacro(WriteKeyMacro({})), std::vector<MacroStep>{});
  EXPECT_FALSE(ReadKeyMacro("something else"));
  EXPECT_FALSE(ReadKeyMacro("KARVO key macro 1\r\nX 1\r\n"));
}

}  // namespace
}  // namespace karvo
