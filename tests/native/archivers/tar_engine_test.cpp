// The TAR engine against bsdtar, GNU tar and gzip: ustar, GNU long names, pax paths, tgz and plain gz
// extract to the same bytes; what we make bsdtar lists and extracts to the same bytes.
#include <gtest/gtest.h>

#include "tests/native/archivers/archive_fixtures.h"

namespace karvo::arc {
namespace {

using namespace karvo::arc::testing;

const std::string kLongName = std::string(60, 'd') + "/" + std::string(70, 'f') + "/長い名前のファイル.txt";

void MakeTree(const std::string& root) {
  MakeSampleTree(root);
  Shell("mkdir -p '" + root + "/" + kLongName.substr(0, kLongName.rfind('/')) + "'");
  WriteBytes(root + "/" + kLongName, "long\n");
}

TEST(TarEngine, ExtractsWhatBsdtarTarAndGzipMade) {
  TempDir dir;
  MakeTree(dir / "src");
  const std::string src = "cd '" + dir / "src" + "' && ";
  ASSERT_EQ(Shell(src + "bsdtar --format=ustar -cf ../ustar.tar readme.txt sub 日本語フォルダ"), 0);
  ASSERT_EQ(Shell(src + "tar --format=gnu -cf ../gnu.tar ."), 0);
  ASSERT_EQ(Shell(src + "bsdtar --format=pax -czf ../pax.tgz ."), 0);
  ASSERT_EQ(
      Shell("cp '" + dir / "src/sub/data.bin" + "' '" + dir / "data.bin" + "' && gzip -9 '" + dir / "data.bin" + "'"),
      0);
  auto engine = MakeTarEngine();
  for (const char* archive : {"gnu.tar", "pax.tgz"}) {
    SCOPED_TRACE(archive);
    const std::string out = dir / (std::string(archive) + ".out/");
    ASSERT_EQ(RunEngine(*engine, "x -f \"" + dir / archive + "\" -o \"" + out + "\""), kOk);
    EXPECT_TRUE(SameTrees(dir / "src", out));
  }
  ASSERT_EQ(RunEngine(*engine, "x -f \"" + dir / "ustar.tar" + "\" -o \"" + dir / "u/" + "\""), kOk);
  EXPECT_EQ(ReadBytes(dir / "u/sub/data.bin"), ReadBytes(dir / "src/sub/data.bin"));
  EXPECT_EQ(ReadBytes(dir / "u/日本語フォルダ/ｶﾀｶﾅ.txt"), ReadBytes(dir / "src/日本語フォルダ/ｶﾀｶﾅ.txt"));
  ASSERT_EQ(RunEngine(*engine, "x -f \"" + dir / "data.bin.gz" + "\" -o \"" + dir / "g/" + "\""), kOk);
  EXPECT_EQ(ReadBytes(dir / "g/data.bin"), ReadBytes(dir / "src/sub/data.bin"));
  // Without folders: every file straight into the destination.
  ASSERT_EQ(
      RunEngine(*engine, "x -use-directory=0 -f \"" + dir / "gnu.tar" + "\" -o \"" + dir / "flat/" + "\" \"sub\""),
      kOk);
  EXPECT_EQ(ShellOutput("ls '" + dir / "flat" + "'"), "data.bin\n表.txt\n");
}

TEST(TarEngine, BsdtarReadsWhatWeMake) {
  TempDir dir;
  MakeTree(dir / "src");
  auto engine = MakeTarEngine();
  for (const std::string& archive : {std::string("ours.tar"), std::string("ours.tgz")}) {
    SCOPED_TRACE(archive);
    const std::string z = archive == "ours.tgz" ? "-z6 " : "";
    ASSERT_EQ(RunEngine(*engine, "c " + z + "-f \"" + dir / archive + "\" -o \"" + dir / "src/" + "\" \"*\""), kOk);
    ASSERT_EQ(Shell("bsdtar -tvf '" + dir / archive + "'"), 0);
    const std::string out = dir / (archive + ".out");
    ASSERT_EQ(Shell("mkdir '" + out + "' && cd '" + out + "' && bsdtar -xf '" + dir / archive + "'"), 0);
    EXPECT_TRUE(SameTrees(dir / "src", out));
  }
  // One file into a plain .gz.
  ASSERT_EQ(RunEngine(*engine, "c -f \"" + dir / "one.gz" + "\" -o \"" + dir / "src/" + "\" \"readme.txt\""), kOk);
  EXPECT_EQ(ShellOutput("gzip -dc '" + dir / "one.gz" + "'"), "hello archive\r\n");
  EXPECT_EQ(engine->ArchiveType(SystemFs(), dir / "ours.tar"), 1);
  EXPECT_EQ(engine->ArchiveType(SystemFs(), dir / "ours.tgz"), 2);
  EXPECT_EQ(engine->ArchiveType(SystemFs(), dir / "one.gz"), 3);
  EXPECT_EQ(engine->ArchiveType(SystemFs(), dir / "src/readme.txt"), 0);
}

TEST(TarEngine, TruncatedArchivesGiveErrors) {
  TempDir dir;
  MakeTree(dir / "src");
  ASSERT_EQ(Shell("cd '" + dir / "src" + "' && bsdtar -cf ../a.tar . && bsdtar -czf ../a.tgz ."), 0);
  auto engine = MakeTarEngine();
  for (const char* name : {"a.tar", "a.tgz"}) {
    SCOPED_TRACE(name);
    std::string bytes = ReadBytes(dir / name);
    WriteBytes(dir / "cut", bytes.substr(0, bytes.size() * 2 / 3));
    EXPECT_NE(RunEngine(*engine, "t -f \"" + dir / "cut" + "\""), kOk);
  }
}

}  // namespace
}  // namespace karvo::arc
