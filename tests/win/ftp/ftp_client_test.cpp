// The Winsock FTP client against a real server on 127.0.0.1 (tests/win/ftp/ftp_server.py, started
// around this binary by ctest): log-in, listings, folders, transfers in both directions and both
// types, broken and refused connections, time-outs, cancel, and Shift-JIS names.
#include "platform/ftp/ftp_client.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/win/handles.h"
#include "platform/win/wide.h"
#include "tests/support/win/temp_folder.h"

namespace karvo {
namespace {

// Reads into a 1024-character buffer; an unset variable (length 0) and one too long for the buffer
// (the call then returns the size it needs) both give an empty string.
std::string Environment(const wchar_t* name) {
  wchar_t value[1024];
  const DWORD length = GetEnvironmentVariableW(name, value, 1024);
  return length > 0 && length < 1024 ? win::Utf8(std::wstring_view(value, length)) : std::string();
}

// The server's folder as Wine shows it: Z: is the Unix root.
std::string ServerRoot() {
  // With KARVO_FTP_ROOT set to "/tmp/ftp" this gives "Z:\tmp\ftp"; an unset variable leaves just
  // "Z:".
  std::string root = "Z:" + Environment(L"KARVO_FTP_ROOT");
  for (char& c : root) {
    if (c == '/') c = '\\';
  }
  return root;
}

// Names may carry their own backslashes, as sub\inner, to reach nested entries.
std::string ServerFile(std::string_view name) { return ServerRoot() + "\\" + std::string(name); }

// Keeps every status, trace line and progress report the client sends, for the tests to inspect
// afterwards; it can also cancel the client from inside a progress report.
class RecordingEvents : public FtpEvents {
 public:
  void OnFtpStatus(FtpStatus status, const std::string& text) override {
    statuses.push_back(status);
    status_texts.push_back(text);
  }
  void OnFtpTrace(const std::string& line) override { trace.push_back(line); }
  void OnFtpProgress(uint64_t done, uint64_t total) override {
    last_done = done;
    last_total = total;
    ++progress_events;
    // With cancel_after 0 nothing is cancelled; otherwise every report at or past that byte count
    // cancels again, and it needs `client` set, as SetUp does.
    if (cancel_after && done >= cancel_after && client) {
      // As a button's handler would: a second call while one runs is turned away, a cancel is not.
      reentry = client->ChangeFolder("/").error;
      client->Cancel();
    }
  }

  // True when any single trace line contains the text; a match spread across two lines is not
  // found.
  bool Traced(std::string_view text) const {
    for (const std::string& line : trace) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::string AllTrace() const {
    std::string all;
    for (const std::string& line : trace) all += line + "\n";
    return all;
  }

  std::vector<FtpStatus> statuses;
  std::vector<std::string> status_texts;
  std::vector<std::string> trace;
  uint64_t last_done = 0, last_total = 0;
  int progress_events = 0;
  uint64_t cancel_after = 0;
  // The error of the nested call made during a progress report; stays None when no cancel fired.
  FtpError reentry = FtpError::None;
  FtpClient* client = nullptr;
};

class FtpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The port is checked first because Site parses it with std::stoi, which throws on an empty
    // string.
    ASSERT_FALSE(Environment(L"KARVO_FTP_PORT").empty()) << "run through ctest: the server sets KARVO_FTP_PORT";
    client_ = CreateSystemFtpClient();
    client_->SetEvents(&events_);
    // The events object gets the client so its progress handler can call back into the running
    // transfer.
    events_.client = client_.get();
  }
  // Quit at the end of every test, including ones that already quit, so no connection outlives a
  // test.
  void TearDown() override { client_->Quit(); }

