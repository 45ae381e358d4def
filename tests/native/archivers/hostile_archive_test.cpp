// Broken and hostile archives: every one gives an error code (never a crash or an endless loop), and
// nothing is written outside the destination folder.
#include <gtest/gtest.h>

#include "archivers/safe_path.h"
#include "tests/native/archivers/archive_fixtures.h"

namespace karvo::arc {
namespace {

using namespace karvo::arc::testing;

// Python's zipfile and tarfile write the names we ask for, hostile ones included.
int Python(const std::string& dir, const std::string& script) {
  // Because the script starts with os.chdir into `dir`, every relative name a case script uses
  // (a.zip, b.zip, b.tar, ...) is created in that folder. The import line covers every module the
  // case scripts call.
  WriteBytes(dir + "/make.py",
             "import zipfile, tarfile, io, struct, zlib, os\nos.chdir(" + std::string("'") + dir + "')\n" + script);
  // Returns the shell's exit status, so a script that raises gives non-zero and the caller's
  // ASSERT stops before any engine runs.
  return Shell("python3 '" + dir + "/make.py'");
}

// One row per hostile archive. The script builds the archive, and the other fields say whether
// extraction must succeed and which file, if any, must still appear below the destination.
struct HostileCase {
  const char* name;
  const char* archive;
  const char* script;  // makes `archive` in the test folder
  bool ok;             // extraction succeeds (the hostile part was made harmless)
  const char* inside;  // a file that must exist below the destination ("" for none)
};

// Several scripts first write a valid b.* and then a cut or patched copy as a.*. The scratch file
// stays in work, which the root-level `ls -A` check allows. In "zip slip", extraction must fail
// yet ok.txt must still appear, so a rejected entry does not stop the others. The absolute and
// drive-letter rows expect success because those names are made relative, matching the SafePaths
// rows below.
const HostileCase kCases[] = {
    {"zip slip", "a.zip", "z=zipfile.ZipFile('a.zip','w'); z.writestr('../evil.txt','x'); z.writestr('ok.txt','y')",
     false, "ok.txt"},
    {"zip deep slip", "a.zip", "z=zipfile.ZipFile('a.zip','w'); z.writestr('sub/../../evil.txt','x')", false, ""},
    {"zip absolute", "a.zip", "z=zipfile.ZipFile('a.zip','w'); z.writestr(zipfile.ZipInfo('/abs/evil.txt'),'x')", true,
     "abs/evil.txt"},
    {"zip drive letter", "a.zip", "z=zipfile.ZipFile('a.zip','w'); z.writestr(zipfile.ZipInfo('C:\\\\evil.txt'),'x')",
     true, "evil.txt"},
    {"zip device name", "a.zip", "z=zipfile.ZipFile('a.zip','w'); z.writestr('sub/CON.txt','x')", false, ""},
    {"zip invalid name", "a.zip", "z=zipfile.ZipFile('a.zip','w'); z.writestr('a<b>.txt','x')", false, ""},
    {"zip truncated", "a.zip",
     "z=zipfile.ZipFile('b.zip','w'); z.writestr('f.txt','x'*10000, zipfile.ZIP_DEFLATED); z.close(); "
     "d=open('b.zip','rb').read(); open('a.zip','wb').write(d[:len(d)//2])",
     false, ""},
    {"zip central name beyond the file", "a.zip",
     "z=zipfile.ZipFile('b.zip','w'); z.writestr('f.txt','x'); z.close(); d=bytearray(open('b.zip','rb').read()); "
     "c=d.rfind(b'PK\\x01\\x02'); d[c+28:c+30]=struct.pack('<H',60000); open('a.zip','wb').write(d)",
     false, ""},
    {"zip data beyond the file", "a.zip",
     "z=zipfile.ZipFile('b.zip','w'); z.writestr('f.txt','x'*100); z.close(); d=bytearray(open('b.zip','rb').read()); "
     "c=d.rfind(b'PK\\x01\\x02'); d[c+20:c+24]=struct.pack('<I',0x7fffffff); open('a.zip','wb').write(d)",
     false, ""},
    {"zip bomb: overlapping entries", "a.zip",
     "z=zipfile.ZipFile('b.zip','w'); z.writestr('f.txt','x'*1000000, zipfile.ZIP_DEFLATED); z.close(); "
     "d=bytearray(open('b.zip','rb').read()); c=d.rfind(b'PK\\x01\\x02'); e=d.rfind(b'PK\\x05\\x06'); "
     "cd=d[c:e]; n=bytes(cd).replace(b'f.txt',b'g.txt'); end=d[e:]; end[8:10]=struct.pack('<H',2); "
     "end[10:12]=struct.pack('<H',2); end[12:16]=struct.pack('<I',len(cd)*2); "
     "open('a.zip','wb').write(bytes(d[:c])+bytes(cd)+n+bytes(end))",
     false, ""},
    {"zip bomb: more data than declared", "a.zip",
     "z=zipfile.ZipFile('b.zip','w'); z.writestr('f.txt','x'*1000000, zipfile.ZIP_DEFLATED); z.close(); "
     "d=bytearray(open('b.zip','rb').read()); c=d.rfind(b'PK\\x01\\x02'); d[c+24:c+28]=struct.pack('<I',1000); "
     "d[22:26]=struct.pack('<I',1000); open('a.zip','wb').write(d)",
     false, ""},
    {"zip entry count beyond the directory", "a.zip",
     "z=zipfile.ZipFile('b.zip','w'); z.writestr('f.txt','x'); z.close(); d=bytearray(open('b.zip','rb').read()); "
     "e=d.rfind(b'PK\\x05\\x06'); d[e+10:e+12]=struct.pack('<H',60000); open('a.zip','wb').write(d)",
     false, ""},
    {"tar slip", "a.tar",
     "t=tarfile.open('a.tar','w'); i=tarfile.TarInfo('../evil.txt'); i.size=1; t.addfile(i, io.BytesIO(b'x'))", false,
     ""},
    {"tar link then a file through it", "a.tar",
     "t=tarfile.open('a.tar','w'); l=tarfile.TarInfo('link'); l.type=tarfile.SYMTYPE; l.linkname='..'; t.addfile(l); "
     "i=tarfile.TarInfo('link/evil.txt'); i.size=1; t.addfile(i, io.BytesIO(b'x')); "
     "j=tarfile.TarInfo('fine.txt'); j.size=1; t.addfile(j, io.BytesIO(b'y'))",
     true, "link/evil.txt"},  // the link is not made: "link" is an ordinary folder below the destination
    {"tar size beyond the file", "a.tar",
     "t=tarfile.open('b.tar','w'); i=tarfile.TarInfo('f.txt'); i.size=1; t.addfile(i, io.BytesIO(b'x')); t.close(); "
     "d=bytearray(open('b.tar','rb').read()); d[124:136]=b'77777777777\\0'; s=sum(d[:148])+8*32+sum(d[156:512]); "
     "d[148:156]=(oct(s)[2:].zfill(6)+'\\0 ').encode(); open('a.tar','wb').write(d)",
     false, ""},
    {"tar sparse pieces overlapping", "a.tar",
     "t=tarfile.open('a.tar','w',format=tarfile.PAX_FORMAT); i=tarfile.TarInfo('f'); i.size=20; "
     "i.pax_headers={'GNU.sparse.map':'0,10,5,10','GNU.sparse.size':'1000','GNU.sparse.name':'f'}; "
     "t.addfile(i, io.BytesIO(b'x'*20))",
     false, ""},
    {"tar sparse pieces beyond the stored data", "a.tar",
     "t=tarfile.open('a.tar','w',format=tarfile.PAX_FORMAT); i=tarfile.TarInfo('f'); i.size=4; "
     "i.pax_headers={'GNU.sparse.map':'0,4,4096,999999999','GNU.sparse.size':'2000000000','GNU.sparse.name':'f'}; "
     "t.addfile(i, io.BytesIO(b'x'*4))",
     false, ""},
    {"lzh header shorter than its fixed fields", "a.lzh", "open('a.lzh','wb').write(b'\\x01\\x2d-lh0-'+b'\\x00'*40)",
     false, ""},
    {"tgz truncated", "a.tgz",
     "t=tarfile.open('b.tgz','w:gz'); i=tarfile.TarInfo('f.txt'); d=os.urandom(100000); i.size=len(d); "
     "t.addfile(i, io.BytesIO(d)); t.close(); d=open('b.tgz','rb').read(); open('a.tgz','wb').write(d[:len(d)//2])",
     false, ""},
    {"tgz wrong crc", "a.tgz",
     "t=tarfile.open('b.tgz','w:gz'); i=tarfile.TarInfo('f.txt'); i.size=5; t.addfile(i, io.BytesIO(b'hello')); "
     "t.close(); d=bytearray(open('b.tgz','rb').read()); d[-8]^=1; open('a.tgz','wb').write(d)",
     false, ""},
    {"lzh header beyond the file", "a.lzh",
     "h=bytearray(b'\\x00\\x00-lh0-'+struct.pack('<II',5,5)+struct.pack('<I',0)+b'\\x20\\x02'+b'\\x00\\x00U'+"
     "struct.pack('<H',0)); h[0:2]=struct.pack('<H',60000); open('a.lzh','wb').write(bytes(h)+b'hello')",
     false, ""},
    {"lzh data beyond the file", "a.lzh",
     "h=bytearray(b'\\x00\\x00-lh5-'+struct.pack('<II',500000,900000)+struct.pack('<I',0)+b'\\x20\\x02'+"
     "b'\\x00\\x00U'+struct.pack('<H',8)+b'\\x01f.txt'+struct.pack('<H',0)); h[0:2]=struct.pack('<H',len(h)); "
     "open('a.lzh','wb').write(bytes(h)+os.urandom(1000))",
     false, ""},
    {"lzh slip", "a.lzh",
     "n=b'..\\\\evil.txt'; h=bytearray(b'\\x00\\x00-lh0-'+struct.pack('<II',1,1)+struct.pack('<I',0)+b'\\x20\\x02'+"
     "struct.pack('<H',zlib.crc32(b'')&0)+b'U'+struct.pack('<H',len(n)+3)+b'\\x01'+n+struct.pack('<H',0)); "
     "h[0:2]=struct.pack('<H',len(h)); open('a.lzh','wb').write(bytes(h)+b'x\\x00')",
     false, ""},
    {"lzh garbage after a valid start", "a.lzh", "open('a.lzh','wb').write(b'\\x30\\x00-lh5-'+os.urandom(4000))", false,
     ""},
};

// Chooses by extension only: every name not ending in .zip or .lzh, .tar and .tgz included, goes
// to the tar engine.
std::unique_ptr<Engine> EngineFor(const std::string& archive) {
  if (archive.ends_with(".zip")) return MakeUnZipEngine();
  if (archive.ends_with(".lzh")) return MakeLhaEngine();
  return MakeTarEngine();
}

// Each case runs in a fresh folder: build the archive in work, extract into work/dest, check the
// result code and the expected file, scan the whole temp tree for escapes and leftovers, then open
// and list the archive.
TEST(HostileArchives, ErrorsAndNothingOutsideTheDestination) {
  for (const HostileCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new TempDir per case keeps one case's leftovers out of the next case's find and ls checks.
    TempDir dir;
    // mkdir -p also creates work, where Python writes make.py and into which the script changes
    // directory.
    Shell("mkdir -p '" + dir / "work/dest" + "'");
    // ASSERT_EQ returns from the whole TEST, so a failing script also skips every later case.
    ASSERT_EQ(Python(dir / "work", c.script), 0);
    auto engine = EngineFor(c.archive);
    const std::string archive = dir / "work" + "/" + c.archive;
    // The trailing slash lets c.inside be appended directly at the file check below.
    const std::string dest = dir / "work/dest/";
    // Each engine has its own command grammar: unzip takes "-x archive dest", LHA takes "x archive
    // dest", and tar takes "x -f archive -o dest". The extension tests mirror EngineFor.
    const std::string line = std::string(c.archive).ends_with(".zip") ? "-x \"" + archive + "\" \"" + dest + "\""
                             : std::string(c.archive).ends_with(".lzh")
                                 ? "x \"" + archive + "\" \"" + dest + "\""
                                 : "x -f \"" + archive + "\" -o \"" + dest + "\"";
    const int result = RunEngine(*engine, line);
    if (c.ok) {
      EXPECT_EQ(result, kOk);
    } else {
      // Any non-kOk code passes; which error a hostile case returns is not pinned.
      EXPECT_NE(result, kOk);
    }
    // An empty `inside` has '\0' as its first character, so the file check is skipped.
    if (*c.inside) {
      EXPECT_EQ(Shell("test -f '" + dest + c.inside + "'"), 0);
    }
    // Nothing beside the archive and the destination, nothing called "evil" anywhere but below it, and no
    // half-written file.
    EXPECT_EQ(ShellOutput("cd '" + dir.path() + "' && find . -name '*evil*' -not -path './work/dest/*'"), "");
    // Unlike the line above, this search also covers dest.
    EXPECT_EQ(ShellOutput("cd '" + dir.path() + "' && find . -name '*.karvo-part'"), "");
    // Only "work" may sit at the root, which catches anything a deeper climb wrote beside it,
    // whatever its name.
    EXPECT_EQ(ShellOutput("ls -A '" + dir.path() + "'"), "work\n");
    // Listing and testing end too.
    std::unique_ptr<ArchiveReader> reader;
    // A broken archive may fail to open, and then nothing is listed. When it does open, List's
    // result is ignored: the case only needs the call to return.
    if (engine->Open(SystemFs(), archive, reader) == kOk) {
      std::vector<Entry> entries;
      reader->List(entries);
    }
  }
}

// Each row gives a name, the verdict MakeSafePath must reach, and the '/'-joined result. Every
// rejecting verdict expects an empty join. For example, "a\\b\\.\\c.txt" must treat backslashes as
// separators and drop ".", giving a/b/c.txt.
TEST(SafePaths, Rules) {
  struct Row {
    const char* name;
    PathVerdict verdict;
    const char* joined;
  } rows[] = {
      {"a/b/c.txt", PathVerdict::kOk, "a/b/c.txt"},
      {"a\\b\\.\\c.txt", PathVerdict::kOk, "a/b/c.txt"},
      {"/etc/passwd", PathVerdict::kMadeRelative, "etc/passwd"},
      {"C:\\Windows\\x.dll", PathVerdict::kMadeRelative, "Windows/x.dll"},
      {"\\\\server\\share\\f", PathVerdict::kMadeRelative, "server/share/f"},
      {"a/../../b", PathVerdict::kClimbsOut, ""},
      {"..", PathVerdict::kClimbsOut, ""},
      {"nul", PathVerdict::kDeviceName, ""},
      {"dir/com1.txt", PathVerdict::kDeviceName, ""},
      {"dir/LPT9", PathVerdict::kDeviceName, ""},
      {"console.txt", PathVerdict::kOk, "console.txt"},
      {"a:b", PathVerdict::kMadeRelative, "b"},
      {"x/a:b", PathVerdict::kInvalidName, ""},
      {"trailing.", PathVerdict::kInvalidName, ""},
      {"q?.txt", PathVerdict::kInvalidName, ""},
      {"./", PathVerdict::kEmpty, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const SafePath safe = MakeSafePath(row.name);
    EXPECT_EQ(safe.verdict, row.verdict);
    // The join uses '/' so the expected strings stay the same on every platform.
    EXPECT_EQ(safe.Joined('/'), row.joined);
  }
  // "*.*" must match a name with no dot at all.
  EXPECT_TRUE(WildcardMatch("*.*", "noext"));
  // A backslash in the pattern must match '/', and letters must match regardless of case.
  EXPECT_TRUE(WildcardMatch("sub\\*.TXT", "sub/a.txt"));
  // "[[]" is a bracket class holding a literal '['.
  EXPECT_TRUE(WildcardMatch("[[]x].txt", "[x].txt"));
  // '?' takes exactly one character, so one '?' cannot cover "bb".
  EXPECT_FALSE(WildcardMatch("a?c", "abbc"));
  // Each of these two characters is three bytes in UTF-8, so '?' must count characters, not bytes.
  EXPECT_TRUE(WildcardMatch("??.txt", "表示.txt"));
}

}  // namespace
}  // namespace karvo::arc
