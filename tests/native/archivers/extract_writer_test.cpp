// Extraction with the files written on a thread of their own: a failure there reaches the caller with
// the entry's name and leaves no file behind, progress keeps the order of one file at a time and a
// cancel stops at the right file, and entries that share a name still come out as in archive order.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "archivers/operations.h"
#include "tests/native/archivers/archive_fixtures.h"

namespace karvo::arc {
namespace {

using namespace karvo::arc::testing;

// The system's files, except that writing a file whose name holds `victim` fails at the chosen step.
class FailingFs final : public EngineFs {
 public:
  enum Step { kNever, kCreate, kWrite, kClose };
  FailingFs(std::string victim, Step step) : victim_(std::move(victim)), step_(step) {}

  std::unique_ptr<OutFile> Create(const std::string& path) override {
    const bool victim = path.find(victim_) != std::string::npos;
    if (victim && step_ == kCreate) return nullptr;
    std::unique_ptr<OutFile> file = SystemFs().Create(path);
    if (!file || !victim) return file;
    return std::make_unique<Failing>(std::move(file), step_);
  }
  std::unique_ptr<InFile> OpenRead(const std::string& path) override { return SystemFs().OpenRead(path); }
  FileStatus Stat(const std::string& path) override { return SystemFs().Stat(path); }
  bool MakeFolders(const std::string& path) override { return SystemFs().MakeFolders(path); }
  bool ListFolder(const std::string& path, std::vector<FolderItem>& items) override {
    return SystemFs().ListFolder(path, items);
  }
  bool Remove(const std::string& path) override { return SystemFs().Remove(path); }
  bool Rename(const std::string& from, const std::string& to) override { return SystemFs().Rename(from, to); }
  bool SetTimeAndAttributes(const std::string& path, int64_t mtime, uint32_t attributes) override {
    return SystemFs().SetTimeAndAttributes(path, mtime, attributes);
  }

 private:
  // Takes the first megabyte, then fails as a full disk would (or fails at the close).
  class Failing final : public OutFile {
   public:
    Failing(std::unique_ptr<OutFile> file, Step step) : file_(std::move(file)), step_(step) {}
    bool Write(const void* data, std::size_t size) override {
      if (step_ == kWrite && file_->Tell() + size > (1u << 20)) return false;
      return file_->Write(data, size);
    }
    uint64_t Tell() const override { return file_->Tell(); }
    bool WriteAt(uint64_t offset, const void* data, std::size_t size) override {
      return file_->WriteAt(offset, data, size);
    }
    bool SetTime(int64_t mtime) override { return file_->SetTime(mtime); }
    bool Close() override { return file_->Close() && step_ != kClose; }

   private:
    std::unique_ptr<OutFile> file_;
    Step step_;
  };

  std::string victim_;
  Step step_;
};

// Records the reports and answers "cancel" to the one named.
class RecordingProgress final : public Progress {
 public:
  std::string cancel_at;  // "begin name" or "end name"
  std::vector<std::string> seen;
  bool Report(State state, const Entry& entry, std::string_view, uint64_t) override {
    const std::string what = (state == kBegin ? "begin " : state == kEnd ? "end " : "more ") + entry.name;
    seen.push_back(what);
    return what != cancel_at;
  }
};

std::string PartFiles(const std::string& folder) {
  return ShellOutput("cd '" + folder + "' && find . -name '*.karvo-part'");
}

// Five files of 3 MB, 64 KB and 5 MB sizes, so that several buffers are on their way when one fails.
class ExtractWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    Shell("mkdir -p '" + dir_ / "src/sub" + "'");
    for (const auto& [name, size] : std::vector<std::pair<std::string, std::size_t>>{{"a.bin", 3 << 20},
                                                                                     {"sub/b.bin", 64 << 10},
                                                                                     {"sub/bad.bin", 3 << 20},
                                                                                     {"c.bin", 5 << 20},
                                                                                     {"d.txt", 10}}) {
      WriteBytes(dir_ / ("src/" + name), MixedBytes(size, static_cast<unsigned>(name.size())));
      names_.push_back(name);
    }
    std::string list;
    for (const std::string& name : names_) list += " '" + name + "'";
    ASSERT_EQ(Shell("cd '" + dir_ / "src" + "' && bsdtar -czf ../files.tgz" + list), 0);
  }

  int Extract(EngineFs& fs, const std::string& out, Progress* progress, std::string& log) {
    auto engine = MakeTarEngine();
    return RunCommandText(
        *engine, fs, "x -f \"" + dir_ / "files.tgz" + "\" -o \"" + out + "/\"",
        [](std::string_view s) { return std::string(s); }, progress, log);
  }

  TempDir dir_;
  std::vector<std::string> names_;
};