  // Every test connects as a named user; the tests below expect the server to act differently per
  // name (mute, odd, list, drop, gone, full, active, slow, sjis), and they shorten these timeouts
  // where they test them.
  static FtpServer Site(const std::string& user) {
    FtpServer site;
    site.host = "127.0.0.1";
    site.port = static_cast<uint16_t>(std::stoi(Environment(L"KARVO_FTP_PORT")));
    site.user = user;
    site.password = "secret";
    site.connect_timeout_ms = 5000;
    site.reply_timeout_ms = 10000;
    return site;
  }
  void ConnectAs(const std::string& user) {
    const FtpResult result = client_->Connect(Site(user));
    ASSERT_TRUE(result) << result.message;
  }

  // Names come in listing order, so a comparison also checks the order the server sent them in.
  static std::vector<std::string> Names(const FtpListing& listing) {
    std::vector<std::string> names;
    for (const FtpEntry& entry : listing.entries) names.push_back(entry.name);
    return names;
  }
  // Null when no entry has that exact name.
  static const FtpEntry* Find(const FtpListing& listing, std::string_view name) {
    for (const FtpEntry& entry : listing.entries) {
      if (entry.name == name) return &entry;
    }
    return nullptr;
  }

  std::unique_ptr<FtpClient> client_;
  RecordingEvents events_;
  FileSystem& files_ = SystemFileSystem();
};

void WriteBytes(const std::string& path, std::string_view bytes) {
  // CREATE_ALWAYS empties an existing file first; the handle closes when `file` goes out of scope.
  win::UniqueFile file(CreateFileW(win::WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file) << path;
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
}

// A file of pseudo-random bytes, written in pieces of 4 MB.
void WriteNoise(const std::string& path, uint64_t size, uint32_t seed) {
  win::UniqueFile file(CreateFileW(win::WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file) << path;
  // One block of 4 MB held as 32-bit words, refilled with new values for each piece so the pieces
  // differ.
  std::vector<uint32_t> block((4u << 20) / 4);
  // Setting the low bit keeps the xorshift state from being zero, a state it would never leave.
  // The same seed always gives the same bytes.
  uint32_t x = seed | 1;
  for (uint64_t done = 0; done < size;) {
    for (uint32_t& word : block) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      word = x;
    }
    // The last piece is whatever remains: 16 MB gives four full blocks, 1 MB a single piece of
    // 1,048,576 bytes.
    const DWORD piece = static_cast<DWORD>(std::min<uint64_t>(size - done, block.size() * 4));
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.get(), block.data(), piece, &written, nullptr));
    done += piece;
  }
}

