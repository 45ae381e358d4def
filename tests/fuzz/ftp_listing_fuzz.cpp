// Fuzz target of the FTP listing and reply parsers (clang libFuzzer with AddressSanitizer): arbitrary
// bytes as a LIST and an MLSD listing under every name code, line by line, and as control replies
// and passive-mode answers. No entry may carry a name that the name rule calls unsafe. Built and run
// by tests/fuzz/run_ftp_listing.sh.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ftp/ftp_listing.h"
#include "platform/ftp/ftp_reply.h"

namespace {

using namespace karvo;

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "ftp listing fuzz: %s\n", what);
  std::abort();
}

// The line parsers on a heap copy of exactly the line's size, so that reading past it is caught.
void RunLineParsers(std::string_view line, const DateTimeParts& now) {
  const std::unique_ptr<char[]> copy(new char[line.size() ? line.size() : 1]);
  std::memcpy(copy.get(), line.data(), line.size());
  const std::string_view exact(copy.get(), line.size());
  FtpRawEntry entry;
  if (ParseUnixListLine(exact, now, entry) == FtpLineKind::Entry) {
    Require(!entry.name.empty(), "LIST entry without a name");
    Require(!entry.folder || entry.size == 0, "LIST folder with a size");
    Require(entry.time.month >= 1 && entry.time.month <= 12 && entry.time.day >= 1 && entry.time.day <= 31,
            "LIST date out of range");
  }
  if (ParseMlsdLine(exact, entry) == FtpLineKind::Entry) Require(!entry.name.empty(), "MLSD entry without a name");
  ParsePasvReply(exact);
  ParseEpsvReply(exact);
  ParsePwdReply(exact);
  FtpReplyReader reader;
  if (reader.Feed(exact) == FtpReplyReader::Step::Complete) {
    const FtpReply reply = reader.Take();
    Require(reply.code >= 0 && reply.code <= 999, "reply code out of range");
  }
}

void CheckListing(std::string_view bytes, FtpListingFormat format, FtpNameEncoding encoding, const DateTimeParts& now) {
  FtpNameEncoding settled = encoding;
  const FtpListing listing = ParseFtpListing(bytes, format, now, settled);
  Require(encoding != FtpNameEncoding::Auto ? settled == encoding : true, "a fixed name code changed");
  for (const FtpEntry& entry : listing.entries) {
    Require(CheckFtpName(entry.name) != FtpNameCheck::Unsafe, "an unsafe name got through");
    Require(entry.local_name_ok == (CheckFtpName(entry.name) == FtpNameCheck::Ok), "local_name_ok is wrong");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The first byte picks the clock, so that the year rule sees months and leap days on both sides.
  DateTimeParts now{2026, 3, 10, 16, 0, 0};
  if (!bytes.empty()) {
    const unsigned char pick = static_cast<unsigned char>(bytes[0]);
    now.year = 2000 + pick % 30;
    now.month = 1 + pick % 12;
    now.day = 1 + pick % 28;
  }
  size_t pos = 0;
  while (pos <= bytes.size()) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    RunLineParsers(bytes.substr(pos, end - pos), now);
    pos = end + 1;
  }
  for (FtpNameEncoding encoding : {FtpNameEncoding::Auto, FtpNameEncoding::Utf8, FtpNameEncoding::ShiftJis}) {
    CheckListing(bytes, FtpListingFormat::Unix, encoding, now);
    CheckListing(bytes, FtpListingFormat::Mlsd, encoding, now);
  }
  FtpReplyReader reader;
  pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    const auto step = reader.Feed(bytes.substr(pos, end - pos));
    if (step == FtpReplyReader::Step::Complete) ParseFeatReply(reader.Take());
    if (step == FtpReplyReader::Step::Malformed) reader = FtpReplyReader();
    pos = end + 1;
  }
  return 0;
}
