// TLS over a connected socket through the system's SChannel: the client side of the handshake, the
// check of the server's certificate, and records in both directions. Used for explicit FTPS.
#pragma once

#include <windows.h>
#define SECURITY_WIN32
#include <schannel.h>
#include <security.h>

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ftp/win/ftp_socket.h"

namespace karvo::win {

// Where a certificate failure's detail gives the certificate's SHA-256 (the rest of the text).
inline constexpr std::string_view kSha256Label = "SHA-256 ";

class TlsStream {
 public:
  enum class Result { Ok, Timeout, Cancelled, Network, Tls, Certificate };

  TlsStream() = default;
  ~TlsStream();
  TlsStream(const TlsStream&) = delete;
  TlsStream& operator=(const TlsStream&) = delete;

  // Runs the handshake on `socket` (which must outlive this object) and checks the certificate:
  // trusted by the system for `host`, or exactly the one whose SHA-256 is `pinned_sha256` (hex, any
  // case, colons allowed). `detail` says what failed; for a certificate it holds its SHA-256.
  Result Handshake(SOCKET socket, const std::string& host, const std::string& pinned_sha256, int timeout_ms,
                   const std::atomic<bool>& cancel, std::string& detail);

  WaitResult Send(const char* data, size_t size, int timeout_ms, const std::atomic<bool>& cancel);
  // Ready with `received` 0 at the end (the peer's close_notify or the end of the connection).
  WaitResult Receive(char* buffer, size_t size, int timeout_ms, const std::atomic<bool>& cancel, size_t& received);
  // Sends close_notify (best effort).
  void Shutdown(int timeout_ms, const std::atomic<bool>& cancel);

 private:
  Result CheckCertificate(const std::string& host, const std::string& pinned_sha256, std::string& detail);
  WaitResult ReadMore(int timeout_ms, const std::atomic<bool>& cancel, bool& closed);

  SOCKET socket_ = INVALID_SOCKET;
  CredHandle credentials_{};
  CtxtHandle context_{};
  bool have_credentials_ = false;
  bool have_context_ = false;
  SecPkgContext_StreamSizes sizes_{};
  std::vector<char> incoming_;  // received, not yet decrypted
  std::string plain_;           // decrypted, not yet handed out
  size_t plain_pos_ = 0;
  bool ended_ = false;
  std::vector<char> record_;
};

}  // namespace karvo::win
