// The format classes over recording DLLs: the exact command line each format writes for a set of
// options, the "not supported" messages, the DLL-missing messages, detection by name and by content,
// response files and the self-extracting archive rules.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "karvo/archive/archive_errors.h"
#include "karvo/archive/archive_file.h"
#include "karvo/archive/archivers.h"
#include "karvo/archive/cmd_opt.h"
#include "platform/text/codepage.h"
#include "tests/support/fake_archiver_loader.h"
#include "tests/support/fake_folder_tree.h"
#include "tests/support/memory_file_system.h"

namespace karvo::archive {
namespace {

using testing::FakeLoader;
using testing::FakeModule;

std::vector<std::string> g_lines;  // every command line a fake DLL received, in its code page
int g_accepting = -1;              // the fake DLL (by number) that takes the archive in CheckArchive
int g_archive_type = 0;            // what the fake TAR32.DLL's GetArchiveType answers
// The window last passed to the fake SetOwnerWindowEx. The fake KillOwnerWindowEx resets it to
// null.
WindowHandle g_owner_set = nullptr;

// Casts a function pointer to void*, so one export table can hold entries of different signatures.
template <typename Proc>
void* Raw(Proc proc) {
  return reinterpret_cast<void*>(proc);
}

// The fake command entry of every DLL. It records the line, writes "done" into the output buffer,
// and returns 0 for success.
int RecordCommand(WindowHandle, const char* line, char* output, uint32_t size) {
  g_lines.push_back(line);
  if (output && size) std::strncpy(output, "done", size - 1);
  return 0;
}
// Accepts only in mode 16, and only when g_accepting names this module's Id. Each module gets its
// own Id, so a test can choose which DLL claims an archive.
template <int Id>
int Check(const char*, int mode) {
  return mode == 16 && g_accepting == Id;
}
// Returns the dummy non-null handle 7 only for mode 0x800002 and the accepting module. Anything
// else gives null.
template <int Id>
ArchiveHandle Open(WindowHandle, const char*, uint32_t mode) {
  return mode == 0x800002 && g_accepting == Id ? reinterpret_cast<ArchiveHandle>(7) : nullptr;
}
int Close(ArchiveHandle) { return 0; }
int ArchiveType(const char*) { return g_archive_type; }
int SetOwner(WindowHandle window, ArchiverCallback) {
  g_owner_set = window;
  return 1;
}
int KillOwner(WindowHandle) {
  g_owner_set = nullptr;
  return 1;
}

// The bare prefix names the command entry, and each suffix names one of the other exports.
template <int Id>
FakeModule Module(const std::string& path, const std::string& prefix) {
  return {path,
          {{prefix, Raw(&RecordCommand)},
           {prefix + "CheckArchive", Raw(&Check<Id>)},
           {prefix + "OpenArchive", Raw(&Open<Id>)},
           {prefix + "CloseArchive", Raw(&Close)},
           {prefix + "GetArchiveType", Raw(&ArchiveType)},
           {prefix + "SetOwnerWindowEx", Raw(&SetOwner)},
           {prefix + "KillOwnerWindowEx", Raw(&KillOwner)}}};
}

class ArchiveFormats : public ::testing::Test {
 protected:
  // Every test starts with no recorded lines, no accepting DLL and archive type 0. ZIP32J.DLL
  // exports only its command entry.
  void SetUp() override {
    g_lines.clear();
    g_accepting = -1;
    g_archive_type = 0;
    loader_->modules["UNLHA32.DLL"] = Module<1>("C:\\dll\\UNLHA32.DLL", "Unlha");
    loader_->modules["CAB32.DLL"] = Module<2>("C:\\dll\\CAB32.DLL", "Cab");
    loader_->modules["YZ1.DLL"] = Module<3>("C:\\dll\\YZ1.DLL", "Yz1");
    loader_->modules["BGA32.DLL"] = Module<4>("C:\\dll\\BGA32.DLL", "Bga");
    loader_->modules["UNZIP32.DLL"] = Module<5>("C:\\dll\\UNZIP32.DLL", "UnZip");
    loader_->modules["ZIP32J.DLL"] = {"C:\\dll\\ZIP32J.DLL", {{"Zip", Raw(&RecordCommand)}}};
    loader_->modules["UNARJ32J.DLL"] = Module<6>("C:\\dll\\UNARJ32J.DLL", "Unarj");
    loader_->modules["UNRAR32.DLL"] = Module<7>("C:\\dll\\UNRAR32.DLL", "Unrar");
    loader_->modules["TAR32.DLL"] = Module<8>("C:\\dll\\TAR32.DLL", "Tar");
    loader_->modules["7-zip32.dll"] = Module<9>("C:\\dll\\7-zip32.dll", "SevenZip");
    services_.loader = loader_;
    services_.files = &files_;
    // The search path answers "C:\tools\<name>" only when the memory file system holds that file,
    // and an empty string otherwise. The self-extracting tests rely on this.
    services_.find_on_search_path = [this](std::string_view name) {
      const std::string path = "C:\\tools\\" + std::string(name);
      return files_.FileExists(path) ? path : std::string();
    };
  }

