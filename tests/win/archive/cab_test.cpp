// Our CAB32.DLL through the binding: a cabinet made by gcab lists and extracts to its known contents;
// what we make lists and extracts back (tests/smoke/archive_cab_smoke.sh has gcab read it).
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "karvo/archive/archiver_dll.h"
#include "karvo/archive/win/archiver_loader.h"
#include "platform/file_system.h"
#include "platform/text/codepage.h"
#include "platform/text/paths.h"
#include "platform/win/process_setup.h"
#include "platform/win/wide.h"
#include "tests/support/win/temp_folder.h"

namespace karvo::archive {
namespace {

using karvo::testing::TempFolder;

// Resolves a fixture beside the running test module: with the module at C:\t\tests.exe,
// Fixture("gcab.cab") gives C:\t\archive_fixtures\gcab.cab.
std::string Fixture(const char* name) {
  return JoinPath(JoinPath(ParentPath(karvo::win::ModulePath()), "archive_fixtures"), name);
}

// Paths and command lines reach the DLL as narrow Shift-JIS strings, and the names it lists come
// back in Shift-JIS, so every crossing converts.
std::string Ansi(const std::string& utf8) { return Utf8ToSjis(utf8); }
// A missing or unreadable file reads as "<missing>", so a failed comparison can be told apart from
// an empty file.
std::string Read(const std::string& path) { return SystemFileSystem().ReadFile(path).value_or("<missing>"); }

// The expected size is taken from this text rather than written out: 9×2 + 90×3 + 900×4 + 9000×5 +
// 10001×6 = 108894 bytes.
std::string Numbers() {
  std::string text;
  for (int i = 1; i <= 20000; ++i) text += std::to_string(i) + "\n";
  return text;
}

// Gives each entry as "name:size" in a set, so entry order does not matter and duplicates
// collapse. The loop runs while FindFirst or FindNext returns 0 and stops at the first other
// value. An archive that fails to open records a failure and yields an empty set.
std::set<std::string> List(TArchiverDll& dll, const std::string& archive) {
  std::set<std::string> names;
  ArchiveHandle handle = dll.OpenArchive(nullptr, Ansi(archive).c_str(), 0);
  EXPECT_NE(handle, nullptr);
  if (!handle) return names;
  IndividualInfo info{};
  for (int found = dll.FindFirst(handle, "", &info); found == 0; found = dll.FindNext(handle, &info)) {
    uint64_t size = info.original_size64;
    names.insert(SjisToUtf8(info.file_name) + ":" + std::to_string(size));
  }
  dll.CloseArchive(handle);
  return names;
}

TArchiverDll CabDll() {
  return TArchiverDll(karvo::archive::win::SharedArchiverLoader(), "CAB 形式書庫", "Cab", "CAB32.DLL");
}

TEST(CabEngine, ListsAndExtractsWhatGcabMade) {
  const std::string cab = Fixture("gcab.cab");
  if (!SystemFileSystem().FileExists(cab)) GTEST_SKIP() << "gcab is not installed";
  TArchiverDll dll = CabDll();
  EXPECT_TRUE(dll.CheckArchive(Ansi(cab).c_str(), 0));
  // Sizes are UTF-8 bytes: "alpha\r\n" is 7, and "日本語\r\n" is 3×3 + 2 = 11.
  const std::set<std::string> expected{"a.txt:7", "sub/b.txt:" + std::to_string(Numbers().size()), "日本語.txt:11"};
  EXPECT_EQ(List(dll, cab), expected);
  TempFolder temp;
  // The whole command line goes through Ansi, including the destination with its trailing
  // backslash; 0 means success.
  ASSERT_EQ(dll.Command(nullptr, Ansi("-x \"" + cab + "\" \"" + temp.path() + "\\\"").c_str(), nullptr, 0), 0);
  EXPECT_EQ(Read(temp.File("a.txt")), "alpha\r\n");
  EXPECT_EQ(Read(temp.File("sub\\b.txt")), Numbers());
  EXPECT_EQ(Read(temp.File("日本語.txt")), "日本語\r\n");
}

TEST(CabEngine, CreatesListsAndExtracts) {
  TempFolder temp;
  const std::string src = temp.File("src");
  CreateDirectoryW(karvo::win::WidePath(src).c_str(), nullptr);
  CreateDirectoryW(karvo::win::WidePath(src + "\\sub").c_str(), nullptr);
  ASSERT_TRUE(SystemFileSystem().WriteFileAtomic(src + "\\a.txt", "alpha\r\n"));
  ASSERT_TRUE(SystemFileSystem().WriteFileAtomic(src + "\\sub\\b.txt", Numbers()));
  ASSERT_TRUE(SystemFileSystem().WriteFileAtomic(src + "\\表.txt", "表\r\n"));
  // The emoji has no Shift-JIS form, so its listed name is never compared: it only counts toward
  // the four entries and is read back by name after extraction.
  ASSERT_TRUE(SystemFileSystem().WriteFileAtomic(src + "\\emoji😀.txt", "e"));
  // KARVO_CAB_OUT keeps the cabinet for the smoke test that has gcab read it.
  const char* keep = std::getenv("KARVO_CAB_OUT");
  const std::string cab = keep ? std::string(keep) : temp.File("ours.cab");
  DeleteFileW(karvo::win::WidePath(cab).c_str());
  TArchiverDll dll = CabDll();
  // -r also takes src's subfolders, so sub\b.txt is listed as sub/b.txt.
  ASSERT_EQ(dll.Command(nullptr, ("-a -r \"" + cab + "\" \"" + Ansi(src) + "\\\" \"*.*\"").c_str(), nullptr, 0), 0);
  const std::set<std::string> names = List(dll, cab);
  EXPECT_TRUE(names.count("a.txt:7"));
  EXPECT_TRUE(names.count("sub/b.txt:" + std::to_string(Numbers().size())));
  // "表\r\n" is 3 + 2 = 5 bytes.
  EXPECT_TRUE(names.count("表.txt:5"));
  EXPECT_EQ(names.size(), 4u);
  const std::string out = temp.File("out");
  ASSERT_EQ(dll.Command(nullptr, Ansi("-x \"" + cab + "\" \"" + out + "\\\"").c_str(), nullptr, 0), 0);
  EXPECT_EQ(Read(out + "\\sub\\b.txt"), Numbers());
  EXPECT_EQ(Read(out + "\\表.txt"), "表\r\n");
  EXPECT_EQ(Read(out + "\\emoji😀.txt"), "e");
  // A cabinet is made anew, never updated.
  EXPECT_NE(dll.Command(nullptr, ("-a \"" + cab + "\" \"" + Ansi(src) + "\\\" \"a.txt\"").c_str(), nullptr, 0), 0);
}

}  // namespace
}  // namespace karvo::archive
