// The ZIP engines against Debian's zip and unzip: what they make we list and extract to the same bytes,
// what we make they test and extract to the same bytes; names, CRC errors and ZIP64.
#include <gtest/gtest.h>
#include <zlib.h>

#include <set>

#include "archivers/zip/zip_format.h"
#include "platform/text/codepage.h"
#include "tests/native/archivers/archive_fixtures.h"

namespace karvo::arc {
namespace {

using namespace karvo::arc::testing;

std::set<std::string> Names(const std::vector<Entry>& entries) {
  std::set<std::string> names;
  for (const Entry& e : entries) names.insert(e.name + (e.is_dir ? "/" : ""));
  return names;
}

TEST(ZipEngine, ExtractsWhatZipMade) {
  TempDir dir;
  MakeSampleTree(dir / "src");
  ASSERT_EQ(Shell("cd '" + dir / "src" + "' && zip -r -q ../a.zip ."), 0);
  auto unzip = MakeUnZipEngine();
  int error = 0;
  const auto names = Names(ListArchive(*unzip, dir / "a.zip", &error));
  ASSERT_EQ(error, kOk);
  EXPECT_TRUE(names.count("日本語フォルダ/ｶﾀｶﾅ.txt"));
  EXPECT_TRUE(names.count("empty/"));
  ASSERT_EQ(RunEngine(*unzip, "-x \"" + dir / "a.zip" + "\" \"" + dir / "out/" + "\""), kOk);
  EXPECT_TRUE(SameTrees(dir / "src", dir / "out"));
  // Selected names only, without their folders.
  ASSERT_EQ(RunEngine(*unzip, "-x -j \"" + dir / "a.zip" + "\" \"" + dir / "flat/" + "\" \"sub\""), kOk);
  EXPECT_EQ(ReadBytes(dir / "flat/表.txt"), "表示テスト\n");
  EXPECT_EQ(Shell("test -e '" + dir / "flat/readme.txt" + "'"), 1);
}

TEST(ZipEngine, ZipAndUnzipReadWhatWeMake) {
  TempDir dir;
  MakeSampleTree(dir / "src");
  auto zip = MakeZipEngine();
  ASSERT_EQ(RunEngine(*zip, "-r -6 \"" + dir / "ours.zip" + "\" \"" + dir / "src/" + "\" \"*\""), kOk);
  ASSERT_EQ(Shell("unzip -t -qq '" + dir / "ours.zip" + "'"), 0);
  // Japanese names are stored in Shift-JIS: bsdtar told so turns them back.
  ASSERT_EQ(Shell("mkdir '" + dir / "out" + "' && cd '" + dir / "out" +
                  "' && bsdtar --options hdrcharset=CP932 -xf ../ours.zip"),
            0);
  EXPECT_TRUE(SameTrees(dir / "src", dir / "out"));
  // And we read our own back, names included.
  auto unzip = MakeUnZipEngine();
  ASSERT_EQ(RunEngine(*unzip, "-x \"" + dir / "ours.zip" + "\" \"" + dir / "again/" + "\""), kOk);
  EXPECT_TRUE(SameTrees(dir / "src", dir / "again"));
}

TEST(ZipEngine, NamesInShiftJisAndUtf8) {
  TempDir dir;
  // A name without a Shift-JIS form is written in UTF-8 with flag bit 11; the others in Shift-JIS.
  Shell("mkdir -p '" + dir / "src" + "'");
  WriteBytes(dir / "src/漢字.txt", "k");
  WriteBytes(dir / "src/emoji😀.txt", "e");
  WriteBytes(dir / "src/한국어.txt", "h");
  auto zip = MakeZipEngine();
  ASSERT_EQ(RunEngine(*zip, "\"" + dir / "n.zip" + "\" \"" + dir / "src/" + "\" \"*.*\""), kOk);
  std::unique_ptr<zip::ZipReader> reader;
  ASSERT_EQ(zip::ZipReader::Open(SystemFs().OpenRead(dir / "n.zip"), reader), kOk);
  std::map<std::string, zip::ZipRecord> by_name;
  for (const auto& r : reader->Records()) by_name[r.entry.name] = r;
  ASSERT_EQ(by_name.size(), 3u);
  EXPECT_EQ(by_name["漢字.txt"].entry.stored_name, Utf8ToSjis("漢字.txt"));
  EXPECT_EQ(by_name["漢字.txt"].flags & 0x800, 0);
  EXPECT_EQ(by_name["emoji😀.txt"].flags & 0x800, 0x800);
  EXPECT_EQ(by_name["한국어.txt"].entry.stored_name, "한국어.txt");
  ASSERT_EQ(Shell("mkdir '" + dir / "out" + "' && cd '" + dir / "out" + "' && unzip -qq ../n.zip 'emoji*'"), 0);
  EXPECT_EQ(ReadBytes(dir / "out/emoji😀.txt"), "e");

  // Shift-JIS bytes as zip stores them from a Shift-JIS system, and UTF-8 with the Unicode path field.
  TempDir raw;
  const std::string sjis = Utf8ToSjis("表示.txt");
  Shell("mkdir -p '" + raw / "s" + "'");
  WriteBytes(raw / "s" + "/" + sjis, "sjis");
  ASSERT_EQ(Shell("cd '" + raw / "s" + "' && LC_ALL=C zip -q ../s.zip *"), 0);
  auto unzip = MakeUnZipEngine();
  EXPECT_EQ(Names(ListArchive(*unzip, raw / "s.zip")), (std::set<std::string>{"表示.txt"}));
  ASSERT_EQ(Shell("cd '" + dir / "src" + "' && LC_ALL=C.UTF-8 zip -q ../u.zip 漢字.txt"), 0);
  EXPECT_EQ(Names(ListArchive(*unzip, dir / "u.zip")), (std::set<std::string>{"漢字.txt"}));
  // The Unicode path extra field (0x7075) names the entry when its CRC matches the stored name.
  WriteBytes(raw / "x.py",
             "import zipfile, struct, zlib\n"
             "u = '한국어.txt'.encode(); raw = b'fallback.txt'\n"
             "i = zipfile.ZipInfo('fallback.txt')\n"
             "i.extra = struct.pack('<HHBI', 0x7075, 5 + len(u), 1, zlib.crc32(raw)) + u\n"
             "z = zipfile.ZipFile('" +
                 raw / "x.zip" + "', 'w'); z.writestr(i, 'k'); z.close()\n");
  ASSERT_EQ(Shell("python3 '" + raw / "x.py" + "'"), 0);
  EXPECT_EQ(Names(ListArchive(*unzip, raw / "x.zip")), (std::set<std::string>{"한국어.txt"}));
}

TEST(ZipEngine, UpdateFreshenAndDelete) {
  TempDir dir;
  MakeSampleTree(dir / "src");
  auto zip = MakeZipEngine();
  const std::string arc = "\"" + dir / "u.zip" + "\" \"" + dir / "src/" + "\" ";
  ASSERT_EQ(RunEngine(*zip, "-r " + arc + "\"readme.txt\" \"sub\""), kOk);
  ASSERT_EQ(RunEngine(*zip, "-r " + arc + "\"zero.bin\""), kOk);  // adds to the existing archive
  ASSERT_EQ(RunEngine(*zip, "-d " + arc + "\"sub/data.bin\""), kOk);
  auto unzip = MakeUnZipEngine();
  EXPECT_EQ(Names(ListArchive(*unzip, dir / "u.zip")),
            (std::set<std::string>{"readme.txt", "sub/", "sub/deeper/", "sub/deeper/表.txt", "zero.bin"}));
  // Freshen replaces only newer files and adds nothing.
  WriteBytes(dir / "src/readme.txt", "changed");
  Shell("touch -d '+1 hour' '" + dir / "src/readme.txt" + "'");
  ASSERT_EQ(RunEngine(*zip, "-f " + arc + "\"readme.txt\" \"empty\""), kOk);
  ASSERT_EQ(Shell("unzip -t -qq '" + dir / "u.zip" + "'"), 0);
  EXPECT_EQ(ShellOutput("unzip -p '" + dir / "u.zip" + "' readme.txt"), "changed");
  EXPECT_FALSE(Names(ListArchive(*unzip, dir / "u.zip")).count("empty/"));
}

// Our CRC-32 (folded by carry-less multiplication where the processor can) gives zlib's value at every
// length around its 64- and 16-byte steps, from every alignment, continuing from any earlier value.
TEST(ZipEngine, Crc32MatchesZlib) {
  const std::string bytes = MixedBytes((1 << 20) + 100, 5);
  const auto* p = reinterpret_cast<const Bytef*>(bytes.data());
  for (std::size_t offset = 0; offset < 16; ++offset) {
    for (std::size_t size = 0; size < 300; ++size) {
      const uint32_t seed = static_cast<uint32_t>(size * 2654435761u);
      ASSERT_EQ(Crc32(seed, p + offset, size), crc32(seed, p + offset, static_cast<uInt>(size)))
          << "offset " << offset << " size " << size;
    }
  }
  EXPECT_EQ(Crc32(0, p + 3, bytes.size() - 3), crc32(0, p + 3, static_cast<uInt>(bytes.size() - 3)));
}

TEST(ZipEngine, CrcMismatchIsAnErrorAndLeavesNoFile) {
  TempDir dir;
  WriteBytes(dir / "good.txt", "0123456789abcdef");
  WriteBytes(dir / "other.txt", "fine");
  ASSERT_EQ(Shell("cd '" + dir.path() + "' && zip -q -0 a.zip good.txt other.txt"), 0);
  std::string bytes = ReadBytes(dir / "a.zip");
  const std::size_t at = bytes.find("0123456789");
  ASSERT_NE(at, std::string::npos);
  bytes[at + 3] = 'X';
  WriteBytes(dir / "a.zip", bytes);
  auto unzip = MakeUnZipEngine();
  WriteBytes(dir / "out_good.txt", "");
  EXPECT_EQ(RunEngine(*unzip, "-x \"" + dir / "a.zip" + "\" \"" + dir / "out/" + "\""), kErrorFileCrc);
  EXPECT_EQ(ShellOutput("ls -A '" + dir / "out" + "'"), "other.txt\n");
  EXPECT_EQ(RunEngine(*unzip, "-t \"" + dir / "a.zip" + "\""), kErrorFileCrc);
}

TEST(ZipEngineLarge, SeventyThousandEntries) {
  TempDir dir;
  ASSERT_EQ(Shell("mkdir '" + dir / "many" + "' && cd '" + dir / "many" +
                  "' && seq -w 1 70000 | xargs touch && cd .. && zip -q -r theirs.zip many"),
            0);
  auto unzip = MakeUnZipEngine();
  int error = 0;
  EXPECT_EQ(ListArchive(*unzip, dir / "theirs.zip", &error).size(), 70001u);
  EXPECT_EQ(error, kOk);
  auto zip = MakeZipEngine();
  ASSERT_EQ(RunEngine(*zip, "-r \"" + dir / "ours.zip" + "\" \"" + dir.path() + "/\" \"many\""), kOk);
  EXPECT_EQ(ShellOutput("unzip -Z1 '" + dir / "ours.zip" + "' | wc -l"), "70001\n");
  EXPECT_EQ(Shell("unzip -tqq '" + dir / "ours.zip" + "'"), 0);
}

TEST(ZipEngineLarge, FiveGigabyteSparseEntry) {
  TempDir dir;
  ASSERT_EQ(Shell("truncate -s 5G '" + dir / "big.bin" + "' && { printf tail >> '" + dir / "big.bin" + "'; }"), 0);
  auto zip = MakeZipEngine();
  ASSERT_EQ(RunEngine(*zip, "-1 \"" + dir / "ours.zip" + "\" \"" + dir.path() + "/\" \"big.bin\""), kOk);
  const std::string listing = ShellOutput("unzip -l '" + dir / "ours.zip" + "'");
  EXPECT_NE(listing.find("5368709124"), std::string::npos) << listing;
  auto unzip = MakeUnZipEngine();
  std::vector<Entry> entries = ListArchive(*unzip, dir / "ours.zip");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].size, 5368709124u);
  EXPECT_EQ(RunEngine(*unzip, "-t \"" + dir / "ours.zip" + "\""), kOk);
  // What zip makes of it (ZIP64 local and central fields) we test the same way.
  ASSERT_EQ(Shell("cd '" + dir.path() + "' && zip -q -1 theirs.zip big.bin"), 0);
  entries = ListArchive(*unzip, dir / "theirs.zip");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].size, 5368709124u);
  EXPECT_EQ(RunEngine(*unzip, "-t \"" + dir / "theirs.zip" + "\""), kOk);
}

}  // namespace
}  // namespace karvo::arc