  // Runs one operation and answers the command line the DLL received (UTF-8).
  std::string Line(TArchiverType type, int (TArchiver::*operation)(const ArchiverRequest&),
                   const std::function<void(TArchiverOptions&)>& set, bool owner = false,
                   std::vector<std::string> files = {"a.txt"}) {
    // Applies the row's options, builds the format and optionally gives it owner window 42. It
    // runs the operation on a fixed request, which must succeed and send exactly one line.
    TArchiverOptions options;
    set(options);
    std::unique_ptr<TArchiver> format = CreateArchiver(type, services_);
    if (owner) format->SetOwnerWindow(reinterpret_cast<WindowHandle>(42));
    ArchiverRequest request;
    request.archive = "C:\\arc\\書庫.lzh";
    request.folder = "C:\\out";
    request.files = std::move(files);
    request.options = &options;
    g_lines.clear();
    EXPECT_EQ((format.get()->*operation)(request), 0);
    EXPECT_EQ(g_lines.size(), 1u);
    // CommandText must equal what the DLL received, converted back from Shift JIS. The ternary
    // avoids back() on an empty vector.
    EXPECT_EQ(format->CommandText(), g_lines.empty() ? "" : SjisToUtf8(g_lines.back()));
    return format->CommandText();
  }

  // The loader is shared, so tests can change its modules after the services are built.
  std::shared_ptr<FakeLoader> loader_ = std::make_shared<FakeLoader>();
  testing::MemoryFileSystem files_;
  ArchiverServices services_;
};

using O = TArchiverOptions;
// A setter that leaves every option at its default.
const auto kNone = [](O&) {};

TEST_F(ArchiveFormats, EachFormatWritesItsCommandLine) {
  // LHA throws without jso and jse being set, as the unsupported-operation test below shows, so
  // every LHA row starts from this setter.
  const auto lha_base = [](O& o) {
    o.jso = 1;
    o.jse = 0;
  };
  struct Row {
    const char* what;
    TArchiverType type;
    int (TArchiver::*operation)(const ArchiverRequest&);
    std::function<void(O&)> set;
    bool owner;
    std::string expected;
  };
  // Each expected line starts with a blank. For LHA, x 1 and r 2 give "-r2 -x1". An owner window
  // adds "-n1". Texts are quoted with their switch, and UserOptions and UserFileList are copied as
  // they stand.
  const Row rows[] = {
      {"LHA extract, x1 r2, no window", TArchiverType::atLha, &TArchiver::Extract,
       [&](O& o) {
         lha_base(o);
         o.x = 1;
         o.r = 2;
       },
       false, " x -+ -r2 -x1 -jse0 -jso1 \"C:\\arc\\書庫.lzh\" \"C:\\out\\\" \"a.txt\""},
      {"LHA extract with a progress window: -n1", TArchiverType::atLha, &TArchiver::Extract, lha_base, true,
       " x -+ -n1 -jse0 -jso1 \"C:\\arc\\書庫.lzh\" \"C:\\out\\\" \"a.txt\""},
      {"LHA pack with texts and excluded names", TArchiverType::atLha, &TArchiver::Pack,
       [&](O& o) {
         lha_base(o);
         o.w = "C:\\work";
         o.jo = "000100";
         o.jx = {"*.bak", "tmp"};
         o.UserOptions = "-gm1";
         o.UserFileList = "extra.txt";
       },
       false,
       " u -+ -jse0 -jso1 \"-wC:\\work\\\" \"-jo000100\" \"-jx*.bak\" \"-jxtmp\" -gm1 \"C:\\arc\\書庫.lzh\" "
       "\"C:\\out\\\" "
       "\"a.txt\" extra.txt"},
      {"LHA remove, update", TArchiverType::atLha, &TArchiver::Remove, lha_base, false,
       " d -+ -jse0 -jso1 \"C:\\arc\\書庫.lzh\" \"C:\\out\\\" \"a.txt\""},
      {"ZIP extract: -o, --i by window, -j, bracket protected", TArchiverType::atZip, &TArchiver::Extract,
       [](O& o) {
         // For ZIP extraction, c 1 gives "-o", the owner window gives "--i" and x 0 gives "-j".
         o.c = 1;
         o.x = 0;
       },
       true, " -x -o --i -j \"C:\\arc\\書庫.lzh\" \"C:\\out\\\" \"a.txt\""},
      {"ZIP create defaults: -D only", TArchiverType::atZip, &TArchiver::Pack, kNone, false,
       " -D \"C:\\arc\\書庫.lzh\" \"C:\\out\\\" \"a.txt\""},
      {"ZIP create, every switch", TArchiverType::atZip, &TArchiver::Pack,
       [](O& o) {
         // Each set field adds one switch, and jm 9 becomes "-9".
         o.a = 2;
         o.l = 1;
         o.n = 1;
         o.r = 1;
         o.u = 1;
         o.x = 0;
         o.jc = 1;
         o.ji = 1;
         o.jm = 9;
         o.gd = 1;
       },
       false, " -S -v -q -r -o -u -j -FF -k -9 -J \"C:\\arc\\書庫.lzh\" \"C:\\out\\\" \"a.txt\""},
      {"CAB pack", TArchiverType::atCab, &TArchiver::Pack,
       [](O& o) {
         o.c = 1;
         o.r = 1;
         o.w = "D:\\tmp\\";
         o.x = 0;
         o.ji = 1;
       },
       true, " -a -o -i -r \"-hD:\\tmp\\\" -j -q \"C:\\arc\\書庫.lzh\" \"C:\\out\\\" \"a.txt\""},
      {"ARJ extract", TArchiverType::atArj, &TArchiver::Extract, kNone, false,
       " x \"C:\\arc\\書庫.lzh\" \"C:\\out\\\" \"a.txt\""},
      {"TAR extract: spaced values", TArchiverType::atTar, &TArchiver::Extract,
       [](O& o) {
         // TAR writes its values as separate words: "-f" is followed by the archive and "-o" by
         // the folder.
         o.a = 0;
         o.n = 1;
         o.o = 1;
         o.p = 1;
         o.x = 0;
       },
       false,
       " x -I --display-dialog=0 -g -check-all-path=1 -use-directory=0 -f \"C:\\arc\\書庫.lzh\" -o \"C:\\out\\\" "
       "\"a.txt\""},
      {"TGZ pack, level", TArchiverType::atTgz, &TArchiver::Pack,
       [](O& o) {
         o.a = 1;
         o.jm = 9;
       },
       true, " c -AH -z9 -f \"C:\\arc\\書庫.lzh\" -o \"C:\\out\\\" \"a.txt\""},
      {"BZ2 pack", TArchiverType::atBZ2, &TArchiver::Pack, kNone, false,
       " c -B -f \"C:\\arc\\書庫.lzh\" -o \"C:\\out\\\" \"a.txt\""},
      {"RAR with x 0: -e", TArchiverType::atRar, &TArchiver::Extract,
       [](O& o) {
         // For RAR, x 0 turns the command into "-e"; otherwise, as in the next row, it is "-x".
         o.x = 0;
         o.m = 1;
         o.p = 1;
       },
       false, " -e -u -y -s \"C:\\arc\\書庫.lzh\" \"C:\\out\\\" \"a.txt\""},
      {"RAR keeps folders otherwise", TArchiverType::atRar, &TArchiver::Extract, [](O& o) { o.c = 1; }, false,
       " -x \"C:\\arc\\書庫.lzh\" \"C:\\out\\\" \"a.txt\""},
      {"BGA pack", TArchiverType::atBga, &TArchiver::Pack,
       [](O& o) {
         o.a = 1;
         o.c = 1;
         o.r = 1;
         o.x = 1;
         o.jm = 2;
       },
       true, " a -a -o -i -r -l2 \"C:\\arc\\書庫.lzh\" \"C:\\out\\\" \"a.txt\""},
      {"BGA extract defaults", TArchiverType::atBga, &TArchiver::Extract, kNone, false,
       " x -n -j \"C:\\arc\\書庫.lzh\" \"C:\\out\\\" \"a.txt\""},
      {"YZ1: m 0 forces c2 y2", TArchiverType::atYz1, &TArchiver::Extract,
       [](O& o) {
         // For YZ1, m 0 forces "-c2 -y2" although c is 1. In the next row, m 9 gives "-y0" and
         // keeps "-c1".
         o.m = 0;
         o.c = 1;
         o.p = 1;
         o.x = 1;
       },
       false, " x -+ -c2 -y2 -z1 -x1 \"C:\\arc\\書庫.lzh\" \"C:\\out\\\" \"a.txt\""},
      {"YZ1: m 9 gives y0 and keeps c", TArchiverType::atYz1, &TArchiver::Pack,
       [](O& o) {
         o.m = 9;
         o.c = 1;
       },
       true, " c -+ -c1 -y0 -i \"C:\\arc\\書庫.lzh\" \"C:\\out\\\" \"a.txt\""},
      {"7z extract, x 0: e", TArchiverType::at7z, &TArchiver::Extract,
       [](O& o) {
         // For 7z, x 0 uses "e". r 0 gives "-r-", and excluded names become "-x!". The output
         // folder precedes the archive as "-o".
         o.x = 0;
         o.m = 2;
         o.n = 1;
         o.r = 0;
         o.y = 1;
         o.jx = {"*.tmp"};
       },
       false, " e -aou -ms=off -hide -r- -y \"-x!*.tmp\" \"-oC:\\out\\\" \"C:\\arc\\書庫.lzh\" \"a.txt\""},
      {"7z extract overwrite rules", TArchiverType::at7z, &TArchiver::Extract,
       [](O& o) {
         o.jn = 1;
         o.c = 1;
         o.r = 2;
       },
       false, " x -aos -ms=off -r \"-oC:\\out\\\" \"C:\\arc\\書庫.lzh\" \"a.txt\""},
      {"7z pack", TArchiverType::at7z, &TArchiver::Pack, [](O& o) { o.c = 1; }, false,
       " u -ms=off \"C:\\arc\\書庫.lzh\" \"a.txt\""},
  };
  // Each row goes through Line, and its label names the failing row.
  for (const Row& row : rows) {
    EXPECT_EQ(Line(row.type, row.operation, row.set, row.owner), row.expected) << row.what;
  }
}

TEST_F(ArchiveFormats, ZipNamesHaveTheirBracketProtected) {
  // A "[" in a ZIP name is written as "[[]".
  EXPECT_EQ(Line(TArchiverType::atZip, &TArchiver::Extract, kNone, false, {"[x].txt"}),
            " -x \"C:\\arc\\書庫.lzh\" \"C:\\out\\\" \"[[]x].txt\"");
}

TEST_F(ArchiveFormats, UnsupportedOperationsAndMissingSwitchesSaySo) {
  struct Row {
    TArchiverType type;
    int (TArchiver::*operation)(const ArchiverRequest&);
    const char* message;
  };
  // Each row's operation must throw EArchiver with exactly this message. Reaching ADD_FAILURE
  // means nothing was thrown.
  const Row rows[] = {
      {TArchiverType::atCab, &TArchiver::Remove, "この形式の書庫ではファイルの削除をサポートしておりません。"},
      {TArchiverType::atArj, &TArchiver::Pack, "この形式では書庫ファイルの作成をサポートしておりません。"},
      {TArchiverType::atRar, &TArchiver::Update, "この形式の書庫では書庫の更新をサポートしておりません。"},
      {TArchiverType::atArj, &TArchiver::MakeSfx, "この形式では自己解凍書庫の作成をサポートしておりません。"},
      {TArchiverType::atLha, &TArchiver::Pack, "jso オプションが設定されていません。"},
  };
  for (const Row& row : rows) {
    TArchiverOptions options;
    ArchiverRequest request;
    request.archive = "a";
    request.options = &options;
    std::unique_ptr<TArchiver> format = CreateArchiver(row.type, services_);
    try {
      (format.get()->*row.operation)(request);
      ADD_FAILURE() << row.message;
    } catch (const EArchiver& e) {
      EXPECT_STREQ(e.what(), row.message);
    }
  }
  TArchiverOptions only_jso;
  only_jso.jso = 1;
  // The request fields are, in order: the owner, the archive, the files, the folder and the
  // options.
  ArchiverRequest request{nullptr, "a", {}, "", &only_jso};
  // The inner catch checks the message, then rethrows so EXPECT_THROW still sees the EArchiver.
  EXPECT_THROW(
      {
        try {
          CreateArchiver(TArchiverType::atLha, services_)->Extract(request);
        } catch (const EArchiver& e) {
          EXPECT_STREQ(e.what(), "jse オプションが設定されていません。");
          throw;
        }
      },
      EArchiver);
  std::string out;
  // ARJ has no extraction into memory and throws EEntryNotFound.
  EXPECT_THROW(CreateArchiver(TArchiverType::atArj, services_)->ExtractMem(nullptr, "x", out), EEntryNotFound);
}

TEST_F(ArchiveFormats, MissingDllsGiveTheFormatsMessages) {
  // With no modules, every LoadDLL finds nothing. If nothing throws, the lambda returns "no
  // exception", so the comparison fails visibly.
  loader_->modules.clear();
  TArchiverOptions options;
  ArchiverRequest request{nullptr, "a.zip", {"x"}, "C:\\out", &options};
  const auto message = [&](TArchiverType type, int (TArchiver::*operation)(const ArchiverRequest&)) {
    try {
      std::unique_ptr<TArchiver> format = CreateArchiver(type, services_);
      format->LoadDLL();
      (format.get()->*operation)(request);
    } catch (const EArchiver& e) {
      return std::string(e.what());
    }
    return std::string("no exception");
  };
  // ZIP names one DLL for extraction and another for creation.
  EXPECT_EQ(message(TArchiverType::atZip, &TArchiver::Extract),
            "ZIP 形式書庫の解凍には UNZIP32.DLL または LMZIP32.DLL が必要です。");
  EXPECT_EQ(message(TArchiverType::atZip, &TArchiver::Pack),
            "ZIP 形式書庫の作成には ZIP32J.DLL または LMZIP32.DLL が必要です。");
  EXPECT_EQ(message(TArchiverType::atYz1, &TArchiver::Extract), "Yz1 形式書庫を扱うには YZ1.DLL が必要です。");
  // The CAB message is compared with its blanks exactly as they stand.
  EXPECT_EQ(message(TArchiverType::atCab, &TArchiver::Extract), "CAB 形式書庫 を扱うには CAB32.DLL が 必要です。");
}

TEST(ArchiveTypes, ByNameIgnoresLetterCase) {
  // Letter case is ignored. ".exe" gives atAutoDetect. A ".zip" in a folder name counts for
  // nothing when the file itself has no extension.
  const std::pair<const char*, TArchiverType> rows[] = {
      {"ARCHIVE.LZH", TArchiverType::atLha}, {"a.Tgz", TArchiverType::atTgz},
      {"b.JAR", TArchiverType::atZip},       {"c.war", TArchiverType::atZip},
      {"d.cab", TArchiverType::atCab},       {"e.ARJ", TArchiverType::atArj},
      {"f.rar", TArchiverType::atRar},       {"g.yz1", TArchiverType::atYz1},
      {"h.gca", TArchiverType::atGCA},       {"i.GZA", TArchiverType::atBga},
      {"j.bza", TArchiverType::atBga},       {"k.bz2", TArchiverType::atBZ2},
      {"l.a", TArchiverType::atTar},         {"m.LIB", TArchiverType::atTar},
      {"n.deb", TArchiverType::atTar},       {"o.rpm", TArchiverType::atTar},
      {"p.cpio", TArchiverType::atTar},      {"q.Z", TArchiverType::atTgz},
      {"r.gz", TArchiverType::atTgz},        {"s.taz", TArchiverType::atTgz},
      {"t.7z", TArchiverType::at7z},         {"u.exe", TArchiverType::atAutoDetect},
      {"v.txt", TArchiverType::atNone},      {"C:\\x.zip\\noext", TArchiverType::atNone},
  };
  for (const auto& [name, type] : rows) EXPECT_EQ(TypeByExtension(name), type) << name;
}

TEST_F(ArchiveFormats, ByContentAsksTheDllsInOrderThenTar) {
  struct Row {
    int accepting, archive_type;
    TArchiverType expected;
  };
  // Each row gives the accepting DLL's Id, TAR32's answer and the expected type. Ids 1, 5 and 7
  // give LHA, ZIP and RAR. With no DLL accepting, answers 1, 4 and 7 give TAR, TGZ and BZ2, and 0
  // gives none.
  const Row rows[] = {
      {1, 0, TArchiverType::atLha},   {5, 0, TArchiverType::atZip},  {7, 0, TArchiverType::atRar},
      {-1, 1, TArchiverType::atTar},  {-1, 4, TArchiverType::atTgz}, {-1, 7, TArchiverType::atBZ2},
      {-1, 0, TArchiverType::atNone},
  };
  for (const Row& row : rows) {
    g_accepting = row.accepting;
    g_archive_type = row.archive_type;
    EXPECT_EQ(DetectTypeByContent("C:\\a.exe", services_), row.expected) << row.accepting << "/" << row.archive_type;
  }
  // A DLL that is missing is a "no", not an error.
  auto without_lha = std::make_shared<FakeLoader>();
  // A copy of the modules without UNLHA32.DLL. UNZIP32.DLL, Id 5, is the one that accepts.
  without_lha->modules = loader_->modules;
  without_lha->modules.erase("UNLHA32.DLL");
  ArchiverServices services;
  services.loader = without_lha;
  g_accepting = 5;
  // The ".EXE" name leads to detection by content, where the missing LHA DLL only counts as a
  // "no".
  EXPECT_EQ(DetectTypeByName("C:\\a.EXE", services), TArchiverType::atZip);
}

TEST_F(ArchiveFormats, NamesGoThroughTheResponseFileWhenAsked) {
  TArchiverOptions options;
  options.jso = 1;
  options.ResFileName = "C:\\tmp\\names.txt";
  // With the sixth field true and ResFileName set, the names go to the response file instead of
  // the line.
  ArchiverRequest request{nullptr, "C:\\a.lzh", {"表.txt", "b c.txt"}, "C:\\base", &options, true};
  std::unique_ptr<TArchiver> format = CreateArchiver(TArchiverType::atLha, services_);
  ASSERT_EQ(format->Pack(request), 0);
  EXPECT_EQ(format->CommandText(), " u -+ -jso1 \"C:\\a.lzh\" \"C:\\base\\\" \"@C:\\tmp\\names.txt\"");
  // Each name is quoted, written in Shift JIS and ended with CRLF. The command line carries the
  // quoted "@path" instead.
  EXPECT_EQ(files_.ReadFile("C:\\tmp\\names.txt"), "\"" + Utf8ToSjis("表.txt") + "\"\r\n\"b c.txt\"\r\n");
}

TEST_F(ArchiveFormats, SelfExtractingArchivesFollowEachFormatsRules) {
  TArchiverOptions options;
  // gw 1 asks for a Win32 self-extracting archive; gw 0 asks for a DOS one, as the messages show.
  options.gw = 1;
  ArchiverRequest request{nullptr, "C:\\arc\\data.tgz", {}, "", &options};
  files_.WriteFileAtomic("C:\\arc\\data.tgz", "ARCHIVE");
  // A missing module names itself; a present one is followed by the archive.
  try {
    // kmtarsef.exe is not yet on the search path, so ESfxNoRequiredFile names it.
    CreateArchiver(TArchiverType::atTgz, services_)->MakeSfx(request);
    ADD_FAILURE();
  } catch (const ESfxNoRequiredFile& e) {
    EXPECT_STREQ(e.what(), "tar/tgz 書庫からのWin32自己解凍書庫の作成には 'kmtarsef.exe' ファイルが必要です。");
  }
  files_.WriteFileAtomic("C:\\tools\\kmtarsef.exe", "MZSTUB");
  EXPECT_EQ(CreateArchiver(TArchiverType::atTgz, services_)->MakeSfx(request), 0);
  // The stub's bytes come first, then the archive's. The file is written beside the archive, with
  // the extension replaced by ".EXE".
  EXPECT_EQ(files_.ReadFile("C:\\arc\\data.EXE"), "MZSTUBARCHIVE");
  // BZ2 has no self-extracting form.
  EXPECT_THROW(CreateArchiver(TArchiverType::atBZ2, services_)->MakeSfx(request), EArchiver);

  // YZ1: the module, the archive, its size big-endian; into the output folder.
  files_.WriteFileAtomic("C:\\tools\\yzdec.exe", "YZ");
  // With the output folder set, the YZ1 result is written into that folder.
  request.folder = "C:\\out";
  EXPECT_EQ(CreateArchiver(TArchiverType::atYz1, services_)->MakeSfx(request), 0);
  // The 13 bytes are "YZ", then "ARCHIVE", then its size 7 as four big-endian bytes: 2 + 7 + 4 =
  // 13.
  EXPECT_EQ(files_.ReadFile("C:\\out\\data.exe"), std::string("YZARCHIVE\0\0\0\x07", 13));
  // A DOS self-extracting YZ1 archive needs yzdos16.sfx, which is absent.
  options.gw = 0;
  try {
    CreateArchiver(TArchiverType::atYz1, services_)->MakeSfx(request);
    ADD_FAILURE();
  } catch (const EArchiver& e) {
    EXPECT_STREQ(e.what(), "yz1 書庫からのDOS自己解凍書庫の作成には yzdos16.sfx が必要です。");
  }
  EXPECT_THROW(CreateArchiver(TArchiverType::at7z, services_)->MakeSfx(request), EArchiver);  // 16-bit

  // ZIP: the data file, the archive, then "-A" with the new file.
  options.gw = 1;
  // For ZIP, the data file's bytes come first and the archive's follow, giving "SFXPK".
  files_.WriteFileAtomic("C:\\tools\\sfx32gui.dat", "SFX");
  request.archive = "C:\\arc\\data.zip";
  files_.WriteFileAtomic("C:\\arc\\data.zip", "PK");
  std::unique_ptr<TArchiver> zip = CreateArchiver(TArchiverType::atZip, services_);
  EXPECT_EQ(zip->MakeSfx(request), 0);
  EXPECT_EQ(files_.ReadFile("C:\\out\\data.EXE"), "SFXPK");
  // The DLL is then called with "-A" on the new file.
  EXPECT_EQ(zip->CommandText(), " -A \"C:\\out\\data.EXE\"");

  // LHA uses its own command word.
  options.jso = 1;
  request.archive = "C:\\arc\\data.lzh";
  std::unique_ptr<TArchiver> lha = CreateArchiver(TArchiverType::atLha, services_);
  EXPECT_EQ(lha->MakeSfx(request), 0);
  // LHA builds the archive itself through the DLL with "s" and "-gw1". No names and no output file
  // are given.
  EXPECT_EQ(lha->CommandText(), " s -+ -jso1 -gw1 \"C:\\arc\\data.lzh\" \"C:\\out\\\"");
}

TEST_F(ArchiveFormats, TheOwnerWindowReachesTheDll) {
  std::unique_ptr<TArchiver> lha = CreateArchiver(TArchiverType::atLha, services_);
  lha->SetOwnerWindow(reinterpret_cast<WindowHandle>(42));
  // SetOwnerWindow reaches the fake's SetOwnerWindowEx, and KillOwnerWindow clears it again.
  EXPECT_EQ(g_owner_set, reinterpret_cast<WindowHandle>(42));
  EXPECT_TRUE(lha->HasOwner());
  lha->KillOwnerWindow();
  EXPECT_EQ(g_owner_set, nullptr);
  EXPECT_FALSE(lha->HasOwner());
}

TEST(ArchiverOptions, ResetGivesTheDefaultsAndEveryByteSwitchIsNamedOnce) {
  TArchiverOptions options;
  options.a = 3;
  options.gw = 1;
  options.w = "x";
  options.jx = {"y"};
  options.PackFilter = TPackFilter::pfArchiver;
  options.ResFileUsage.clear();
  // Reset must undo every change made above.
  options.Reset();
  std::set<std::string_view> names;
  // Every byte switch goes back to -1. Collecting the names into a set proves that no name appears
  // twice.
  for (const auto& byte_switch : TArchiverOptions::ByteSwitches()) {
    EXPECT_EQ(options.*byte_switch.field, -1) << byte_switch.name;
    names.insert(byte_switch.name);
  }
  EXPECT_EQ(names.size(), TArchiverOptions::ByteSwitches().size());
  EXPECT_TRUE(options.w.empty());
  EXPECT_TRUE(options.jx.empty());
  // The filter goes back to pfComponent, and ResFileUsage to its three uses.
  EXPECT_EQ(options.PackFilter, TPackFilter::pfComponent);
  EXPECT_EQ(options.ResFileUsage,
            (std::set<TResFileUse>{TResFileUse::ruOnPack, TResFileUse::ruOnUnpack, TResFileUse::ruOnRemoveItem}));
}

TEST(CmdOpt, SwitchesAndQuotingStyles) {
  TCmdOpt plain;
  // Traced: a word gets a leading blank. A named value is quoted together with its switch. A name
  // starting with a blank drops the dash, so " @" gives "@list". An empty name and value write
  // nothing. Number -1 and Flag false are skipped. A folder gets a trailing backslash, and an
  // empty folder is skipped.
  plain.Word("x");
  plain.Value("w", "C:\\a b");
  plain.Value(" @", "list");
  plain.Value("", "");
  plain.Number("r", -1);
  plain.Number("r", 2);
  plain.Flag("j", false);
  plain.Flag("j", true);
  plain.Folder("o", "C:\\out");
  plain.Folder("o", "");
  EXPECT_EQ(plain.Text(), " x \"-wC:\\a b\" \"@list\" -r2 -j \"-oC:\\out\\\"");
  // In spaced mode the switch and its quoted value are separate words, and " x" writes a bare x.
  TCmdOpt spaced(true);
  spaced.Value("f", "a.tar");
  spaced.Value(" x", "v");
  EXPECT_EQ(spaced.Text(), " -f \"a.tar\" x \"v\"");
}

// ---- the facade

int32_t DosTime(int hours, int minutes) {
  // Packs a fixed upper half and the time into the lower half: hours in bits 11–15 and minutes in
  // bits 5–10. For 23:30, that is 23·2048 + 30·32 = 48064.
  return static_cast<int32_t>((uint32_t{0x5A21} << 16) | (hours << 11) | (minutes << 5));
}

class ArchiveFacade : public ArchiveFormats {
 protected:
  void SetUp() override {
    ArchiveFormats::SetUp();
    // The tree holds a hidden folder, a hidden file and b.txt stamped 23:30; every other file is
    // stamped 10:00.
    tree_.AddFolder("C:\\src\\sub\\.hidden", kAttrFolder | kAttrHidden);
    tree_.AddFile("C:\\src\\a.txt", 1, kAttrArchive, DosTime(10, 0))
        .AddFile("C:\\src\\secret.txt", 1, kAttrHidden, DosTime(10, 0))
        .AddFile("C:\\src\\sub\\b.txt", 1, kAttrArchive, DosTime(23, 30))
        .AddFile("C:\\src\\sub\\c.bak", 1, kAttrArchive, DosTime(10, 0))
        .AddFile("C:\\src\\sub\\.hidden\\d.txt", 1, kAttrArchive, DosTime(10, 0));
  }
  // The names the DLL was given, from the last command line.
  std::string Names() const {
    // Returns the text after the quoted base folder on the last line, which is where the names
    // start.
    const std::string& line = SjisToUtf8(g_lines.back());
    const std::string base = " \"C:\\src\\\"";
    return line.substr(line.find(base) + base.size());
  }

