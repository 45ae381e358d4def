// The FTP control connection's text: replies (one line or several) assembled from received lines,
// the address texts of PASV, EPSV, PORT and EPRT, the folder in a PWD reply, and the FEAT list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvo {

struct FtpReply {
  int code = 0;                    // 100..599
  std::vector<std::string> lines;  // as received, without line ends

  bool Preliminary() const { return code >= 100 && code < 200; }
  bool Positive() const { return code >= 200 && code < 400; }  // 2xx done, 3xx more wanted
  bool Done() const { return code >= 200 && code < 300; }
  // The text of the last line after the code ("230 Welcome" gives "Welcome").
  std::string Text() const;
};

// Builds replies from the lines of the control connection. A reply is "ddd text", or
// "ddd-text" ... up to a line that starts with the same "ddd " (RFC 959); lines in between may be
// anything. A first line that does not start with three digits is a protocol error.
class FtpReplyReader {
 public:
  enum class Step { NeedMore, Complete, Malformed };
  // Feeds one line (without CR LF). After Complete, Take() gives the reply and the reader starts over.
  Step Feed(std::string_view line);
  FtpReply Take();

 private:
  FtpReply reply_;
  bool multi_ = false;
  bool complete_ = false;
};

// Where a data connection goes or comes from.
struct FtpHostPort {
  std::string host;  // dotted IPv4 or IPv6 text; empty when the reply names no host (EPSV)
  uint16_t port = 0;
};

// "227 Entering Passive Mode (h1,h2,h3,h4,p1,p2)": the numbers may stand anywhere in the text.
std::optional<FtpHostPort> ParsePasvReply(std::string_view text);
// "229 Entering Extended Passive Mode (|||port|)": the delimiter is whatever character comes first.
std::optional<uint16_t> ParseEpsvReply(std::string_view text);
// The argument of PORT ("h1,h2,h3,h4,p1,p2") for an IPv4 address; nullopt for anything else.
std::optional<std::string> PortArgument(std::string_view ipv4, uint16_t port);
// The argument of EPRT ("|1|addr|port|" or "|2|addr|port|").
std::string EprtArgument(std::string_view address, bool ipv6, uint16_t port);

// The folder in a reply to PWD: 257 "/a ""quoted"" name" is current. nullopt without quotes.
std::optional<std::string> ParsePwdReply(std::string_view text);

// The features of a FEAT reply, one per line between the first and the last, upper-cased keyword
// and its parameters as sent ("MLST type*;size*;", "UTF8", "EPSV").
std::vector<std::string> ParseFeatReply(const FtpReply& reply);
bool HasFeature(const std::vector<std::string>& features, std::string_view keyword);

}  // namespace karvo