bool SameContents(const std::string& a, const std::string& b) {
  win::UniqueFile fa(
      CreateFileW(win::WidePath(a).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  win::UniqueFile fb(
      CreateFileW(win::WidePath(b).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  // Either file missing counts as different.
  if (!fa || !fb) return false;
  std::vector<char> ba(4 << 20), bb(4 << 20);
  for (;;) {
    DWORD ra = 0, rb = 0;
    if (!ReadFile(fa.get(), ba.data(), static_cast<DWORD>(ba.size()), &ra, nullptr)) return false;
    if (!ReadFile(fb.get(), bb.data(), static_cast<DWORD>(bb.size()), &rb, nullptr)) return false;
    // Differing lengths or bytes at any step mean different files; equal lengths are checked
    // first, so the loop ends true only when both files reach their end together.
    if (ra != rb || std::memcmp(ba.data(), bb.data(), ra) != 0) return false;
    if (ra == 0) return true;
  }
}

TEST_F(FtpClientTest, ALoginFailureIsAnErrorAndThePasswordNeverReachesTheTrace) {
  FtpServer site = Site("user");
  site.password = "wrong-password";
  // A wrong password must fail with 530 and leave the client unconnected, with the password masked
  // as ****.
  const FtpResult result = client_->Connect(site);
  EXPECT_EQ(result.error, FtpError::Login);
  EXPECT_EQ(result.reply_code, 530);
  EXPECT_FALSE(client_->Connected());
  EXPECT_TRUE(events_.Traced("PASS ****"));
  EXPECT_FALSE(events_.Traced("wrong-password"));
  EXPECT_EQ(result.message.find("wrong-password"), std::string::npos);

  ConnectAs("user");
  EXPECT_TRUE(client_->Connected());
  EXPECT_FALSE(events_.Traced("secret")) << events_.AllTrace();
  EXPECT_EQ(events_.statuses.back(), FtpStatus::Connected);
  client_->Quit();
  EXPECT_FALSE(client_->Connected());
  EXPECT_TRUE(events_.Traced("> QUIT"));
}

TEST_F(FtpClientTest, ServersThatCannotBeReachedOrSayNothingFailInTime) {
  FtpServer site = Site("user");
  site.port = static_cast<uint16_t>(std::stoi(Environment(L"KARVO_FTP_SILENT_PORT")));
  site.connect_timeout_ms = 800;
  // GetTickCount differences are unsigned, so the 5-second bound holds across a counter wrap; the
  // 800 ms connect timeout must end the attempt well before it.
  const DWORD start = GetTickCount();
  EXPECT_EQ(client_->Connect(site).error, FtpError::Timeout);
  EXPECT_LT(GetTickCount() - start, 5000u);
  EXPECT_FALSE(client_->Connected());

  // The .invalid top-level domain is reserved and never resolves, giving a resolve error rather
  // than a time-out.
  site.host = "no-such-host.invalid";
  EXPECT_EQ(client_->Connect(site).error, FtpError::Resolve);
  // After both failed connects, a command answers NotConnected.
  EXPECT_EQ(client_->ChangeFolder("/").error, FtpError::NotConnected);
}

TEST_F(FtpClientTest, AReplyThatNeverComesClosesTheConnection) {
  // This user gets a connection, but the replies that follow never come; the 800 ms reply time-out
  // must drop the connection, so the next call is NotConnected.
  FtpServer site = Site("mute");
  site.reply_timeout_ms = 800;
  ASSERT_TRUE(client_->Connect(site));
  std::string folder;
  const FtpResult result = client_->CurrentFolder(folder);
  EXPECT_EQ(result.error, FtpError::Timeout);
  EXPECT_FALSE(client_->Connected());
  FtpListing listing;
  EXPECT_EQ(client_->List(listing).error, FtpError::NotConnected);
}

TEST_F(FtpClientTest, OddAndHostileListingLinesAreSkippedAndTheRestIsListed) {
  // This user's listing holds lines the parser must skip; the skipped ones still appear in the
  // trace (dos-style, evil.txt), while the listed names keep server order.
  ConnectAs("odd");
  FtpListing listing;
  const FtpResult result = client_->List(listing);
  ASSERT_TRUE(result) << result.message;
  EXPECT_EQ(Names(listing), (std::vector<std::string>{"docs", "my file.txt", "latest", "big.iso", "aux.txt"}));
  EXPECT_TRUE(Find(listing, "docs")->folder);
  EXPECT_TRUE(Find(listing, "latest")->link);
  EXPECT_EQ(Find(listing, "latest")->link_target, "docs");
  // 5,000,000,000 is above 4,294,967,295, so the size must be kept in 64 bits.
  EXPECT_EQ(Find(listing, "big.iso")->size, 5000000000ull);
  // aux is a reserved device name on Windows, so the entry is listed but marked as not usable as a
  // local name.
  EXPECT_FALSE(Find(listing, "aux.txt")->local_name_ok);
  EXPECT_TRUE(events_.Traced("dos-style"));
  EXPECT_TRUE(events_.Traced("evil.txt"));
  EXPECT_TRUE(events_.Traced("> LIST"));
  std::string folder;
  EXPECT_TRUE(client_->CurrentFolder(folder));
  EXPECT_EQ(folder, "/");
}

TEST_F(FtpClientTest, FoldersAreEnteredAndLeftAndListedWithMlsdOrList) {
  ASSERT_TRUE(files_.CreateFolder(ServerFile("sub")));
  ASSERT_TRUE(files_.CreateFolder(ServerFile("sub\\inner")));
  WriteBytes(ServerFile("sub\\my file.txt"), "12345");
  WriteBytes(ServerFile("sub\\日本語 名前.txt"), "x");

  // The same checks run for a server that offers MLSD ("user") and one whose listing goes through
  // LIST ("list"); the kind of time differs between them.
  for (const char* user : {"user", "list"}) {
    SCOPED_TRACE(user);
    ConnectAs(user);
    // The folder is entered with a trailing slash, and CurrentFolder then reports "/sub" without
    // it.
    ASSERT_TRUE(client_->ChangeFolder("/sub/"));
    std::string folder;
    ASSERT_TRUE(client_->CurrentFolder(folder));
    EXPECT_EQ(folder, "/sub");
    FtpListing listing;
    ASSERT_TRUE(client_->List(listing));
    ASSERT_TRUE(Find(listing, "inner"));
    EXPECT_TRUE(Find(listing, "inner")->folder);
    ASSERT_TRUE(Find(listing, "my file.txt"));
    EXPECT_EQ(Find(listing, "my file.txt")->size, 5u);
    EXPECT_TRUE(Find(listing, "日本語 名前.txt"));
    SYSTEMTIME now;
    GetLocalTime(&now);
    // The file was written moments before, so its year must be the current local year.
    EXPECT_EQ(Find(listing, "my file.txt")->time.year, now.wYear);
    EXPECT_EQ(Find(listing, "my file.txt")->time_kind,
              std::string(user) == "user" ? FtpTimeKind::Local : FtpTimeKind::ServerLocal);
    EXPECT_TRUE(events_.Traced(std::string(user) == "user" ? "> MLSD" : "> LIST"));

    ASSERT_TRUE(client_->ChangeFolder("inner"));
    ASSERT_TRUE(client_->ChangeFolder(".."));
    ASSERT_TRUE(client_->ChangeFolder(".."));
    ASSERT_TRUE(client_->CurrentFolder(folder));
    EXPECT_EQ(folder, "/");
    // A missing folder is a refusal with code 550, and the connection stays usable.
    const FtpResult missing = client_->ChangeFolder("/no-such-folder/");
    EXPECT_EQ(missing.error, FtpError::Refused);
    EXPECT_EQ(missing.reply_code, 550);
    EXPECT_TRUE(client_->Connected());
    client_->Quit();
  }
}

TEST_F(FtpClientTest, A200MegabyteFileGoesBothWaysByteForByte) {
  testing::TempFolder temp;
  // 200 << 20 is 209,715,200 bytes, fifty 4 MB blocks of WriteNoise.
  const uint64_t size = 200ull << 20;
  WriteNoise(ServerFile("big.bin"), size, 20261213);
  ConnectAs("user");
  ASSERT_TRUE(client_->SetTransferType(FtpTransferType::Binary));

  const std::string local = temp.File("big.bin");
  FtpResult result = client_->Download("big.bin", local);
  ASSERT_TRUE(result) << result.message;
  EXPECT_TRUE(SameContents(local, ServerFile("big.bin")));
  // The final progress report must carry the full size both as done and as total.
  EXPECT_EQ(events_.last_done, size);
  EXPECT_EQ(events_.last_total, size);
  EXPECT_TRUE(events_.Traced("* データ接続: パッシブ (EPSV)"));

  result = client_->Upload(local, "copy.bin");
  ASSERT_TRUE(result) << result.message;
  EXPECT_TRUE(SameContents(local, ServerFile("copy.bin")));
  EXPECT_EQ(events_.last_done, size);
  // Both 200 MB files are removed so they do not stay in the server's folder for later tests.
  DeleteFileW(win::WidePath(ServerFile("big.bin")).c_str());
  DeleteFileW(win::WidePath(ServerFile("copy.bin")).c_str());
}

TEST_F(FtpClientTest, ADownloadNeverOverwritesALocalFile) {
  testing::TempFolder temp;
  WriteBytes(ServerFile("exists.txt"), "server");
  WriteBytes(temp.File("exists.txt"), "local");
  ConnectAs("user");
  // An existing local target is refused with LocalExists, and its bytes stay as they were.
  const FtpResult result = client_->Download("exists.txt", temp.File("exists.txt"));
  EXPECT_EQ(result.error, FtpError::LocalExists);
  EXPECT_EQ(files_.ReadFile(temp.File("exists.txt")), "local");

  // A file the server does not have leaves nothing behind either.
  EXPECT_EQ(client_->Download("missing.txt", temp.File("missing.txt")).error, FtpError::Refused);
  EXPECT_FALSE(files_.FileExists(temp.File("missing.txt")));
  EXPECT_TRUE(client_->Connected());
}

TEST_F(FtpClientTest, AsciiModeTurnsLineEndsIntoTheLocalOnesAndBack) {
  testing::TempFolder temp;
  // The server file has LF line ends; ASCII mode must turn each into CR LF locally.
  WriteBytes(ServerFile("a.HTML"), "<p>\n</p>\n");
  ConnectAs("user");
  ASSERT_TRUE(client_->SetTransferType(FtpTransferType::Ascii));
  ASSERT_TRUE(client_->Download("a.HTML", temp.File("a.HTML")));
  EXPECT_EQ(files_.ReadFile(temp.File("a.HTML")), "<p>\r\n</p>\r\n");
  EXPECT_TRUE(events_.Traced("> TYPE A"));

  // A local text with mixed line ends arrives with the server's own (LF on this one).
  WriteBytes(temp.File("up.htm"), "a\r\nb\nc");
  ASSERT_TRUE(client_->Upload(temp.File("up.htm"), "up.htm"));
  EXPECT_EQ(files_.ReadFile(ServerFile("up.htm")), "a\nb\nc");

  ASSERT_TRUE(client_->SetTransferType(FtpTransferType::Binary));
  ASSERT_TRUE(client_->Download("a.HTML", temp.File("binary.html")));
  // Binary mode brings the same file back byte for byte, LF untouched.
  EXPECT_EQ(files_.ReadFile(temp.File("binary.html")), "<p>\n</p>\n");
}

TEST_F(FtpClientTest, FoldersAreMadeAndRemovedAndFilesDeleted) {
  ConnectAs("user");
  // The folder is made and removed with a Japanese name, and checked on disk through the server's
  // folder.
  ASSERT_TRUE(client_->MakeFolder("新しいフォルダ"));
  EXPECT_TRUE(files_.FolderExists(ServerFile("新しいフォルダ")));
  ASSERT_TRUE(client_->RemoveFolder("新しいフォルダ"));
  EXPECT_FALSE(files_.FolderExists(ServerFile("新しいフォルダ")));

  WriteBytes(ServerFile("doomed.txt"), "x");
  WriteBytes(ServerFile("keep.txt"), "x");
  ASSERT_TRUE(client_->DeleteRemoteFile("doomed.txt"));
  EXPECT_FALSE(files_.FileExists(ServerFile("doomed.txt")));
  // A second delete of the same file is refused by the server, as is removing a folder that is not
  // there.
  EXPECT_EQ(client_->DeleteRemoteFile("doomed.txt").error, FtpError::Refused);
  EXPECT_EQ(client_->RemoveFolder("no-such-folder").error, FtpError::Refused);

  // A name with a line break would smuggle in a second command: it is never sent.
  EXPECT_EQ(client_->DeleteRemoteFile("x\r\nDELE keep.txt").error, FtpError::BadName);
  EXPECT_TRUE(files_.FileExists(ServerFile("keep.txt")));
  EXPECT_TRUE(client_->Connected());
}

TEST_F(FtpClientTest, ABrokenDataConnectionFailsTheDownloadAndLeavesNoFile) {
  testing::TempFolder temp;
  WriteNoise(ServerFile("cut.bin"), 16u << 20, 7);
  // This user breaks the data connection mid-transfer; the client must report the server's 426,
  // leave no local file and keep the control connection.
  ConnectAs("drop");
  ASSERT_TRUE(client_->SetTransferType(FtpTransferType::Binary));
  const FtpResult result = client_->Download("cut.bin", temp.File("cut.bin"));
  EXPECT_FALSE(result);
  EXPECT_EQ(result.reply_code, 426) << result.message;
  EXPECT_FALSE(files_.FileExists(temp.File("cut.bin")));
  // The control connection survived: the next command works.
  EXPECT_TRUE(client_->Connected());
  std::string folder;
  EXPECT_TRUE(client_->CurrentFolder(folder));
}

TEST_F(FtpClientTest, AServerThatGoesAwayMidTransferClosesTheConnection) {
  testing::TempFolder temp;
  WriteNoise(ServerFile("gone.bin"), 16u << 20, 9);
  // This user's server closes the control connection during the transfer: the client must mark
  // itself unconnected and end with the Failed status.
  ConnectAs("gone");
  ASSERT_TRUE(client_->SetTransferType(FtpTransferType::Binary));
  const FtpResult result = client_->Download("gone.bin", temp.File("gone.bin"));
  EXPECT_FALSE(result);
  EXPECT_EQ(result.error, FtpError::ConnectionLost) << result.message;
  EXPECT_FALSE(files_.FileExists(temp.File("gone.bin")));
  EXPECT_FALSE(client_->Connected());
  EXPECT_EQ(events_.statuses.back(), FtpStatus::Failed);
  // The client is usable again: a new connection works.
  ConnectAs("user");
}

TEST_F(FtpClientTest, AnUploadTheServerCannotStoreIsReportedAsFailed) {
  testing::TempFolder temp;
  WriteNoise(temp.File("up.bin"), 16u << 20, 5);
  // This user's server refuses to store the upload with 426, and the control connection still
  // answers afterwards.
  ConnectAs("full");
  ASSERT_TRUE(client_->SetTransferType(FtpTransferType::Binary));
  const FtpResult result = client_->Upload(temp.File("up.bin"), "up.bin");
  EXPECT_FALSE(result);
  EXPECT_EQ(result.reply_code, 426) << result.message;
  EXPECT_NE(events_.statuses.back(), FtpStatus::Done);
  EXPECT_TRUE(client_->Connected());

  // A local source that does not exist is a LocalFile error.
  EXPECT_EQ(client_->Upload(temp.File("no-such-file"), "x.bin").error, FtpError::LocalFile);
  std::string folder;
  EXPECT_TRUE(client_->CurrentFolder(folder));
}

TEST_F(FtpClientTest, ARefusedPassiveModeFallsBackToActive) {
  testing::TempFolder temp;
  WriteBytes(ServerFile("active.txt"), "through an active connection");
  // This user refuses passive mode, so listing, download and upload must all switch to an active
  // connection; EPRT with |1| names an IPv4 address.
  ConnectAs("active");
  FtpListing listing;
  ASSERT_TRUE(client_->List(listing)) << events_.AllTrace();
  EXPECT_TRUE(Find(listing, "active.txt"));
  EXPECT_TRUE(events_.Traced("パッシブモードが使えません"));
  EXPECT_TRUE(events_.Traced("> EPRT |1|127.0.0.1|"));
  ASSERT_TRUE(client_->Download("active.txt", temp.File("active.txt")));
  EXPECT_EQ(files_.ReadFile(temp.File("active.txt")), "through an active connection");
  ASSERT_TRUE(client_->Upload(temp.File("active.txt"), "back.txt"));
  EXPECT_EQ(files_.ReadFile(ServerFile("back.txt")), "through an active connection");
}

// Counts the WM_TIMER messages the window gets; it is reset at the start of the test that uses it.
int ticks = 0;
LRESULT CALLBACK TickerProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_TIMER) ++ticks;
  return DefWindowProcW(window, message, w, l);
}

TEST_F(FtpClientTest, ACancelledDownloadStopsLeavesNoFileAndKeepsTheWindowAlive) {
  testing::TempFolder temp;
  // The slow user's data comes at 16 MB a second: the cancel lands half way on any machine.
  WriteNoise(ServerFile("cancel.bin"), 32u << 20, 11);

  // A window with a timer: its ticks arrive while the call waits.
  ticks = 0;
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = TickerProc;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"KarvoFtpTestTicker";
  // A second run in the same process finds the class registered already; the window is created
  // from it either way.
  RegisterClassW(&window_class);
  HWND window = CreateWindowW(L"KarvoFtpTestTicker", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(window);
  // Without a callback, the timer posts WM_TIMER every 10 ms to TickerProc, and these only arrive
  // if the waiting download dispatches messages.
  SetTimer(window, 1, 10, nullptr);

  ConnectAs("slow");
  ASSERT_TRUE(client_->SetTransferType(FtpTransferType::Binary));
  // Cancel once 4 MB of 32 MB have arrived; the report handler also tries a nested call, which
  // must be turned away as Busy.
  events_.cancel_after = 4u << 20;
  const FtpResult result = client_->Download("cancel.bin", temp.File("cancel.bin"));
  // Reset before the next download, which must run to its end.
  events_.cancel_after = 0;
  EXPECT_EQ(result.error, FtpError::Cancelled) << result.message;
  EXPECT_FALSE(files_.FileExists(temp.File("cancel.bin")));
  EXPECT_TRUE(events_.Traced("> ABOR"));
  EXPECT_EQ(events_.reentry, FtpError::Busy);
  EXPECT_LT(events_.last_done, 32u << 20);

  // After the abort the connection is in step again.
  EXPECT_TRUE(client_->Connected());
  std::string folder;
  EXPECT_TRUE(client_->CurrentFolder(folder));
  EXPECT_EQ(folder, "/");
  // A second download to the same path succeeds only because the cancelled one left no file, which
  // would otherwise give LocalExists.
  ASSERT_TRUE(client_->Download("cancel.bin", temp.File("cancel.bin")));
  // Ticks counted during the downloads show the window kept processing messages while the client
  // waited.
  EXPECT_GT(ticks, 0);
  DestroyWindow(window);
  DeleteFileW(win::WidePath(ServerFile("cancel.bin")).c_str());
}

// The cancel comes only with the last report, after every byte arrived; the download must still
// succeed, keep the whole file and leave the connection in step.
TEST_F(FtpClientTest, ACancelThatComesAfterTheLastByteKeepsTheFileAndTheConnection) {
  testing::TempFolder temp;
  WriteNoise(ServerFile("late.bin"), 1u << 20, 12);
  ConnectAs("slow");  // its closing reply comes half a second after the last byte
  ASSERT_TRUE(client_->SetTransferType(FtpTransferType::Binary));
  events_.cancel_after = 1u << 20;  // the last progress report, sent once everything arrived
  const FtpResult result = client_->Download("late.bin", temp.File("late.bin"));
  events_.cancel_after = 0;
  EXPECT_TRUE(result) << result.message << "\n" << events_.AllTrace();
  EXPECT_TRUE(SameContents(temp.File("late.bin"), ServerFile("late.bin")));
  EXPECT_TRUE(client_->Connected());
  std::string folder;
  EXPECT_TRUE(client_->CurrentFolder(folder));
  DeleteFileW(win::WidePath(ServerFile("late.bin")).c_str());
}

TEST_F(FtpClientTest, IPv6GoesThroughEpsvAndEprt) {
  if (Environment(L"KARVO_FTP_PORT6").empty()) GTEST_SKIP() << "no IPv6 on this machine";
  testing::TempFolder temp;
  WriteBytes(ServerFile("six.txt"), "over IPv6");
  FtpServer site = Site("user");
  site.host = "::1";
  site.port = static_cast<uint16_t>(std::stoi(Environment(L"KARVO_FTP_PORT6")));
  ASSERT_TRUE(client_->Connect(site)) << events_.AllTrace();
  ASSERT_TRUE(client_->Download("six.txt", temp.File("six.txt"))) << events_.AllTrace();
  EXPECT_EQ(files_.ReadFile(temp.File("six.txt")), "over IPv6");
  // The EPSV trace shows the data address in brackets, as an IPv6 address is written next to a
  // port.
  EXPECT_TRUE(events_.Traced("(EPSV) [::1]:"));
  client_->Quit();

  site.user = "active";
  ASSERT_TRUE(client_->Connect(site));
  ASSERT_TRUE(client_->Upload(temp.File("six.txt"), "six-back.txt")) << events_.AllTrace();
  // EPRT with |2| names an IPv6 address for the active connection.
  EXPECT_TRUE(events_.Traced("> EPRT |2|::1|"));
  EXPECT_EQ(files_.ReadFile(ServerFile("six-back.txt")), "over IPv6");
}

TEST_F(FtpClientTest, ExplicitTlsEncryptsBothConnectionsAndChecksTheCertificate) {
  if (Environment(L"KARVO_FTPS_PORT").empty()) GTEST_SKIP() << "no python3-openssl for the TLS server";
  testing::TempFolder temp;
  WriteNoise(ServerFile("secret.bin"), 3u << 20, 3);
  FtpServer site = Site("user");
  site.port = static_cast<uint16_t>(std::stoi(Environment(L"KARVO_FTPS_PORT")));
  site.explicit_tls = true;

  // A self-signed certificate is trusted by no one: the password is never sent.
  FtpResult result = client_->Connect(site);
  EXPECT_EQ(result.error, FtpError::Certificate) << result.message;
  // The failure message must show the certificate's SHA-256 fingerprint, the same value the
  // server's environment variable holds.
  EXPECT_NE(result.message.find(Environment(L"KARVO_FTPS_SHA256")), std::string::npos) << result.message;
  EXPECT_FALSE(events_.Traced("PASS"));
  EXPECT_FALSE(client_->Connected());

  // The very certificate the user chose to trust is accepted.
  site.trusted_certificate_sha256 = Environment(L"KARVO_FTPS_SHA256");
  // With that fingerprint set as trusted, the same connection must succeed.
  result = client_->Connect(site);
  ASSERT_TRUE(result) << result.message << "\n" << events_.AllTrace();
  EXPECT_TRUE(events_.Traced("> AUTH TLS"));
  // PROT P puts the data connection under TLS too, so the listing and transfers below go
  // encrypted.
  EXPECT_TRUE(events_.Traced("> PROT P"));
  EXPECT_FALSE(events_.Traced("secret\n"));
  FtpListing listing;
  ASSERT_TRUE(client_->List(listing)) << events_.AllTrace();
  EXPECT_TRUE(Find(listing, "secret.bin"));
  ASSERT_TRUE(client_->SetTransferType(FtpTransferType::Binary));
  ASSERT_TRUE(client_->Download("secret.bin", temp.File("secret.bin"))) << events_.AllTrace();
  EXPECT_TRUE(SameContents(temp.File("secret.bin"), ServerFile("secret.bin")));
  ASSERT_TRUE(client_->Upload(temp.File("secret.bin"), "secret-back.bin")) << events_.AllTrace();
  EXPECT_TRUE(SameContents(temp.File("secret.bin"), ServerFile("secret-back.bin")));
}

TEST_F(FtpClientTest, AShiftJisServerShowsAndTakesJapaneseNames) {
  testing::TempFolder temp;
  WriteBytes(ServerFile("日本語 ファイル.txt"), "sjis");
  // This user's server speaks Shift-JIS: names are converted in both directions, as the trace
  // notes.
  ConnectAs("sjis");
  FtpListing listing;
  ASSERT_TRUE(client_->List(listing));
  EXPECT_TRUE(Find(listing, "日本語 ファイル.txt")) << events_.AllTrace();
  EXPECT_TRUE(events_.Traced("Shift-JIS"));
  ASSERT_TRUE(client_->Download("日本語 ファイル.txt", temp.File("dl.txt")));
  EXPECT_EQ(files_.ReadFile(temp.File("dl.txt")), "sjis");
  // "表" ends in the byte of a backslash in Shift-JIS.
  ASSERT_TRUE(client_->Upload(temp.File("dl.txt"), "表示.txt"));
  EXPECT_EQ(files_.ReadFile(ServerFile("表示.txt")), "sjis");
}

}  // namespace
}  // namespace karvo
