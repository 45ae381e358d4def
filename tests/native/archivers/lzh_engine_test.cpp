// The LHA engine against jlha (which writes every method and header level) and lhasa (which tests and
// extracts what we write): same bytes both ways, CRC-16 errors caught.
#include <gtest/gtest.h>

#include "archivers/lzh/lzh_format.h"
#include "platform/text/codepage.h"
#include "tests/native/archivers/archive_fixtures.h"

namespace karvo::arc {
namespace {

using namespace karvo::arc::testing;

// The tree holds a large mixed binary, a long repetitive text, a nested file and an empty file, so
// each compression method and the zero-length case are covered.
void MakeLzhTree(const std::string& root) {
  Shell("mkdir -p '" + root + "/sub'");
  WriteBytes(root + "/mixed.bin", MixedBytes(200000, 3));
  WriteBytes(root + "/text.txt", std::string(50000, 'x') + "tail\n");
  WriteBytes(root + "/sub/small.txt", "small\n");
  WriteBytes(root + "/zero.txt", "");
}

TEST(LhaEngine, ExtractsEveryMethodAndHeaderLevelJlhaWrites) {
  TempDir dir;
  MakeLzhTree(dir / "src");
  auto engine = MakeLhaEngine();
  // Nine archives, one per method and header level. The first record is checked for the method and
  // level the name asks for before extraction, so a wrongly made archive shows up apart from a
  // decoding failure.
  for (const char* method : {"5", "6", "7"}) {
    for (const char* level : {"0", "1", "2"}) {
      const std::string name = std::string("m") + method + "l" + level + ".lzh";
      SCOPED_TRACE(name);
      ASSERT_EQ(Shell("cd '" + dir / "src" + "' && jlha a" + level + "o" + method + " ../" + name +
                      " mixed.bin text.txt sub/small.txt zero.txt"),
                0);
      std::unique_ptr<lzh::LzhReader> reader;
      ASSERT_EQ(lzh::LzhReader::Open(SystemFs().OpenRead(dir / name), reader), kOk);
      EXPECT_EQ(reader->Records()[0].method, std::string("-lh") + method + "-");
      // Turns the one-digit level string into its number.
      EXPECT_EQ(reader->Records()[0].level, level[0] - '0');
      const std::string out = dir / (name + ".out/");
      ASSERT_EQ(RunEngine(*engine, "x -x1 \"" + dir / name + "\" \"" + out + "\""), kOk);
      EXPECT_TRUE(SameTrees(dir / "src", out));
    }
  }
  // Stored entries (-lh0-).
  ASSERT_EQ(Shell("cd '" + dir / "src" + "' && jlha az2 ../stored.lzh text.txt"), 0);
  // The extracted file must match its source byte for byte.
  ASSERT_EQ(RunEngine(*engine, "e \"" + dir / "stored.lzh" + "\" \"" + dir / "st/" + "\""), kOk);
  EXPECT_EQ(ReadBytes(dir / "st/text.txt"), ReadBytes(dir / "src/text.txt"));
}

TEST(LhaEngine, LhasaTestsAndExtractsWhatWeMake) {
  TempDir dir;
  MakeLzhTree(dir / "src");
  // An empty folder and a file with Japanese names make the archive carry an empty directory entry
  // and non-ASCII names.
  Shell("mkdir -p '" + dir / "src/空のフォルダ" + "'");
  WriteBytes(dir / "src/日本語.txt", "日本語\r\n");
  auto engine = MakeLhaEngine();
  ASSERT_EQ(RunEngine(*engine, "a -r2 -x1 \"" + dir / "ours.lzh" + "\" \"" + dir / "src/" + "\" \"*\""), kOk);
  // lhasa's test command must accept the archive before extraction is tried.
  ASSERT_EQ(Shell("lhasa t '" + dir / "ours.lzh" + "'"), 0);
  ASSERT_EQ(Shell("mkdir '" + dir / "out" + "' && cd '" + dir / "out" + "' && lhasa x ../ours.lzh"), 0);
  // lhasa writes the Shift-JIS names as they are: compare the bytes of the Japanese file by its name.
  EXPECT_EQ(ReadBytes(dir / "out/mixed.bin"), ReadBytes(dir / "src/mixed.bin"));
  EXPECT_EQ(ReadBytes(dir / "out/sub/small.txt"), "small\n");
  // The expected name is converted with Utf8ToSjis because lhasa writes the stored name bytes
  // unchanged.
  EXPECT_EQ(ReadBytes(dir / "out" + "/" + Utf8ToSjis("日本語.txt")), "日本語\r\n");
  // And we read ours back, names included.
  ASSERT_EQ(RunEngine(*engine, "x \"" + dir / "ours.lzh" + "\" \"" + dir / "again/" + "\""), kOk);
  EXPECT_TRUE(SameTrees(dir / "src", dir / "again"));
  // Delete an entry, then freshen with a newer file.
  ASSERT_EQ(RunEngine(*engine, "d \"" + dir / "ours.lzh" + "\" \"" + dir / "src/" + "\" \"mixed.bin\""), kOk);
  WriteBytes(dir / "src/text.txt", "newer\n");
  // Setting the time an hour ahead makes the file newer than the stored copy, so freshen replaces
  // it.
  Shell("touch -d '+1 hour' '" + dir / "src/text.txt" + "'");
  ASSERT_EQ(RunEngine(*engine, "f \"" + dir / "ours.lzh" + "\" \"" + dir / "src/" + "\" \"text.txt\" \"mixed.bin\""),
            kOk);
  ASSERT_EQ(Shell("lhasa t '" + dir / "ours.lzh" + "'"), 0);
  // tail -c 6 keeps the last six bytes of the printed output, and stderr is dropped.
  EXPECT_EQ(ShellOutput("lhasa p '" + dir / "ours.lzh" + "' text.txt 2>/dev/null | tail -c 6"), "newer\n");
  const std::string listing = ShellOutput("lhasa l '" + dir / "ours.lzh" + "'");
  EXPECT_EQ(listing.find("mixed.bin"), std::string::npos) << listing;
}

TEST(LhaEngine, CrcMismatchIsAnError) {
  TempDir dir;
  MakeLzhTree(dir / "src");
  ASSERT_EQ(Shell("cd '" + dir / "src" + "' && jlha az2 ../s.lzh text.txt"), 0);
  std::string bytes = ReadBytes(dir / "s.lzh");
  // In a stored entry the data is copied as it is, so the changed byte reaches the output and only
  // the CRC-16 check can notice it.
  bytes[bytes.size() - 10] ^= 1;  // inside the stored data
  WriteBytes(dir / "s.lzh", bytes);
  auto engine = MakeLhaEngine();
  EXPECT_EQ(RunEngine(*engine, "x \"" + dir / "s.lzh" + "\" \"" + dir / "out/" + "\""), kErrorFileCrc);
  // Because of 2>/dev/null, "" covers both an empty and a missing out folder; either way, no file
  // may be left behind.
  EXPECT_EQ(ShellOutput("ls -A '" + dir / "out" + "' 2>/dev/null"), "");
}

}  // namespace
}  // namespace karvo::arc
