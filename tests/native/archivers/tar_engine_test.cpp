// The TAR engine against bsdtar, GNU tar and gzip: ustar, GNU long names, pax paths, tgz and plain gz
// extract to the same bytes; what we make bsdtar lists and extracts to the same bytes.
#include <gtest/gtest.h>
#include <zlib.h>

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

// Sparse files as bsdtar and GNU tar store them (old GNU headers with extension blocks, pax 0.0, 0.1 and
// 1.0) come out whole: the pieces in their places, zeros between, the real size.
TEST(TarEngine, SparseFilesOfEveryStoredForm) {
  TempDir dir;
  // Eleven islands of data (more than the four an old GNU header holds) with holes around them.
  std::string make = "cd '" + dir.path() + "' && truncate -s 40M holes.bin";
  for (int i = 0; i < 11; ++i)
    make += " && printf 'island %d' | dd of=holes.bin bs=1 seek=" + std::to_string(1000 + i * 3500000) +
            " conv=notrunc status=none";
  ASSERT_EQ(Shell(make), 0);
  const std::string in = "cd '" + dir.path() + "' && ";
  ASSERT_EQ(Shell(in + "bsdtar -cf bsdtar.tar holes.bin && bsdtar -czf bsdtar.tgz holes.bin"), 0);
  ASSERT_EQ(Shell(in + "tar --sparse --format=gnu -cf gnu.tar holes.bin"), 0);
  for (const char* version : {"0.0", "0.1", "1.0"})
    ASSERT_EQ(
        Shell(in + "tar --sparse --format=posix --sparse-version=" + version + " -cf pax" + version + ".tar holes.bin"),
        0);
  auto engine = MakeTarEngine();
  for (const char* archive : {"bsdtar.tar", "bsdtar.tgz", "gnu.tar", "pax0.0.tar", "pax0.1.tar", "pax1.0.tar"}) {
    SCOPED_TRACE(archive);
    // Stored sparse: the archive is far smaller than the file.
    EXPECT_LT(ShellOutput("stat -c %s '" + dir / archive + "'").size(), 7u);
    const std::vector<Entry> entries = ListArchive(*engine, dir / archive);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "holes.bin");
    EXPECT_EQ(entries[0].size, 40u << 20);
    const std::string out = dir / (std::string(archive) + ".out/");
    ASSERT_EQ(RunEngine(*engine, "x -f \"" + dir / archive + "\" -o \"" + out + "\""), kOk);
    EXPECT_EQ(Shell("cmp '" + dir / "holes.bin" + "' '" + out + "holes.bin'"), 0);
  }
}

// Big archives as Debian's tools make them: 70,000 entries, and a 5 GB sparse file (sizes and offsets past
// 32 bits) listed with its real size and decoded whole.
TEST(TarEngineLarge, SeventyThousandEntriesAndFiveGigabytes) {
  TempDir dir;
  ASSERT_EQ(Shell("mkdir '" + dir / "many" + "' && cd '" + dir / "many" +
                  "' && seq -w 1 70000 | xargs touch && cd .. && bsdtar -cf many.tar many"),
            0);
  auto engine = MakeTarEngine();
  int error = 0;
  EXPECT_EQ(ListArchive(*engine, dir / "many.tar", &error).size(), 70001u);
  EXPECT_EQ(error, kOk);
  ASSERT_EQ(Shell("cd '" + dir.path() + "' && truncate -s 5G big.bin && printf tail >> big.bin && " +
                  "bsdtar -czf big.tgz big.bin && tar --sparse --format=gnu -cf big.tar big.bin"),
            0);
  for (const char* archive : {"big.tgz", "big.tar"}) {
    SCOPED_TRACE(archive);
    const std::vector<Entry> entries = ListArchive(*engine, dir / archive);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].size, 5368709124u);
    EXPECT_EQ(RunEngine(*engine, "t -f \"" + dir / archive + "\""), kOk);
  }
}

// One gzip member of `data`, stored (level 0) so that its length follows the data's.
std::string GzipMember(const std::string& data) {
  z_stream z{};
  deflateInit2(&z, 0, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, data.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Each member's trailer (CRC-32, then the size) is checked, also where it straddles two reads of the
// archive: the first member of this .gz ends 4 bytes into the reader's second buffer.
TEST(TarEngine, GzipTrailersCheckedAcrossReads) {
  TempDir dir;
  std::string data, first;
  for (std::size_t size = kIoChunk - 400; first.size() != kIoChunk + 4; ++size) {
    ASSERT_LT(size, kIoChunk);
    data = MixedBytes(size, 3);
    first = GzipMember(data);
  }
  const std::string whole = first + GzipMember("tail\n");
  struct Case {
    const char* name;
    std::size_t flipped;  // the byte changed, or npos
    bool ok;
  };
  const Case cases[] = {
      {"intact", std::string::npos, true},
      {"first CRC, before the second read", kIoChunk - 4, false},
      {"first size, in the second read", kIoChunk + 1, false},
      {"second member's CRC", whole.size() - 8, false},
      {"second member's size", whole.size() - 1, false},
  };
  auto engine = MakeTarEngine();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = whole;
    if (c.flipped != std::string::npos) bytes[c.flipped] = static_cast<char>(bytes[c.flipped] ^ 0x10);
    WriteBytes(dir / "data.gz", bytes);
    Shell("rm -rf '" + dir / "out" + "'");
    const int result = RunEngine(*engine, "x -f \"" + dir / "data.gz" + "\" -o \"" + dir / "out/" + "\"");
    if (c.ok) {
      ASSERT_EQ(result, kOk);
      EXPECT_TRUE(ReadBytes(dir / "out/data") == data + "tail\n");
    } else {
      EXPECT_NE(result, kOk);
      EXPECT_NE(RunEngine(*engine, "t -f \"" + dir / "data.gz" + "\""), kOk);
    }
  }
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
