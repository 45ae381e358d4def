// The FTP client the programs use: connect and log in, move between folders, list, transfer and
// change files, with status, trace and progress events. Calls are made from the window's thread and
// block, while the window keeps painting and can cancel; tests and the panes may use a fake.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ftp/ftp_listing.h"

namespace karvo {

// Which way data connections are opened. Passive (EPSV, then PASV) works through home routers and
// firewalls; active (EPRT, then PORT) is the fall-back when the server refuses passive mode.
enum class FtpDataMode { PassiveFirst, PassiveOnly, ActiveOnly };

struct FtpServer {
  std::string host;
  uint16_t port = 21;
  std::string user;
  std::string password;
  FtpNameEncoding encoding = FtpNameEncoding::Auto;
  FtpDataMode data_mode = FtpDataMode::PassiveFirst;
  // Explicit FTPS: AUTH TLS before the log-in, PROT P for the data connections. The server's
  // certificate must be trusted by the system for `host`, or be the very one whose SHA-256 is
  // `trusted_certificate_sha256` (hex; a certificate the user chose to trust).
  bool explicit_tls = false;
  std::string trusted_certificate_sha256;
  int connect_timeout_ms = 15000;  // reaching the server, including its greeting
  int reply_timeout_ms = 60000;    // each reply, and each stall of a data connection
};

enum class FtpTransferType { Ascii, Binary };

enum class FtpError {
  None,
  Busy,  // another call of this client is still running
  NotConnected,
  BadName,         // a name with a line break or NUL (it would end the command early)
  Resolve,         // the host name is unknown
  Connect,         // the server cannot be reached
  Login,           // user name or password refused
  Refused,         // the server answered a command with an error
  Timeout,         // no reply or no data in time; the connection is closed
  ConnectionLost,  // the server went away; the connection is closed
  Protocol,        // a reply that makes no sense; the connection is closed
  DataConnection,  // no data connection could be opened, in any mode
  Truncated,       // the data ended before the size the server gave
  Tls,             // TLS refused by the server or failed
  Certificate,     // the server's certificate is not trusted; the message gives its SHA-256
  Cancelled,
  LocalExists,  // download: the local file exists and was left alone
  LocalFile,    // the local file cannot be opened, read or written
};

struct FtpResult {
  FtpError error = FtpError::None;
  int reply_code = 0;   // the server's reply code when it refused
  std::string message;  // for the user (Japanese), with the server's text where it has one
  // Certificate: the SHA-256 of the server's certificate ("AB:CD:..."), for the user to check and trust.
  std::string certificate_sha256;

  bool ok() const { return error == FtpError::None; }
  explicit operator bool() const { return ok(); }
};

enum class FtpStatus { Resolving, Connecting, LoggingIn, Connected, Transferring, Done, Disconnected, Failed };

// Events arrive on the thread that made the call, while it waits.
class FtpEvents {
 public:
  virtual ~FtpEvents() = default;
  virtual void OnFtpStatus(FtpStatus status, const std::string& text) = 0;
  // Each command sent ("> CWD /pub"; the password as "PASS ****"), each reply line received
  // ("< 250 OK"), and notes of the client itself ("* ...").
  virtual void OnFtpTrace(const std::string& line) = 0;
  // Bytes of the current transfer so far; `total` is 0 when the size is not known.
  virtual void OnFtpProgress(uint64_t /*done*/, uint64_t /*total*/) {}
};

class FtpClient {
 public:
  virtual ~FtpClient() = default;

  virtual void SetEvents(FtpEvents* events) = 0;
  // While a call waits, each window message of the calling thread passes `filter` first (message and
  // its wparam); one it answers true for is not dispatched. The window keeps painting either way; the
  // filter keeps keys from starting commands meanwhile and may cancel.
  using MessageFilter = std::function<bool(unsigned message, uint64_t wparam)>;
  virtual void SetMessageFilter(MessageFilter filter) = 0;

  // Connects and logs in. An existing connection is closed first.
  virtual FtpResult Connect(const FtpServer& site) = 0;
  virtual bool Connected() const = 0;
  // `path` absolute ("/pub/") or relative to the current folder.
  virtual FtpResult ChangeFolder(const std::string& path) = 0;
  virtual FtpResult CurrentFolder(std::string& path) = 0;
  // The next transfers use this type (sent when it changes).
  virtual FtpResult SetTransferType(FtpTransferType type) = 0;
  // The current folder; MLSD where the server offers it, LIST otherwise. Times of MLSD come back
  // as local time (FtpTimeKind::Local).
  virtual FtpResult List(FtpListing& listing) = 0;
  // Never overwrites: an existing `local_path` fails with LocalExists and stays as it was. A failed
  // or cancelled download leaves no local file behind.
  virtual FtpResult Download(const std::string& remote_name, const std::string& local_path) = 0;
  // Stores the local file under `remote_name` in the current folder (replacing a file there).
  virtual FtpResult Upload(const std::string& local_path, const std::string& remote_name) = 0;
  virtual FtpResult MakeFolder(const std::string& name) = 0;
  virtual FtpResult RemoveFolder(const std::string& name) = 0;
  virtual FtpResult DeleteRemoteFile(const std::string& name) = 0;
  // Sends QUIT and closes the connection; nothing when there is none.
  virtual void Quit() = 0;

  // Asks the running call to stop (from a button's handler while the call waits); the call then
  // ends with Cancelled. Each new call starts uncancelled.
  virtual void Cancel() = 0;
  virtual bool Busy() const = 0;
};

// The Winsock client of the Windows programs.
std::unique_ptr<FtpClient> CreateSystemFtpClient();

}  // namespace karvo
