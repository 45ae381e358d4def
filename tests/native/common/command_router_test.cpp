// The one command path: every name of a command reaches its handler, the table's enabling rule applies
// whatever the name, and the commands without a handler are listed.
#include "karvo/common/command_router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace karvo {
namespace {

TEST(CommandRouter, EveryNameOfACommandReachesItsHandler) {
  CommandRouter router;
  std::vector<std::string> runs;
  router.Register(command::kRename, [&] { runs.push_back("rename"); });
  router.Register(command::kTextEditor, [&] { runs.push_back("editor"); });
  router.RegisterItem("状況表示", [&] { runs.push_back("log pane"); });

  struct Case {
    std::string_view name;
    bool known;
    std::string_view ran;
  };
  const Case cases[] = {
      {"名前変更", true, "rename"},                    // the table's name
      {"名前変更(&N)", true, "rename"},                // its menu caption
      {"名前の変更", true, "rename"},                  // its pop-up caption
      {"テキストファイルの編集(&E)", true, "editor"},  // another command's other caption, with its letter
      {"エディタで編集", true, "editor"},              // ... and a tool caption
      {"状況表示", true, "log pane"},                  // an item that is no command of the table
      {"フォルダの作成", false, ""},                   // a command of the table nobody handles
      {"なし", false, ""},                             // the empty command
      {"ヘルプ(&H)", false, ""},                       // no menu item carries this command's caption
      {"何でもない", false, ""},
  };
  for (const Case& c : cases) {
    runs.clear();
    EXPECT_EQ(router.Has(c.name), c.known) << c.name;
    EXPECT_EQ(router.Invoke(c.name), c.known) << c.name;
    EXPECT_EQ(runs, c.ran.empty() ? std::vector<std::string>{} : std::vector<std::string>{std::string(c.ran)})
        << c.name;
  }
}

TEST(CommandRouter, CommandsThatNeedEntriesDoNothingOnAnEmptyPaneByAnyName) {
  CommandRouter router;
  bool has_entries = false;
  router.SetHasEntries([&] { return has_entries; });
  int renames = 0, folders = 0;
  router.Register(command::kRename, [&] { ++renames; });      // needs entries
  router.Register(command::kMakeFolder, [&] { ++folders; });  // does not
  for (std::string_view name : {"名前変更", "名前変更(&N)", "名前の変更"}) EXPECT_TRUE(router.Invoke(name));
  EXPECT_TRUE(router.Invoke(command::kRename));
  EXPECT_EQ(renames, 0);
  EXPECT_TRUE(router.Invoke("フォルダの作成(&K)"));
  EXPECT_EQ(folders, 1);
  has_entries = true;
  EXPECT_TRUE(router.Invoke("名前変更(&N)"));
  EXPECT_EQ(renames, 1);
}

TEST(CommandRouter, ALaterRegistrationReplacesTheEarlierAndUnbuiltListsTheRest) {
  CommandRouter router;
  int runs = 0;
  router.Register(command::kExit, [&] { ++runs; });
  router.Register(command::kExit, [&] { runs += 10; });
  EXPECT_TRUE(router.Invoke("KARVOの終了(&X)"));
  EXPECT_EQ(runs, 10);

  const std::vector<const CommandInfo*> unbuilt = router.Unbuilt();
  EXPECT_EQ(unbuilt.size(), static_cast<size_t>(kCommandCount - 2));  // neither "なし" nor the exit
  for (const CommandInfo* info : unbuilt) EXPECT_NE(info->number, command::kExit);
  EXPECT_EQ(unbuilt.front()->number, command::kCopy);
}

}  // namespace
}  // namespace karvo