  testing::FakeFolderTree tree_;
};

TEST_F(ArchiveFacade, PackingExpandsFoldersWithHiddenFilesOnlyWhenAsked) {
  TArchiveFile archive(services_, tree_);
  archive.SetFileName("C:\\out\\new.LZH");
  archive.Options.jso = 1;
  archive.Options.r = 2;
  archive.Options.a = 1;
  // With a 1, hidden entries are included. "sub" is expanded recursively, and "*.txt" and "a.txt"
  // give a single "a.txt".
  ASSERT_EQ(archive.PackFiles(nullptr, nullptr, {"sub", "*.txt", "a.txt"}, "C:\\src"), 0);
  EXPECT_EQ(Names(), " \"a.txt\" \"secret.txt\" \"sub\\.hidden\\d.txt\" \"sub\\b.txt\" \"sub\\c.bak\"");
  // The DLL must not filter again: r unset, p 1, a kept.
  EXPECT_EQ(archive.CommandText().substr(0, 18), " u -+ -a1 -p1 -jso");

  // With a unset, hidden entries drop out, and jx removes c.bak. With job "230000", b.txt, stamped
  // 23:30, is left out, while a.txt at 10:00 stays.
  archive.Options.a = -1;
  archive.Options.jx = {"*.bak"};
  archive.Options.job = "230000";
  ASSERT_EQ(archive.PackFiles(nullptr, nullptr, {"sub", "*.txt"}, "C:\\src"), 0);
  EXPECT_EQ(Names(), " \"a.txt\"");

  // The DLL's own filter gets the names as they are.
  archive.Options.PackFilter = TPackFilter::pfArchiver;
  // pfArchiver passes the given names on unexpanded.
  ASSERT_EQ(archive.PackFiles(nullptr, nullptr, {"sub", "*.txt"}, "C:\\src"), 0);
  EXPECT_EQ(Names(), " \"sub\" \"*.txt\"");
}

TEST_F(ArchiveFacade, AnAbortWhileGatheringCallsNoDll) {
  TArchiveFile archive(services_, tree_);
  archive.SetFileName("C:\\out\\new.lzh");
  archive.Options.jso = 1;
  archive.Options.r = 2;
  int reports = 0;
  // Gathering reports kPackListing per entry, and the second report asks to stop.
  archive.OnProgress = [&](TArchiveFile&, unsigned state, const ExtractingInfoEx* info, bool& abort) {
    EXPECT_EQ(state, kPackListing);
    EXPECT_NE(std::string(info->source_file_name), "");
    abort = ++reports == 2;
  };
  g_lines.clear();
  // The abort returns kArchiveAborted before any DLL is called.
  EXPECT_EQ(archive.PackFiles(nullptr, nullptr, {"sub"}, "C:\\src"), kArchiveAborted);
  EXPECT_TRUE(g_lines.empty());
  // Nothing found: nothing called.
  archive.OnProgress = nullptr;
  // A mask that matches nothing returns 0 without calling the DLL.
  EXPECT_EQ(archive.PackFiles(nullptr, nullptr, {"*.none"}, "C:\\src"), 0);
  EXPECT_TRUE(g_lines.empty());
}

TEST_F(ArchiveFacade, TypesFromNamesAndTheirErrors) {
  TArchiveFile archive(services_, tree_);
  try {
    // ".gca" maps to a type this facade cannot work with, so setting the name throws.
    archive.SetFileName("C:\\a.gca");
    ADD_FAILURE();
  } catch (const EArchiver& e) {
    EXPECT_STREQ(e.what(), "書庫の形式を特定できませんでした。");
  }
  // An ".exe" no DLL takes: nothing to work with on a fresh object...
  archive.SetFileName("C:\\tool.exe");
  // On a fresh object, an ".exe" no DLL accepts stays atAutoDetect, and extraction throws.
  EXPECT_EQ(archive.ArchiverType(), TArchiverType::atAutoDetect);
  try {
    archive.ExtractFiles(nullptr, nullptr, {}, "C:\\out");
    ADD_FAILURE();
  } catch (const EArchiver& e) {
    EXPECT_STREQ(e.what(), "書庫の形式を判別できません。");
  }
  // ...and the previous format stays on a used one.
  archive.SetFileName("C:\\a.cab");
  // After ".cab", the ".exe" keeps the CAB format, so extraction goes through CAB with "-x".
  archive.SetFileName("C:\\tool.exe");
  EXPECT_EQ(archive.ArchiverType(), TArchiverType::atCab);
  EXPECT_EQ(archive.ExtractFiles(nullptr, nullptr, {"x"}, "C:\\out"), 0);
  EXPECT_EQ(archive.CommandText(), " -x \"C:\\tool.exe\" \"C:\\out\\\" \"x\"");
  // A failing operation still leaves its command line.
  archive.SetFileName("C:\\a.lzh");
  // The LHA extraction throws because jse is not set.
  EXPECT_THROW(archive.ExtractFiles(nullptr, nullptr, {"x"}, "C:\\out"), EArchiver);
}

TEST_F(ArchiveFacade, OutputAndListingGoThroughTheFormat) {
  TArchiveFile archive(services_, tree_);
  archive.SetFileName("C:\\a.cab");
  // SetOutputSize gives the DLL an output buffer, and Output returns what the fake wrote.
  archive.SetOutputSize(100);
  ASSERT_EQ(archive.ExtractFiles(nullptr, nullptr, {"x"}, "C:\\out"), 0);
  EXPECT_EQ(archive.Output(), "done");
  g_accepting = 2;
  // CAB is Id 2, so the fake opens only with mode 0x800002 and refuses mode 0.
  EXPECT_TRUE(archive.OpenArchive(nullptr, 0x800002));
  archive.CloseArchive();
  EXPECT_FALSE(archive.OpenArchive(nullptr, 0));
}

}  // namespace
}  // namespace karvo::archive
