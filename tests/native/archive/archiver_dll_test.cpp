// The archiver DLL binding over fake modules: lazy binding, the optional extension entries, the ZIP
// search order over three DLLs and the exceptions with their messages.
#include "karvo/archive/archiver_dll.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "karvo/archive/archive_errors.h"
#include "platform/dos_time.h"
#include "tests/support/fake_archiver_loader.h"

namespace karvo::archive {
namespace {

using testing::FakeLoader;

// Packed fields are read by value (a reference to one would be misaligned).
template <typename T>
T Value(T field) {
  return field;
}

template <typename Proc>
void* Raw(Proc proc) {
  // Turns a function pointer into the untyped form the fake module's table stores under each
  // export name.
  return reinterpret_cast<void*>(proc);
}

// Fills the record as an older DLL would, with only 32-bit sizes and DOS date and time; the date
// packs (year - 1980) << 9, month << 5 and day to give 2020-05-17, and the time packs hour << 11,
// minute << 5 and seconds / 2 to give 13:45:20.
int FakeFindFirst(ArchiveHandle, const char*, IndividualInfo* info) {
  std::memset(info, 0, sizeof *info);
  info->original_size = 1234;
  info->compressed_size = 567;
  info->date = static_cast<uint16_t>(((2020 - 1980) << 9) | (5 << 5) | 17);
  info->time = static_cast<uint16_t>((13 << 11) | (45 << 5) | 10);
  std::strcpy(info->file_name, "dir/a.txt");
  return 0;
}
// Returning -1 ends the listing after the first entry.
int FakeFindNext(ArchiveHandle, IndividualInfo*) { return -1; }
ArchiveHandle FakeOpen(WindowHandle, const char*, uint32_t) { return reinterpret_cast<ArchiveHandle>(1); }
// Returns 1 for success with the time split as low 111 and high 222, values easy to tell from a
// converted DOS time.
int FakeWriteTime(ArchiveHandle, ArchiverFileTime* time) {
  *time = {111, 222};
  return 1;
}
// Returns 0, a failure, so the binding must keep the 32-bit size from the record.
int FakeFailingSize(ArchiveHandle, uint64_t*) { return 0; }
// 5 GiB needs more than 32 bits.
int FakeBigSize(ArchiveHandle, uint64_t* size) {
  *size = 5ull << 30;
  return 1;
}
// Echoes the command line into the output, returning 1 when a buffer arrived and 2 when it was
// null, so a test can see whether the binding passed the buffer.
int FakeCommand(WindowHandle, const char* line, char* output, uint32_t size) {
  if (output && size) std::strncpy(output, line, size - 1);
  return output ? 1 : 2;
}

std::shared_ptr<FakeLoader> OldDll() {
  auto loader = std::make_shared<FakeLoader>();
  // The module has only the four base entries under the "Unlha" prefix, and its resolved path is
  // what the error messages name.
  loader->modules["UNLHA32.DLL"] = {"C:\\Windows\\UNLHA32.DLL",
                                    {{"Unlha", Raw(&FakeCommand)},
                                     {"UnlhaOpenArchive", Raw(&FakeOpen)},
                                     {"UnlhaFindFirst", Raw(&FakeFindFirst)},
                                     {"UnlhaFindNext", Raw(&FakeFindNext)}}};
  return loader;
}

TEST(ArchiverDll, OldDllListsWithSizesAndTimesFromTheRecord) {
  auto loader = OldDll();
  // Takes the loader, the format's description, the entry prefix and the DLL name.
  TArchiverDll dll(loader, "LHA 形式書庫", "Unlha", "UNLHA32.DLL");
  EXPECT_EQ(loader->loads, 0);  // nothing happens before the first call
  ArchiveHandle handle = dll.OpenArchive(nullptr, "a.lzh", 0);
  IndividualInfo info{};
  ASSERT_EQ(dll.FindFirst(handle, "*", &info), 0);
  EXPECT_EQ(Value(info.original_size64), 1234u);
  EXPECT_EQ(Value(info.compressed_size64), 567u);
  // With no extension entries, the 64-bit sizes copy the 32-bit ones and the write time is the DOS
  // date and time converted to a FILETIME, split into low and high words. The create and access
  // times copy it.
  const uint64_t expected = FileTimeFromDosTime(static_cast<int32_t>((uint32_t{info.date} << 16) | info.time));
  EXPECT_EQ(Value(info.write_time.low), static_cast<uint32_t>(expected));
  EXPECT_EQ(Value(info.write_time.high), static_cast<uint32_t>(expected >> 32));
  EXPECT_EQ(Value(info.create_time.low), Value(info.write_time.low));
  EXPECT_EQ(Value(info.access_time.high), Value(info.write_time.high));
  EXPECT_EQ(dll.FindNext(handle, &info), -1);
  // The first call loads the module, and later calls reuse it.
  EXPECT_EQ(loader->loads, 1);
  EXPECT_FALSE(dll.IsBound(ArchiverEntry::kGetOriginalSizeEx));
}

TEST(ArchiverDll, ExtensionEntriesFillTheFieldsAndAFailingOneFallsBack) {
  auto loader = OldDll();
  auto& entries = loader->modules["UNLHA32.DLL"].entries;
  entries["UnlhaGetWriteTimeEx"] = Raw(&FakeWriteTime);
  // Each extension entry that succeeds overrides its field; the failing compressed-size entry
  // leaves 567 in place.
  entries["UnlhaGetOriginalSizeEx"] = Raw(&FakeBigSize);
  entries["UnlhaGetCompressedSizeEx"] = Raw(&FakeFailingSize);
  TArchiverDll dll(loader, "LHA 形式書庫", "Unlha", "UNLHA32.DLL");
  IndividualInfo info{};
  ASSERT_EQ(dll.FindFirst(dll.OpenArchive(nullptr, "a.lzh", 0), "*", &info), 0);
  EXPECT_EQ(Value(info.write_time.low), 111u);
  EXPECT_EQ(Value(info.write_time.high), 222u);
  EXPECT_EQ(Value(info.original_size64), 5ull << 30);
  EXPECT_EQ(Value(info.compressed_size64), 567u);
}

TEST(ArchiverDll, MissingEntryAndMissingDllRaiseTheirMessages) {
  auto loader = OldDll();
  TArchiverDll dll(loader, "LHA 形式書庫", "Unlha", "UNLHA32.DLL");
  try {
    dll.ExtractMem(nullptr, "x", nullptr, 0, nullptr, nullptr, nullptr);
    FAIL() << "no exception";
  } catch (const EEntryNotFound& e) {
    // The message names the resolved path and the entry as prefix plus "ExtractMem".
    EXPECT_STREQ(e.what(), "C:\\Windows\\UNLHA32.DLL に UnlhaExtractMem のエントリが見つかりません。");
  }
  // CAB32.DLL is not in the loader, so the first call raises ENoArchiverDLL naming the description
  // and the DLL.
  TArchiverDll missing(loader, "CAB 形式書庫", "Cab", "CAB32.DLL");
  try {
    missing.CheckArchive("a.cab", 0);
    FAIL() << "no exception";
  } catch (const ENoArchiverDLL& e) {
    EXPECT_STREQ(e.what(), "CAB 形式書庫 を扱うには CAB32.DLL が 必要です。");
  }
  // The buffer is passed only with a size.
  char buffer[16] = {};
  EXPECT_EQ(dll.Command(nullptr, "x a", buffer, 0), 2);
  EXPECT_EQ(dll.Command(nullptr, "x a", buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "x a");
  // Freeing unbinds every entry and releases the module exactly once.
  dll.FreeDLL();
  EXPECT_FALSE(dll.IsBound(ArchiverEntry::kCommand));
  EXPECT_EQ(loader->frees, 1);
}

TEST(ZipDll, OnlyLmZipServesEveryEntryUnderItsSpelling) {
  auto loader = std::make_shared<FakeLoader>();
  // LMZIP32 spells its entries "Unzip" with a lower-case z; the other two DLLs are absent.
  loader->modules["LMZIP32.DLL"] = {"LMZIP32.DLL",
                                    {{"Zip", Raw(&FakeCommand)},
                                     {"Unzip", Raw(&FakeCommand)},
                                     {"UnzipOpenArchive", Raw(&FakeOpen)},
                                     {"UnzipFindFirst", Raw(&FakeFindFirst)},
                                     {"UnzipGetWriteTimeEx", Raw(&FakeWriteTime)}}};
  TZipDll dll(loader);
  EXPECT_EQ(dll.ZipCommand(nullptr, "-ru", nullptr, 0), 2);
  EXPECT_EQ(dll.UnZipCommand(nullptr, "-x", nullptr, 0), 2);
  IndividualInfo info{};
  ASSERT_EQ(dll.FindFirst(dll.OpenArchive(nullptr, "a.zip", 0), "", &info), 0);
  EXPECT_EQ(Value(info.write_time.low), 111u);
  // The two missing DLLs were looked for once, not on every call.
  EXPECT_EQ(loader->loads, 3);
  EXPECT_EQ(LmZipSpelling("UnZipFindFirst"), "UnzipFindFirst");
  EXPECT_EQ(LmZipSpelling("Zip"), "Zip");
  try {
    dll.CheckArchive("a.zip", 0);
    FAIL() << "no exception";
  } catch (const EEntryNotFound& e) {
    // No DLL exports CheckArchive, so the message names the entry in the "UnZip" spelling and no
    // path.
    EXPECT_STREQ(e.what(), "UnZipCheckArchive のエントリが DLL に見つかりませんでした。");
  }
}

TEST(ZipDll, SearchOrderPerEntry) {
  auto loader = std::make_shared<FakeLoader>();
  // All three DLLs load but export nothing, so every lookup falls through each candidate in turn,
  // and loader->lookups records them as "module:entry".
  for (const char* name : {"UNZIP32.DLL", "ZIP32J.DLL", "LMZIP32.DLL"}) loader->modules[name] = {name, {}};
  TZipDll dll(loader);
  dll.LoadDLL();
  for (const auto& lookup : {ArchiverEntry::kZipCommand, ArchiverEntry::kUnZipCommand, ArchiverEntry::kOpenArchive}) {
    loader->lookups.clear();
    try {
      switch (lookup) {
        case ArchiverEntry::kZipCommand: dll.ZipCommand(nullptr, "", nullptr, 0); break;
        case ArchiverEntry::kUnZipCommand: dll.UnZipCommand(nullptr, "", nullptr, 0); break;
        default: dll.OpenArchive(nullptr, "", 0);
      }
    } catch (const EEntryNotFound&) {
    }
    if (lookup == ArchiverEntry::kZipCommand) {
      // Zip is looked for in ZIP32J and then LMZIP32, never in UNZIP32. UnZip is looked for in
      // UNZIP32 and then LMZIP32 under its own spelling, while OpenArchive tries LMZIP32 first.
      EXPECT_EQ(loader->lookups, (std::vector<std::string>{"ZIP32J.DLL:Zip", "LMZIP32.DLL:Zip"}));
    } else if (lookup == ArchiverEntry::kUnZipCommand) {
      EXPECT_EQ(loader->lookups, (std::vector<std::string>{"UNZIP32.DLL:UnZip", "LMZIP32.DLL:Unzip"}));
    } else {
      EXPECT_EQ(loader->lookups,
                (std::vector<std::string>{"LMZIP32.DLL:UnzipOpenArchive", "ZIP32J.DLL:UnZipOpenArchive",
                                          "UNZIP32.DLL:UnZipOpenArchive"}));
    }
  }
  // A missing DLL raises nothing.
  TZipDll none(std::make_shared<FakeLoader>());
  EXPECT_NO_THROW(none.LoadDLL());
}

}  // namespace
}  // namespace karvo::archive
