// The default key file as shipped: every value names a key of the table and a command of the table, the
// documented key list mentions every bound command, and the file loads as the default keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "karvo/common/commands.h"
#include "karvo/main/key_bindings.h"
#include "platform/settings/ini_document.h"
#include "platform/text/codepage.h"
#include "tests/support/memory_file_system.h"

namespace karvo {
namespace {

std::string SourceFile(const char* relative) {
  // The build gives the source root: __FILE__ is relative to the build folder where ccache is used.
  std::ifstream in(std::filesystem::path(KARVO_SOURCE_DIR) / relative, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DefaultKeys, EveryBindingNamesAKeyAndACommandAndIsDocumented) {
  const std::string utf8 = SourceFile("karvo/main/default_keys.ini");
  const std::string docs = SourceFile("docs/keys.md");
  ASSERT_FALSE(utf8.empty());
  ASSERT_FALSE(docs.empty());
  const std::string sjis = Utf8ToSjis(utf8);
  const IniDocument ini = IniDocument::Parse(sjis);
  const std::vector<std::string> names = ini.Keys("KEY_SET");
  ASSERT_GT(names.size(), 80u);

  testing::MemoryFileSystem files;
  const KeyFilePaths paths{"C:\\K\\KFKey.Dat", "C:\\K\\karvo.def", "C:\\K\\UserKey.def", "C:\\K\\karvo.ini"};
  files.Put(paths.default_file, sjis);
  KeyBindings bindings(files, paths);
  bindings.LoadKeys(true, false);
  int bound = 0;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const std::string& name = bindings.Slots()[slot];
    if (name.empty()) continue;
    ++bound;
    EXPECT_NE(FindCommand(name), nullptr) << KeySetValueName(slot) << "=" << name;
    EXPECT_NE(docs.find(name), std::string::npos) << name << " is not in docs/keys.md";
  }
  EXPECT_EQ(bound, static_cast<int>(names.size())) << "a value name that is no key of the table";
  EXPECT_EQ(bindings.Options(), KeyOptions{});
  // Shift+letters belong to the initial-letter search.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    EXPECT_EQ(bindings.Slots()[SlotIndex(letter - 'A' + 10, true, false)], "") << letter;
  }
}

}  // namespace
}  // namespace karvo
