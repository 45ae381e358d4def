// Deleting without the shell: attributes reset before a file goes, trees removed deepest first with a
// line per entry, folder links removed without touching their target, failures logged and shown once.
#include "karvo/fileops/delete_list.h"

#include <gtest/gtest.h>

#include "tests/native/fileops/fake_file_ops.h"
#include "tests/support/scripted_prompter.h"

namespace karvo {
namespace {

// Fixture for DeleteList. Delete passes the fake tree, the scripted prompter and a sink that
// copies each logged line into log_, and returns DeleteList's result, which these tests expect to
// be the number of listed paths that stayed.
class DeleteListTest : public ::testing::Test {
 protected:
  int Delete(const std::vector<std::string>& paths) {
    return DeleteList(
        files_, prompter_, [this](std::string_view line) { log_.emplace_back(line); }, paths);
  }
  testing::FakeFileOps files_;
  testing::ScriptedPrompter prompter_;
  std::vector<std::string> log_;
};

TEST_F(DeleteListTest, ReadOnlyHiddenAndSystemFilesAreDeleted) {
  files_.AddFolder("C:\\w");
  files_.AddFile("C:\\w\\ro.txt", 1);
  files_.AddFile("C:\\w\\sys.dat", 1 | 2 | 4);
  // The ".." entry is expected to be skipped: it gets no log line, no failure and no prompt. Both
  // files carry bit 1, which the fake's RemoveFile refuses, so their removal shows that DeleteList
  // resets attributes before removing.
  EXPECT_EQ(Delete({"C:\\w\\ro.txt", "C:\\w\\sys.dat", "C:\\w\\.."}), 0);
  EXPECT_FALSE(files_.Exists("C:\\w\\ro.txt"));
  EXPECT_FALSE(files_.Exists("C:\\w\\sys.dat"));
  EXPECT_EQ(log_, (std::vector<std::string>{"[:削除:] C:\\w\\ro.txt ...[完了]", "[:削除:] C:\\w\\sys.dat ...[完了]"}));
  EXPECT_TRUE(prompter_.asked().empty());
}

// The fake lists a.txt before sub and b.txt before deep, yet the expected log puts each folder's
// subfolders, with their contents, before its files. Folders are logged with a trailing backslash,
// and the listed top folder itself gets no line when it goes.
TEST_F(DeleteListTest, AFolderTreeGoesDeepestFirstWithEveryEntryLogged) {
  files_.AddFolder("C:\\w");
  files_.AddFolder("C:\\w\\t");
  files_.AddFile("C:\\w\\t\\a.txt", 1);
  // Bit 2 on a folder does not stop its removal.
  files_.AddFolder("C:\\w\\t\\sub", 16 | 2);
  files_.AddFile("C:\\w\\t\\sub\\b.txt", 0x80);
  files_.AddFolder("C:\\w\\t\\sub\\deep");
  files_.AddFile("C:\\w\\t\\sub\\deep\\c.txt", 2);
  EXPECT_EQ(Delete({"C:\\w\\t"}), 0);
  EXPECT_EQ(log_, (std::vector<std::string>{
                      "[:削除:] C:\\w\\t\\sub\\deep\\c.txt ...[完了]",
                      "[:削除:] C:\\w\\t\\sub\\deep\\ ...[完了]",
                      "[:削除:] C:\\w\\t\\sub\\b.txt ...[完了]",
                      "[:削除:] C:\\w\\t\\sub\\ ...[完了]",
                      "[:削除:] C:\\w\\t\\a.txt ...[完了]",
                  }));
  EXPECT_FALSE(files_.Exists("C:\\w\\t"));
  EXPECT_TRUE(files_.Exists("C:\\w"));
}

// If DeleteList listed a link, the fake would return C:\keep's entries and precious.txt would be
// deleted. The expected log shows the inner link removed as one folder entry, and the top-level
// link removed with no line.
TEST_F(DeleteListTest, AFolderLinkIsRemovedAndItsTargetKeepsItsContents) {
  files_.AddFolder("C:\\keep");
  files_.AddFile("C:\\keep\\precious.txt");
  files_.AddFolder("C:\\w\\t");
  files_.AddFile("C:\\w\\t\\a.txt");
  files_.AddFolderLink("C:\\w\\t\\link", "C:\\keep");
  files_.AddFolderLink("C:\\w\\toplink", "C:\\keep");
  EXPECT_EQ(Delete({"C:\\w\\t", "C:\\w\\toplink"}), 0);
  EXPECT_EQ(log_,
            (std::vector<std::string>{"[:削除:] C:\\w\\t\\link\\ ...[完了]", "[:削除:] C:\\w\\t\\a.txt ...[完了]"}));
  EXPECT_FALSE(files_.Exists("C:\\w\\t"));
  EXPECT_FALSE(files_.Exists("C:\\w\\toplink"));
  EXPECT_TRUE(files_.Exists("C:\\keep\\precious.txt"));
}

// in_use.txt stays, so C:\w\t cannot be removed and is logged as failed without a trailing
// backslash. missing.txt is neither logged nor counted, and last.txt is still deleted. That leaves
// two failed listed paths, which gives the expected return value of 2 and two prompts.
TEST_F(DeleteListTest, WhatStaysIsLoggedAsFailedShownOncePerPathAndTheListGoesOn) {
  files_.AddFolder("C:\\w\\t");
  files_.AddFile("C:\\w\\t\\in_use.txt");
  files_.AddFile("C:\\w\\t\\free.txt");
  files_.AddFile("C:\\w\\locked.txt");
  files_.AddFile("C:\\w\\last.txt");
  files_.locked = {"C:\\w\\t\\in_use.txt", "C:\\w\\locked.txt"};
  EXPECT_EQ(Delete({"C:\\w\\t", "C:\\w\\locked.txt", "C:\\w\\missing.txt", "C:\\w\\last.txt"}), 2);
  EXPECT_EQ(log_, (std::vector<std::string>{
                      "[:削除:] C:\\w\\t\\in_use.txt ...[失敗]",
                      "[:削除:] C:\\w\\t\\free.txt ...[完了]",
                      "[:削除:] C:\\w\\t ...[失敗]",
                      "[:削除:] C:\\w\\locked.txt ...[失敗]",
                      "[:削除:] C:\\w\\last.txt ...[完了]",
                  }));
  // ASSERT rather than EXPECT, so the index below is valid.
  ASSERT_EQ(prompter_.asked().size(), 2u);
  EXPECT_EQ(prompter_.asked()[0], (Prompt{"削除に失敗しました。", "", PromptIcon::Information, PromptButtons::Ok}));
}

// With a last argument of false, ListTree appends to the existing list, which keeps "old". With
// true, it clears the list first. A root given with a trailing backslash still yields single
// separators.
TEST(ListTreeTest, OptionsChooseWhatIsListedAndHowFoldersAreWritten) {
  testing::FakeFileOps files;
  files.AddFolder("C:\\r");
  files.AddFile("C:\\r\\plain.txt", 0x80);
  files.AddFile("C:\\r\\ro.txt", 1);
  files.AddFolder("C:\\r\\sub");
  files.AddFile("C:\\r\\sub\\x.txt", 32);
  files.AddFolderLink("C:\\r\\link", "C:\\r\\sub");
  std::vector<std::string> list{"old"};

  ListTreeOptions folders_only;
  folders_only.attribute_mask = 16;
  ListTree(files, "C:\\r\\", folders_only, list, false);
  EXPECT_EQ(list, (std::vector<std::string>{"old", "C:\\r\\link", "C:\\r\\sub"}));

  // Both x.txt entries come only from recursion, one through the link. ro.txt (bit 1) and the
  // folders themselves are not in the mask, so they are not listed. plain.txt (0x80) comes in
  // through include_plain.
  ListTreeOptions archive_and_plain;
  archive_and_plain.attribute_mask = 32;
  archive_and_plain.include_plain = true;
  archive_and_plain.recurse = true;
  archive_and_plain.enter_links = true;
  ListTree(files, "C:\\r", archive_and_plain, list, true);
  EXPECT_EQ(list, (std::vector<std::string>{"C:\\r\\link\\x.txt", "C:\\r\\plain.txt", "C:\\r\\sub\\x.txt"}));

  ListTreeOptions clearing;
  clearing.attribute_mask = 1;
  clearing.clear_read_only = true;
  ListTree(files, "C:\\r", clearing, list, true);
  EXPECT_TRUE(list.empty());  // the bit is cleared before the entry is tested
  // The fake stores a cleared value of 0 as 0x80, so this checks that the clear reached the file.
  EXPECT_EQ(files.Attributes("C:\\r\\ro.txt"), 0x80u);
}

}  // namespace
}  // namespace karvo