TEST_F(ExtractWriter, AFailedWriteNamesTheEntryAndLeavesNoFile) {
  for (const auto step : {FailingFs::kCreate, FailingFs::kWrite, FailingFs::kClose}) {
    SCOPED_TRACE(step);
    const std::string out = dir_ / ("out" + std::to_string(step));
    FailingFs fs("bad.bin", step);
    std::string log;
    EXPECT_EQ(Extract(fs, out, nullptr, log), kErrorCannotWrite);
    EXPECT_EQ(log, "sub/bad.bin: not extracted (error " + std::to_string(kErrorCannotWrite) + ")\r\n");
    EXPECT_FALSE(SystemFs().Stat(out + "/sub/bad.bin").exists);
    EXPECT_EQ(PartFiles(out), "");
    // The files before and after it are whole.
    for (const std::string& name : names_) {
      if (name == "sub/bad.bin") continue;
      EXPECT_EQ(ReadBytes(out + "/" + name), ReadBytes(dir_ / ("src/" + name))) << name;
    }
  }
}

TEST_F(ExtractWriter, ProgressKeepsTheOrderOfOneFileAtATimeAndACancelStopsThere) {
  RecordingProgress all;
  std::string log;
  FailingFs fs("", FailingFs::kNever);
  ASSERT_EQ(Extract(fs, dir_ / "all", &all, log), kOk);
  std::vector<std::string> expected;
  for (const std::string& name : names_) {
    expected.push_back("begin " + name);
    expected.push_back("end " + name);
  }
  EXPECT_EQ(all.seen, expected);

  // A cancel at the end of a file keeps that file; one at the beginning of a file keeps none of it; the
  // files after it are never made.
  struct Case {
    const char* cancel_at;
    std::size_t kept;  // files of names_ that stay
  };
  for (const Case& c :
       {Case{"end sub/b.bin", 2}, Case{"begin sub/bad.bin", 2}, Case{"begin a.bin", 0}, Case{"end d.txt", 5}}) {
    SCOPED_TRACE(c.cancel_at);
    const std::string out = dir_ / ("cancel-" + std::to_string(c.kept) + c.cancel_at[0]);
    RecordingProgress progress;
    progress.cancel_at = c.cancel_at;
    EXPECT_EQ(Extract(fs, out, &progress, log), kErrorUserCancel);
    EXPECT_EQ(progress.seen.back(), c.cancel_at);
    for (std::size_t i = 0; i < names_.size(); ++i)
      EXPECT_EQ(SystemFs().Stat(out + "/" + names_[i]).exists, i < c.kept) << names_[i];
    EXPECT_EQ(PartFiles(out), "");
  }
}

// Entries sharing a name, or a file in the place of a later entry's folder, come out as if each entry
// were written before the next one is read.
TEST(ExtractWriterNames, EntriesInEachOthersPlace) {
  TempDir dir;
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> entries;  // name, contents ("/" ends a folder)
    int result;
    std::vector<std::pair<std::string, std::string>> expected;  // file, contents
  };
  const std::string big(3 << 20, 'x');
  const std::vector<Case> cases = {
      {"twice", {{"same.txt", big}, {"same.txt", "second"}}, kOk, {{"same.txt", "second"}}},
      {"file-then-folder", {{"a", big}, {"a/b", "below"}}, kErrorMakeDirectory, {{"a", big}}},
      {"file-then-dir-entry",
       {{"c", big}, {"c/", ""}, {"d", "next"}},
       kErrorMakeDirectory,
       {{"c", big}, {"d", "next"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Python's tarfile writes the entries exactly as listed, case and order kept.
    std::string script = "import io, tarfile\nt = tarfile.open('" + dir / c.name + ".tgz', 'w:gz')\n";
    for (const auto& [name, contents] : c.entries) {
      const bool folder = name.back() == '/';
      script += "i = tarfile.TarInfo('" + name + "')\n";
      script += folder
                    ? "i.type = tarfile.DIRTYPE\nt.addfile(i)\n"
                    : "i.size = " + std::to_string(contents.size()) + "\nt.addfile(i, io.BytesIO(b'" +
                          (contents == big ? std::string("x' * ") + std::to_string(big.size()) + " + b'" : contents) +
                          "'))\n";
    }
    script += "t.close()\n";
    WriteBytes(dir / "make.py", script);
    ASSERT_EQ(Shell("python3 '" + dir / "make.py" + "'"), 0);
    auto engine = MakeTarEngine();
    const std::string out = dir / (std::string(c.name) + ".out");
    EXPECT_EQ(RunEngine(*engine, "x -f \"" + dir / c.name + ".tgz\" -o \"" + out + "/\""), c.result);
    for (const auto& [name, contents] : c.expected) EXPECT_EQ(ReadBytes(out + "/" + name), contents) << name;
    EXPECT_EQ(PartFiles(out), "");
  }
}

}  // namespace
}  // namespace karvo::arc
