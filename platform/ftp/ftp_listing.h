// FTP folder listings: the Unix long format of LIST, the facts of MLSD, the code of the server's
// names (UTF-8 or Shift-JIS) and the rule for which names may be used at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_time.h"

namespace karvo {

// How the server writes names. Auto becomes Utf8 or ShiftJis at the first name that tells them apart.
enum class FtpNameEncoding { Auto, Utf8, ShiftJis };

enum class FtpTimeKind {
  None,         // the line had no usable time
  ServerLocal,  // LIST: the server's wall clock, shown as it stands
  Utc,          // MLSD "modify": universal time
  Local,        // converted to the local time by the client
};

struct FtpEntry {
  std::string name;  // UTF-8
  bool folder = false;
  bool link = false;        // a symbolic link; its target may be a file or a folder
  std::string link_target;  // UTF-8, as the server wrote it (LIST "name -> target")
  uint64_t size = 0;        // 0 for folders
  DateTimeParts time;
  FtpTimeKind time_kind = FtpTimeKind::None;
  // False when Windows cannot hold the name as a file name (reserved characters, device names,
  // a trailing dot or blank): it is listed, but never becomes part of a local path.
  bool local_name_ok = true;
};

// What a name from the server is good for.
enum class FtpNameCheck {
  Ok,
  NotLocal,  // a fine name on the server that cannot be a Windows file name
  Unsafe,    // empty, "." or "..", a "/" or "\" in it, or control characters: never used
};
FtpNameCheck CheckFtpName(std::string_view utf8_name);

// One listing line, name still in the server's bytes.
struct FtpRawEntry {
  std::string name;
  bool folder = false;
  bool link = false;
  std::string link_target;
  uint64_t size = 0;
  DateTimeParts time;
  FtpTimeKind time_kind = FtpTimeKind::None;
};

enum class FtpLineKind {
  Entry,
  Ignored,     // an empty line, "total 123", the entries "." and ".." (or MLSD cdir and pdir)
  Unparsable,  // another server style, or garbage
};

// `now` is the local time, for dates that ls writes without a year ("Jan  5 12:34"): such a date
// takes the most recent year that does not put it more than a day in the future.
FtpLineKind ParseUnixListLine(std::string_view line, const DateTimeParts& now, FtpRawEntry& out);
// "type=file;size=12;modify=20240105123456; name" (RFC 3659).
FtpLineKind ParseMlsdLine(std::string_view line, FtpRawEntry& out);

enum class FtpSkipReason { Unparsable, UnsafeName };
struct FtpSkippedLine {
  FtpSkipReason reason;
  std::string text;  // the line (or the name), decoded for the log, control characters as '?'
};

struct FtpListing {
  std::vector<FtpEntry> entries;  // in the server's order
  std::vector<FtpSkippedLine> skipped;
};

enum class FtpListingFormat { Unix, Mlsd };

// Parses the whole data of LIST or MLSD. `encoding` may be Auto: it is then settled by the names
// (any name that is not valid UTF-8 makes the whole listing Shift-JIS) and written back, so that
// the caller sends names to the server in the same code. MLSD names are always UTF-8.
FtpListing ParseFtpListing(std::string_view data, FtpListingFormat format, const DateTimeParts& now,
                           FtpNameEncoding& encoding);

// Names between the programs' UTF-8 and the server's code (ASCII passes through both unchanged).
std::string DecodeFtpName(std::string_view bytes, FtpNameEncoding encoding);
std::string EncodeFtpName(std::string_view utf8, FtpNameEncoding encoding);
bool IsValidUtf8(std::string_view bytes);

}  // namespace karvo
