// The FTP sites of the connection dialog as stored in section "FTP" of the settings file (group 5).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace karvo {

struct FtpSite {
  std::string host;
  std::string user;
  std::string password;  // plain here; stored only in its protected form
  int32_t port = 21;
  // Explicit FTPS (AUTH TLS, PROT P), and the SHA-256 (hex) of a server certificate the user chose to
  // trust although the system does not.
  bool tls = false;
  std::string trusted_certificate;
  bool operator==(const FtpSite&) const = default;
};

struct FtpSettings {
  static constexpr std::string_view kSection = "FTP";
  static constexpr std::string_view kCountKey = "COUNT";
  static constexpr std::string_view kHostKey = "HOST";  // each followed by 0 to COUNT-1
  static constexpr std::string_view kUserKey = "USER";
  static constexpr std::string_view kPasswordKey = "PAS";
  static constexpr std::string_view kPortKey = "PORT";
  static constexpr std::string_view kTlsKey = "TLS";  // "1" for explicit FTPS
  static constexpr std::string_view kCertificateKey = "CERT";
  static constexpr std::string_view kAsciiKey = "Ascii";  // read, never written
  static constexpr std::string_view kDefaultAscii = "txt;html;htm;cgi;pl";
  static constexpr size_t kMaxSites = 20;

  std::vector<FtpSite> sites;
  std::string ascii_extensions{kDefaultAscii};  // ";"-separated, without dots

  bool operator==(const FtpSettings&) const = default;
};

}  // namespace karvo
