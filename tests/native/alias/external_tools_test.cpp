// The external editor's parameter, log line and recorded commands; the system tools by tag.
#include "karvo/alias/external_tools.h"

#include <gtest/gtest.h>

namespace karvo {
namespace {

TEST(ExternalTools, EditorOpensTheCursorEntryOrEveryMarkedName) {
  // With no marked names, the parameter is the cursor entry's quoted full path. The current folder
  // is left alone, and one edit line is recorded.
  const ExternalEditorLaunch single = PlanExternalEditor("C:\\", "a b.txt", {});
  EXPECT_EQ(single.parameter, "\"C:\\a b.txt\"");
  EXPECT_FALSE(single.set_current_folder);
  EXPECT_EQ(single.log_line, "[:編集:] C:\\a b.txt");
  EXPECT_EQ(single.recorded, (std::vector<std::string>{"edit \"C:\\a b.txt\""}));
  EXPECT_EQ(single.recorded_echo, (std::vector<std::string>{"[:ALIAS:]  ... edit \"C:\\a b.txt\""}));

  // With marked names, each is quoted on its own, relative to the folder, and the working folder
  // is set to that folder.
  const ExternalEditorLaunch marked = PlanExternalEditor("D:\\src\\", "x.txt", {"b.txt", "日本.c"});
  EXPECT_EQ(marked.parameter, "\"b.txt\" \"日本.c\"");
  EXPECT_TRUE(marked.set_current_folder);
  EXPECT_EQ(marked.working_folder, "D:\\src\\");
  EXPECT_EQ(marked.log_line, "[:編集:] \"b.txt\" \"日本.c\"");
  // The recorded cd uses the folder without its trailing backslash, before the edit line.
  EXPECT_EQ(marked.recorded, (std::vector<std::string>{"cd \"D:\\src\"", "edit \"b.txt\" \"日本.c\""}));
  EXPECT_EQ(marked.recorded_echo[0], "[:ALIAS:]  ... cd \"D:\\src\"");
}

TEST(ExternalTools, SystemToolsAndTheBottomPanelHeight) {
  EXPECT_EQ(SystemToolProgram(0), "RegEdit");
  EXPECT_EQ(SystemToolProgram(1), "Control");
  EXPECT_EQ(SystemToolProgram(2), "Command");
  EXPECT_EQ(SystemToolProgram(3), std::nullopt);
  // Heights below 70 are refused; 70 is accepted.
  EXPECT_FALSE(AcceptsCommandBarHeight(69));
  EXPECT_TRUE(AcceptsCommandBarHeight(70));
}

}  // namespace
}  // namespace karvo
