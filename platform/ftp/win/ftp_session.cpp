// The FTP protocol over Winsock (see ftp_session.h).
#include "platform/ftp/win/ftp_session.h"

#include <memory>

#include "platform/ftp/ftp_reply.h"
#include "platform/ftp/ftp_texts.h"
#include "platform/win/handles.h"
#include "platform/win/wide.h"

namespace karvo::win {
namespace {

// Size of the shared transfer buffer, 1 << 20 = 1,048,576 bytes. ReceiveListing, ReceiveToFile and
// Upload grow buffer_ to at least this before their first read and never shrink it.
constexpr size_t kBufferSize = 1 << 20;
// ReadLine buffers at most this much control input without finding a line feed. Past 64 KiB the
// reply counts as a protocol failure and the session is closed.
constexpr size_t kMaxLine = 64 * 1024;
// ReadReply closes the session when one reply runs past this many lines.
constexpr int kMaxReplyLines = 10000;
// Cap on the bytes of one listing, 256 MiB. ReceiveListing aborts before appending a chunk that
// would pass it.
constexpr size_t kMaxListing = 256u << 20;
// Reply time-out in milliseconds for the QUIT farewell and the ABOR exchange. Both also run with
// cancellation switched off.
constexpr int kAbortTimeoutMs = 3000;
// List traces this many skipped listing lines one by one, then a single note with the count of the
// rest.
constexpr int kSkippedTraceLimit = 20;

std::string Join(std::string_view a, std::string_view b) { return std::string(a) + std::string(b); }

// The detail, when given, follows the text on its own line after a CR LF. For example, a connect
// failure with detail "host:21" gives the text, then "\r\nhost:21".
FtpResult Fail(FtpError error, std::string_view text, const std::string& detail = {}) {
  FtpResult result;
  result.error = error;
  result.message = std::string(text) + (detail.empty() ? "" : "\r\n" + detail);
  return result;
}

// The explicit length 3 puts the NUL inside the view; a bare literal would end at the NUL and only
// CR and LF would be searched. Any of these characters in an argument would end the command line
// early on the wire.
bool HasLineBreakOrNul(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) != text.npos; }

// Every byte below 0x20, and DEL, becomes '?', so server text cannot put line breaks or control
// codes into the trace. Bytes from 0x80 up stay as they are, so decoded UTF-8 text survives.
std::string Printable(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return text;
}

// The local wall-clock time, passed to ParseFtpListing as its reference time.
DateTimeParts LocalNow() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

// A UTC time of the server as the local time of that moment (summer time included).
DateTimeParts UtcToLocal(const DateTimeParts& utc) {
  // The third field is the day of the week and the last is milliseconds, both left 0. The nullptr
  // time zone converts with the current one; if the call fails, the UTC value is returned
  // unchanged.
  SYSTEMTIME in{static_cast<WORD>(utc.year),
                static_cast<WORD>(utc.month),
                0,
                static_cast<WORD>(utc.day),
                static_cast<WORD>(utc.hour),
                static_cast<WORD>(utc.minute),
                static_cast<WORD>(utc.second),
                0};
  SYSTEMTIME out;
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &in, &out)) return utc;
  return {out.wYear, out.wMonth, out.wDay, out.wHour, out.wMinute, out.wSecond};
}

}  // namespace

// user_cancel_ keeps the caller's flag. cancel_ points at it normally and is switched to never_
// around steps that must not be broken off (Quit, Abort, the end of a transfer). Each of those
// steps points it back afterwards.
FtpSession::FtpSession(FtpEventSink sink, const std::atomic<bool>& cancel)
    : sink_(std::move(sink)), user_cancel_(cancel), cancel_(&cancel) {}

FtpSession::~FtpSession() { Close(); }

// Status, Trace and Progress all hand an FtpEventRecord to sink_; they differ only in the kind and
// the fields they fill.
void FtpSession::Status(FtpStatus status, std::string text) {
  FtpEventRecord record;
  record.kind = FtpEventRecord::Kind::Status;
  record.status = status;
  record.text = std::move(text);
  sink_(std::move(record));
}

void FtpSession::Trace(std::string line) {
  FtpEventRecord record;
  record.kind = FtpEventRecord::Kind::Trace;
  record.text = std::move(line);
  sink_(std::move(record));
}

// At most one progress event per 100 ms unless force is set. Callers force the first report and
// the final one, so 0 and the final count are never throttled away.
void FtpSession::Progress(uint64_t done, uint64_t total, bool force) {
  const uint64_t now = NowMs();
  if (!force && now - last_progress_ < 100) return;
  last_progress_ = now;
  FtpEventRecord record;
  record.kind = FtpEventRecord::Kind::Progress;
  record.done = done;
  record.total = total;
  sink_(std::move(record));
}

// Decodes with the current name encoding, then replaces control characters, then masks the
// password. Passwords under three characters are left unmasked. The next search starts at at + 4,
// just past the inserted "****", so the mask itself is not searched again.
std::string FtpSession::ForDisplay(std::string_view server_bytes) const {
  std::string text = Printable(DecodeFtpName(server_bytes, encoding_));
  // A server that repeats the password in a reply does not get it into the log either.
  const std::string& password = site_.password;
  if (password.size() >= 3) {
    for (size_t at = text.find(password); at != std::string::npos; at = text.find(password, at + 4))
      text.replace(at, password.size(), "****");
  }
  return text;
}

// The TLS stream is dropped before the socket it runs over. Close leaves site_, features_,
// encoding_ and the fallback flags alone; Connect resets those. Clearing type_known_ makes the
// next SetTransferType send TYPE again.
void FtpSession::Close() {
  control_tls_.reset();
  control_.reset();
  data_tls_ = false;
  input_.clear();
  connected_ = false;
  type_known_ = false;
}

// Any failure on the control connection ends the session. Disconnected is reported only when a
// login had succeeded, and Lost, like any value not named, maps to ConnectionLost.
FtpResult FtpSession::Broken(Failure failure) {
  const bool was_connected = connected_;
  Close();
  if (was_connected) Status(FtpStatus::Disconnected, std::string(ftp_text::kDisconnected));
  switch (failure) {
    case Failure::Timeout: return Fail(FtpError::Timeout, ftp_text::kTimeout);
    case Failure::Cancelled: return Fail(FtpError::Cancelled, ftp_text::kCancelled);
    case Failure::Protocol: return Fail(FtpError::Protocol, ftp_text::kProtocol);
    default: return Fail(FtpError::ConnectionLost, ftp_text::kConnectionLost);
  }
}

// The server's last reply line is the detail, and reply_code keeps the code. List relies on that
// code to tell an unknown MLSD from other refusals.
FtpResult FtpSession::RefusedBy(const FtpReply& reply, std::string_view text) const {
  FtpResult result = Fail(FtpError::Refused, text, ForDisplay(reply.lines.empty() ? "" : reply.lines.back()));
  result.reply_code = reply.code;
  return result;
}

// line is what goes on the wire, while trace is only logged, so a password can be hidden. Every
// send failure closes the session through Broken. A default FtpResult is success.
FtpResult FtpSession::Send(const std::string& line, const std::string& trace) {
  if (!control_) return Fail(FtpError::NotConnected, ftp_text::kNotConnected);
  Trace("> " + trace);
  const std::string wire = line + "\r\n";
  const WaitResult sent = control_tls_
                              ? control_tls_->Send(wire.data(), wire.size(), site_.reply_timeout_ms, *cancel_)
                              : SendAll(control_.get(), wire.data(), wire.size(), site_.reply_timeout_ms, *cancel_);
  switch (sent) {
    case WaitResult::Ready: return {};
    case WaitResult::Timeout: return Broken(Failure::Timeout);
    case WaitResult::Cancelled: return Broken(Failure::Cancelled);
    default: return Broken(Failure::Lost);
  }
}

// Hands out one line from input_, without its LF or a trailing CR. Bytes after that line stay in
// input_ for the next call. More is read in 4 KiB pieces until a LF arrives, the deadline passes
// or the buffer passes kMaxLine; a Ready read of zero bytes means the peer closed.
FtpSession::Failure FtpSession::ReadLine(std::string& line, uint64_t deadline) {
  for (;;) {
    const size_t end = input_.find('\n');
    if (end != std::string::npos) {
      line = input_.substr(0, end);
      input_.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return Failure::None;
    }
    if (input_.size() > kMaxLine) return Failure::Protocol;
    const uint64_t now = NowMs();
    if (now >= deadline) return Failure::Timeout;
    char chunk[4096];
    size_t received = 0;
    // Every deadline passed in is NowMs plus an int time-out, so the time left fits in an int.
    const int timeout_ms = static_cast<int>(deadline - now);
    const WaitResult got = control_tls_
                               ? control_tls_->Receive(chunk, sizeof chunk, timeout_ms, *cancel_, received)
                               : ReceiveSome(control_.get(), chunk, sizeof chunk, timeout_ms, *cancel_, received);
    switch (got) {
      case WaitResult::Ready:
        if (received == 0) return Failure::Lost;
        input_.append(chunk, received);
        break;
      case WaitResult::Timeout: return Failure::Timeout;
      case WaitResult::Cancelled: return Failure::Cancelled;
      default: return Failure::Lost;
    }
  }
}

// One deadline covers the whole reply, however many lines it has, so a server trickling lines
// cannot stretch it. Each line is traced, then fed to FtpReplyReader until the reply is complete
// or malformed.
FtpResult FtpSession::ReadReply(FtpReply& reply, int timeout_ms) {
  if (!control_) return Fail(FtpError::NotConnected, ftp_text::kNotConnected);
  const uint64_t deadline = NowMs() + static_cast<uint64_t>(timeout_ms);
  FtpReplyReader reader;
  int lines = 0;
  for (;;) {
    std::string line;
    const Failure failure = ReadLine(line, deadline);
    if (failure != Failure::None) return Broken(failure);
    Trace("< " + ForDisplay(line));
    // A reply that never ends is not one.
    if (++lines > kMaxReplyLines) return Broken(Failure::Protocol);
    switch (reader.Feed(line)) {
      case FtpReplyReader::Step::Complete:
        reply = reader.Take();
        // 421: the server is closing the connection (idle too long, shutting down).
        if (reply.code == 421) {
          FtpResult closing = Broken(Failure::Lost);
          closing.reply_code = 421;
          closing.message += "\r\n" + ForDisplay(reply.lines.back());
          return closing;
        }
        return {};
      case FtpReplyReader::Step::Malformed: return Broken(Failure::Protocol);
      default: break;
    }
  }
}

// Sends one command and reads replies until one is not preliminary; callers judge its code. The
// check runs on the argument before encoding. The trace shows the unencoded argument, and PASS is
// always logged as "PASS ****".
FtpResult FtpSession::Command(const std::string& verb, const std::string& argument, FtpReply& reply) {
  if (HasLineBreakOrNul(argument)) return Fail(FtpError::BadName, ftp_text::kBadName);
  const std::string wire = argument.empty() ? verb : verb + " " + EncodeFtpName(argument, encoding_);
  const std::string trace = verb == "PASS" ? "PASS ****" : Printable(argument.empty() ? verb : verb + " " + argument);
  if (FtpResult sent = Send(wire, trace); !sent) return sent;
  do {
    if (FtpResult read = ReadReply(reply, site_.reply_timeout_ms); !read) return read;
  } while (reply.Preliminary());
  return {};
}

// Resolves the host, tries each address, then checks for a 220 greeting. Next come the optional
// AUTH TLS, the login, the optional PROT P, FEAT and OPTS UTF8. A failing Command has already
// closed the session through Broken; other refusals close it with Quit or Close.
FtpResult FtpSession::Connect(const FtpServer& site) {
  // An existing connection is ended with QUIT before the new one starts.
  if (control_) Quit();
  site_ = site;
  encoding_ = site.encoding;
  features_.clear();
  // Every fallback starts enabled for each new server. OpenPassive, OpenActive and List turn them
  // off after refusals.
  epsv_ok_ = pasv_ok_ = eprt_ok_ = mlsd_ok_ = true;
  // ActiveOnly marks passive mode as already failed, so OpenData goes straight to active
  // connections.
  passive_failed_ = site.data_mode == FtpDataMode::ActiveOnly;
  const std::string where = site.host + ":" + std::to_string(site.port);
  if (HasLineBreakOrNul(site.user) || HasLineBreakOrNul(site.password))
    return Fail(FtpError::BadName, ftp_text::kBadName);
  if (!StartWinsock()) return Fail(FtpError::Connect, ftp_text::kConnectFailed, where);

  Status(FtpStatus::Resolving, Join(ftp_text::kResolving, site.host));
  const std::vector<NetAddress> addresses = ResolveHost(site.host, site.port);
  if (addresses.empty()) return Fail(FtpError::Resolve, ftp_text::kResolveFailed, site.host);
  // Addresses are tried in the order the resolver gave. A failed or timed-out attempt moves on to
  // the next, and a cancel stops at once. The check after the loop treats an empty control_ as no
  // address having connected.
  for (const NetAddress& address : addresses) {
    if (cancel_->load()) return Fail(FtpError::Cancelled, ftp_text::kCancelled);
    Status(FtpStatus::Connecting, Join(ftp_text::kConnecting, address.Text()));
    const WaitResult result = ConnectSocket(address, site.connect_timeout_ms, *cancel_, control_);
    if (result == WaitResult::Cancelled) return Fail(FtpError::Cancelled, ftp_text::kCancelled);
    if (result == WaitResult::Ready) break;
  }
  if (!control_) return Fail(FtpError::Connect, ftp_text::kConnectFailed, where);
  // peer_ is the only host passive data connections go to, and the only host an active one is
  // accepted from. local_ is the address the active listener binds to.
  peer_ = PeerAddress(control_.get());
  local_ = LocalAddress(control_.get());

  // The greeting counts into the connection's time-out: a server that accepts and says nothing is
  // as unreachable as one that does not answer at all.
  FtpReply reply;
  do {
    if (FtpResult read = ReadReply(reply, site.connect_timeout_ms); !read) return read;
  } while (reply.Preliminary());
  // Preliminary replies were read past above, so anything but 220 here is a refusal. Close, not
  // Quit, ends it, since no session exists yet.
  if (reply.code != 220) {
    FtpResult refused = RefusedBy(reply, ftp_text::kGreetingRefused);
    Close();
    return refused;
  }

  // AUTH TLS comes before USER so the name and password travel encrypted. After a 234 the
  // handshake runs on the same socket, and control_tls_ then carries all control traffic in Send
  // and ReadLine.
  if (site.explicit_tls) {
    if (FtpResult asked = Command("AUTH", "TLS", reply); !asked) return asked;
    if (reply.code != 234) {
      FtpResult refused = RefusedBy(reply, ftp_text::kTlsRefused);
      refused.error = FtpError::Tls;
      Quit();
      return refused;
    }
    if (FtpResult secured = Secure(control_.get(), control_tls_); !secured) {
      Close();
      return secured;
    }
    Trace(std::string(ftp_text::kNoteTlsControl));
  }

  Status(FtpStatus::LoggingIn, Join(ftp_text::kLoggingIn, site.user));
  if (FtpResult sent = Command("USER", site.user, reply); !sent) return sent;
  // 331 asks for a password. Success is 230, or 202 when no password is needed. Any other final
  // code after USER or PASS fails the login.
  if (reply.code == 331) {
    if (FtpResult sent = Command("PASS", site.password, reply); !sent) return sent;
  }
  if (reply.code != 230 && reply.code != 202) {
    FtpResult refused = RefusedBy(reply, ftp_text::kLoginFailed);
    refused.error = FtpError::Login;
    Quit();
    return refused;
  }
  // Set only after login. Public commands refuse to run without it, and Broken and Quit report
  // Disconnected only when it was set.
  connected_ = true;
  if (site.explicit_tls) {
    // Data connections are encrypted too (PROT P): the files are worth as much as the password.
    if (FtpResult asked = Command("PBSZ", "0", reply); !asked) return asked;
    if (FtpResult asked = Command("PROT", "P", reply); !asked) return asked;
    if (!reply.Done()) {
      FtpResult refused = RefusedBy(reply, ftp_text::kTlsRefused);
      refused.error = FtpError::Tls;
      Quit();
      return refused;
    }
    // Makes BeginTransfer run a TLS handshake on every data connection.
    data_tls_ = true;
  }

  // A failing FEAT command ends Connect. Whatever its code, the reply goes to ParseFeatReply.
  if (FtpResult asked = Command("FEAT", "", reply); !asked) return asked;
  features_ = ParseFeatReply(reply);
  if (HasFeature(features_, "UTF8")) {
    // Servers that announce UTF8 use it for names; some want to be told (RFC 2640), others refuse
    // the option and use UTF-8 anyway.
    if (FtpResult asked = Command("OPTS", "UTF8 ON", reply); !asked) return asked;
    if (encoding_ == FtpNameEncoding::Auto) encoding_ = FtpNameEncoding::Utf8;
  }
  Status(FtpStatus::Connected, Join(ftp_text::kConnected, where));
  return {};
}

// Waits briefly for the answer to QUIT and ignores the outcome, then restores the site's time-out
// and the caller's cancel flag. If Send fails, Broken has already closed and reported.
// was_connected is read after that, so Disconnected is reported once.
void FtpSession::Quit() {
  if (!control_) return;
  // A few seconds for the farewell, and none of them cancellable: the connection goes either way.
  cancel_ = &never_;
  const int saved = site_.reply_timeout_ms;
  site_.reply_timeout_ms = kAbortTimeoutMs;
  FtpReply reply;
  if (Send("QUIT", "QUIT")) ReadReply(reply, kAbortTimeoutMs);
  site_.reply_timeout_ms = saved;
  cancel_ = &user_cancel_;
  const bool was_connected = connected_;
  Close();
  if (was_connected) Status(FtpStatus::Disconnected, std::string(ftp_text::kDisconnected));
}

// Success is any reply that Done() accepts; anything else is returned as a refusal with the
// server's text.
FtpResult FtpSession::ChangeFolder(const std::string& path) {
  if (!connected_) return Fail(FtpError::NotConnected, ftp_text::kNotConnected);
  FtpReply reply;
  if (FtpResult sent = Command("CWD", path, reply); !sent) return sent;
  if (!reply.Done()) return RefusedBy(reply, ftp_text::kRefused);
  return {};
}

FtpResult FtpSession::CurrentFolder(std::string& path) {
  if (!connected_) return Fail(FtpError::NotConnected, ftp_text::kNotConnected);
  FtpReply reply;
  if (FtpResult sent = Command("PWD", "", reply); !sent) return sent;
  if (reply.code != 257) return RefusedBy(reply, ftp_text::kRefused);
  // The folder is taken from the raw reply text first and decoded after. A reply without a usable
  // name is a protocol error, but the session stays open.
  const auto folder = ParsePwdReply(reply.Text());
  if (!folder) return Fail(FtpError::Protocol, ftp_text::kProtocol, ForDisplay(reply.lines.back()));
  path = DecodeFtpName(*folder, encoding_);
  return {};
}

// TYPE is sent only when the type is unknown or changes. ReceiveToFile and Upload read type_ only
// when type_known_ is set. Until SetTransferType has run, downloads skip the SIZE check and
// uploads are sent unconverted.
FtpResult FtpSession::SetTransferType(FtpTransferType type) {
  if (!connected_) return Fail(FtpError::NotConnected, ftp_text::kNotConnected);
  if (type_known_ && type_ == type) return {};
  FtpReply reply;
  if (FtpResult sent = Command("TYPE", type == FtpTransferType::Ascii ? "A" : "I", reply); !sent) return sent;
  if (!reply.Done()) return RefusedBy(reply, ftp_text::kRefused);
  type_ = type;
  type_known_ = true;
  return {};
}

// Succeeds on expected_code or on any reply Done() accepts. Either one is enough.
FtpResult FtpSession::Simple(const char* verb, const std::string& name, int expected_code) {
  if (!connected_) return Fail(FtpError::NotConnected, ftp_text::kNotConnected);
  FtpReply reply;
  if (FtpResult sent = Command(verb, name, reply); !sent) return sent;
  if (reply.code != expected_code && !reply.Done()) return RefusedBy(reply, ftp_text::kRefused);
  return {};
}

// ---- data connections

FtpResult FtpSession::ConnectPassive(DataChannel& channel, uint16_t port, std::string_view how) {
  // Only the port comes from the server; the host is always the control connection's peer. A
  // failure that is not a cancel returns DataConnection with the address and leaves the session
  // connected, so OpenData can fall back.
  NetAddress to = peer_;
  to.SetPort(port);
  Trace(Join(ftp_text::kNotePassive, std::string(how) + to.Text()));
  const WaitResult connected = ConnectSocket(to, site_.connect_timeout_ms, *cancel_, channel.socket);
  if (connected == WaitResult::Cancelled) return Fail(FtpError::Cancelled, ftp_text::kCancelled);
  if (connected == WaitResult::Ready) return {};
  return Fail(FtpError::DataConnection, ftp_text::kNoDataConnection, to.Text());
}

// Tries EPSV, then PASV. A command the server refuses is turned off for the rest of the
// connection. refused is set only when neither command was accepted. A 229 or 227 reply whose
// address cannot be parsed ends the session.
FtpResult FtpSession::OpenPassive(DataChannel& channel, bool& refused) {
  refused = false;
  FtpReply reply;
  if (epsv_ok_) {
    if (FtpResult sent = Command("EPSV", "", reply); !sent) return sent;
    if (reply.code == 229) {
      const auto port = ParseEpsvReply(reply.Text());
      if (!port) return Broken(Failure::Protocol);
      return ConnectPassive(channel, *port, "(EPSV) ");
    }
    epsv_ok_ = false;
  }
  // PASV can describe only an IPv4 address, so an IPv6 control connection never uses it.
  if (pasv_ok_ && !peer_.Ipv6()) {
    if (FtpResult sent = Command("PASV", "", reply); !sent) return sent;
    if (reply.code == 227) {
      const auto given = ParsePasvReply(reply.Text());
      if (!given) return Broken(Failure::Protocol);
      // The address in the reply is not used: behind NAT it is often a private one, and a hostile
      // server could aim it at another host. The data go to the host of the control connection.
      if (given->host != peer_.HostText()) Trace(Join(ftp_text::kNotePasvAddress, given->host));
      return ConnectPassive(channel, given->port, "(PASV) ");
    }
    pasv_ok_ = false;
  }
  refused = true;
  return Fail(FtpError::DataConnection, ftp_text::kNoDataConnection);
}

// Listens on the control connection's local address and announces the bound port, first with EPRT,
// then with PORT. A refused EPRT is remembered for the connection; a refused PORT is not.
// channel.active tells BeginTransfer to accept instead of connecting.
FtpResult FtpSession::OpenActive(DataChannel& channel) {
  if (!ListenSocket(local_, channel.listener)) return Fail(FtpError::DataConnection, ftp_text::kNoDataConnection);
  const NetAddress here = LocalAddress(channel.listener.get());
  FtpReply reply;
  if (eprt_ok_) {
    if (FtpResult sent = Command("EPRT", EprtArgument(here.HostText(), here.Ipv6(), here.Port()), reply); !sent)
      return sent;
    if (reply.Done()) {
      Trace(Join(ftp_text::kNoteActive, "(EPRT) " + here.Text()));
      channel.active = true;
      return {};
    }
    eprt_ok_ = false;
  }
  if (const auto argument = PortArgument(here.HostText(), here.Port())) {
    if (FtpResult sent = Command("PORT", *argument, reply); !sent) return sent;
    if (reply.Done()) {
      Trace(Join(ftp_text::kNoteActive, "(PORT) " + here.Text()));
      channel.active = true;
      return {};
    }
    return RefusedBy(reply, ftp_text::kNoDataConnection);
  }
  return Fail(FtpError::DataConnection, ftp_text::kNoDataConnection);
}

// A success, a cancel, or a session already closed by Broken returns at once, and PassiveOnly
// never falls back. Say EPSV is refused, and PASV gets 227 but its port cannot be reached: the
// session is still connected. passive_failed_ is then set until the next Connect, and active mode
// is tried.
FtpResult FtpSession::OpenData(DataChannel& channel) {
  if (!passive_failed_) {
    bool refused = false;
    FtpResult passive = OpenPassive(channel, refused);
    if (passive || !connected_ || passive.error == FtpError::Cancelled) return passive;
    if (site_.data_mode == FtpDataMode::PassiveOnly) return passive;
    // Refused, or its port could not be reached: active connections from here on.
    passive_failed_ = true;
    Trace(std::string(ftp_text::kNotePassiveRefused));
  }
  return OpenActive(channel);
}

// The data connection is already open (passive) or listening (active) when the command goes out.
// Only one reply is read here. A final one means the server is done without data. A preliminary
// one starts the transfer, whose closing reply is left for EndTransfer or StopTransfer.
FtpResult FtpSession::BeginTransfer(DataChannel& channel, const std::string& verb, const std::string& argument) {
  if (HasLineBreakOrNul(argument)) return Fail(FtpError::BadName, ftp_text::kBadName);
  const std::string wire = argument.empty() ? verb : verb + " " + EncodeFtpName(argument, encoding_);
  if (FtpResult sent = Send(wire, Printable(argument.empty() ? verb : verb + " " + argument)); !sent) return sent;
  FtpReply reply;
  if (FtpResult read = ReadReply(reply, site_.reply_timeout_ms); !read) return read;
  if (reply.Done()) {
    channel.no_data = true;  // nothing to send (an empty listing, on some servers)
    return {};
  }
  if (!reply.Preliminary()) return RefusedBy(reply, ftp_text::kRefused);
  if (channel.active) {
    NetAddress from;
    // One deadline covers every accept, so turning away foreign connections never extends the
    // wait.
    const uint64_t deadline = NowMs() + static_cast<uint64_t>(site_.connect_timeout_ms);
    for (;;) {
      const WaitResult accepted = AcceptSocket(channel.listener.get(), deadline, *cancel_, channel.socket, from);
      if (accepted != WaitResult::Ready) return StopTransfer(channel, accepted);
      // Only the server may connect: anyone else who guessed the port is turned away.
      if (from.SameHost(peer_)) break;
      Trace(Join(ftp_text::kNoteForeignPeer, from.Text()));
      channel.socket.reset();
    }
    // Closed once the server's connection is in, so no later connection can arrive on it.
    channel.listener.reset();
  }
  if (data_tls_) {
    if (FtpResult secured = Secure(channel.socket.get(), channel.tls); !secured) {
      // Abort sends ABOR, so the server's pending reply to the transfer is consumed before the
      // next command.
      Abort(channel);
      return secured;
    }
  }
  return {};
}

// Closing the data connection first is what ends the transfer from this side. With no_data,
// BeginTransfer already read the final reply, so none is awaited. A 426 means the server's data
// connection was closed and the transfer broken off.
FtpResult FtpSession::EndTransfer(DataChannel& channel) {
  CloseData(channel);
  if (channel.no_data) return {};
  // Every byte has moved: a cancel now could only break the connection, so the closing reply is awaited.
  cancel_ = &never_;
  FtpReply reply;
  FtpResult read = ReadReply(reply, site_.reply_timeout_ms);
  cancel_ = &user_cancel_;
  if (!read) return read;
  if (!reply.Done()) return RefusedBy(reply, reply.code == 426 ? ftp_text::kDataLost : ftp_text::kRefused);
  return {};
}

// The data connection closes before ABOR, with a short time-out and no cancelling. Up to three
// replies are read, stopping at 225, 226 or any code of 500 or more. Replies below 500, such as
// 426, are read past. A failing ReadReply has already closed the session.
void FtpSession::Abort(DataChannel& channel) {
  Trace(std::string(ftp_text::kNoteAbort));
  CloseData(channel);
  if (!control_) return;
  cancel_ = &never_;
  const int saved = site_.reply_timeout_ms;
  site_.reply_timeout_ms = kAbortTimeoutMs;
  // The answer to the transfer (426, or 226 when it had just ended) and the one to ABOR (225, 226),
  // in whichever order; when nothing sane comes, the connection is closed rather than left unsure.
  if (Send("ABOR", "ABOR")) {
    FtpReply reply;
    for (int i = 0; i < 3 && control_; ++i) {
      if (!ReadReply(reply, kAbortTimeoutMs)) break;
      if (reply.code == 225 || reply.code == 226 || (reply.code >= 500 && reply.code != 426 && reply.code != 451))
        break;
    }
    // A second closing reply may follow shortly: read it now, or the next command would get it.
    std::string line;
    while (control_ && ReadLine(line, NowMs() + 300) == Failure::None) Trace("< " + ForDisplay(line));
  }
  site_.reply_timeout_ms = saved;
  cancel_ = &user_cancel_;
}

// Cancel and time-out abort the transfer. Any other result means the data connection broke, and
// the server's reply is read for the reason. If that reply still reports success, the error
// becomes DataConnection instead of Refused.
FtpResult FtpSession::StopTransfer(DataChannel& channel, WaitResult why) {
  switch (why) {
    case WaitResult::Cancelled: Abort(channel); return Fail(FtpError::Cancelled, ftp_text::kCancelled);
    case WaitResult::Timeout: Abort(channel); return Fail(FtpError::Timeout, ftp_text::kDataTimeout);
    default: {
      // The data connection broke: the server says why on the control connection, if it still can.
      CloseData(channel);
      FtpReply reply;
      if (FtpResult read = ReadReply(reply, site_.reply_timeout_ms); !read) return read;
      FtpResult lost = RefusedBy(reply, ftp_text::kDataLost);
      if (reply.Done()) lost.error = FtpError::DataConnection;
      return lost;
    }
  }
}

void FtpSession::CloseData(DataChannel& channel) {
  channel.tls.reset();
  channel.socket.reset();
  channel.listener.reset();
}

// The reply time-out applies to each receive call, not to the whole transfer, so a slow but steady
// transfer never times out.
WaitResult FtpSession::DataReceive(DataChannel& channel, char* buffer, size_t size, size_t& received) {
  if (channel.tls) return channel.tls->Receive(buffer, size, site_.reply_timeout_ms, *cancel_, received);
  return ReceiveSome(channel.socket.get(), buffer, size, site_.reply_timeout_ms, *cancel_, received);
}

FtpResult FtpSession::Secure(SOCKET socket, std::unique_ptr<TlsStream>& tls) {
  // The handshake checks the site's host and the pinned fingerprint in trusted_certificate_sha256.
  // On every failure tls is reset, so the caller never keeps a half-made stream.
  tls = std::make_unique<TlsStream>();
  std::string detail;
  switch (tls->Handshake(socket, site_.host, site_.trusted_certificate_sha256, site_.connect_timeout_ms, *cancel_,
                         detail)) {
    case TlsStream::Result::Ok: return {};
    case TlsStream::Result::Certificate: {
      tls.reset();
      FtpResult failed = Fail(FtpError::Certificate, ftp_text::kCertificate, detail);
      // The fingerprint follows the last kSha256Label in the detail and is returned in
      // certificate_sha256.
      const size_t at = detail.rfind(kSha256Label);
      if (at != std::string::npos) failed.certificate_sha256 = detail.substr(at + kSha256Label.size());
      return failed;
    }
    case TlsStream::Result::Tls: tls.reset(); return Fail(FtpError::Tls, ftp_text::kTlsFailed, detail);
    case TlsStream::Result::Timeout: tls.reset(); return Fail(FtpError::Timeout, ftp_text::kTimeout);
    case TlsStream::Result::Cancelled: tls.reset(); return Fail(FtpError::Cancelled, ftp_text::kCancelled);
    default: tls.reset(); return Fail(FtpError::ConnectionLost, ftp_text::kConnectionLost);
  }
}

// ---- transfers

FtpResult FtpSession::ReceiveListing(const char* verb, std::string& data) {
  // Reads until the server closes the data connection, which shows as a zero-byte read, or skips
  // reading when no_data is set. The data are appended to the caller's string, which is why List
  // clears it before a retry.
  DataChannel channel;
  if (FtpResult opened = OpenData(channel); !opened) return opened;
  if (FtpResult begun = BeginTransfer(channel, verb, ""); !begun) return begun;
  if (buffer_.size() < kBufferSize) buffer_.resize(kBufferSize);
  while (!channel.no_data) {
    size_t received = 0;
    const WaitResult got = DataReceive(channel, buffer_.data(), buffer_.size(), received);
    if (got != WaitResult::Ready) return StopTransfer(channel, got);
    if (received == 0) break;
    // Checked before appending, so data never grows past kMaxListing.
    if (data.size() + received > kMaxListing) {
      Abort(channel);
      return Fail(FtpError::Protocol, ftp_text::kListingTooLarge);
    }
    data.append(buffer_.data(), received);
  }
  return EndTransfer(channel);
}

FtpResult FtpSession::List(FtpListing& listing) {
  if (!connected_) return Fail(FtpError::NotConnected, ftp_text::kNotConnected);
  Status(FtpStatus::Transferring, std::string(ftp_text::kListing));
  // MLSD is used only when FEAT named MLST and MLSD has not been refused on this connection. A
  // refusal with code 500 to 502 turns it off and retries with LIST; any other failure is returned
  // as it is.
  bool mlsd = mlsd_ok_ && HasFeature(features_, "MLST");
  std::string data;
  FtpResult received = ReceiveListing(mlsd ? "MLSD" : "LIST", data);
  if (!received && mlsd && received.error == FtpError::Refused && received.reply_code >= 500 &&
      received.reply_code <= 502) {
    mlsd_ok_ = false;
    mlsd = false;
    data.clear();
    received = ReceiveListing("LIST", data);
  }
  if (!received) return received;
  const FtpNameEncoding before = encoding_;
  // ParseFtpListing can change encoding_; the comparison after it traces such a change.
  listing = ParseFtpListing(data, mlsd ? FtpListingFormat::Mlsd : FtpListingFormat::Unix, LocalNow(), encoding_);
  if (encoding_ != before)
    Trace(Join(ftp_text::kNoteNames, encoding_ == FtpNameEncoding::Utf8 ? "UTF-8" : "Shift-JIS"));
  // Entries whose time came as UTC are moved to local time; all others keep their time.
  for (FtpEntry& entry : listing.entries) {
    if (entry.time_kind != FtpTimeKind::Utc) continue;
    entry.time = UtcToLocal(entry.time);
    entry.time_kind = FtpTimeKind::Local;
  }
  // With 25 skipped lines, the first 20 are traced, then one note says 5 more were skipped.
  int traced = 0;
  for (const FtpSkippedLine& skipped : listing.skipped) {
    if (traced++ == kSkippedTraceLimit) {
      Trace(Join(ftp_text::kNoteMoreSkipped, std::to_string(listing.skipped.size() - kSkippedTraceLimit)));
      break;
    }
    Trace(Join(skipped.reason == FtpSkipReason::UnsafeName ? ftp_text::kNoteUnsafe : ftp_text::kNoteSkipped,
               skipped.text));
  }
  Status(FtpStatus::Done, std::string(ftp_text::kDone));
  return {};
}

FtpResult FtpSession::ReceiveToFile(const std::string& remote_name, HANDLE file) {
  // In binary mode the size the server gives tells a complete file from one cut short.
  uint64_t expected = 0;
  FtpReply reply;
  // SIZE is asked only in known binary mode and when FEAT named it. A 213 text of decimal digits
  // only sets expected. Anything else leaves 0, which turns off the truncation check. The overflow
  // test stops before value * 10 + digit could wrap.
  if (type_known_ && type_ == FtpTransferType::Binary && HasFeature(features_, "SIZE")) {
    if (FtpResult sent = Command("SIZE", remote_name, reply); !sent) return sent;
    if (reply.code == 213) {
      const std::string text = reply.Text();
      uint64_t value = 0;
      bool digits = !text.empty();
      for (char c : text) {
        if (c < '0' || c > '9' || value > UINT64_MAX / 10 - 9) {
          digits = false;
          break;
        }
        value = value * 10 + static_cast<uint64_t>(c - '0');
      }
      if (digits) expected = value;
    }
  }
  Status(FtpStatus::Transferring, Join(ftp_text::kReceiving, remote_name));
  DataChannel channel;
  if (FtpResult opened = OpenData(channel); !opened) return opened;
  if (FtpResult begun = BeginTransfer(channel, "RETR", remote_name); !begun) return begun;
  if (buffer_.size() < kBufferSize) buffer_.resize(kBufferSize);
  uint64_t total = 0;
  size_t filled = 0;
  Progress(0, expected, true);
  // With no_data the server has already finished, so the loop is skipped and the file stays empty.
  bool end = channel.no_data;
  while (!end) {
    size_t received = 0;
    // Each read asks only for the space left, so filled never exceeds the buffer.
    const WaitResult got = DataReceive(channel, buffer_.data() + filled, buffer_.size() - filled, received);
    if (got != WaitResult::Ready) return StopTransfer(channel, got);
    end = received == 0;
    filled += received;
    total += received;
    // Writes in large pieces: fewer calls, and the file system sees sequential runs.
    if (filled > 0 && (end || filled >= buffer_.size() / 2)) {
      DWORD written = 0;
      if (!WriteFile(file, buffer_.data(), static_cast<DWORD>(filled), &written, nullptr) || written != filled) {
        Abort(channel);
        return Fail(FtpError::LocalFile, ftp_text::kLocalWrite);
      }
      filled = 0;
    }
    Progress(total, expected, end);
  }
  if (FtpResult ended = EndTransfer(channel); !ended) return ended;
  // Checked only after EndTransfer, so an error reply from the server is reported first. Say 900
  // of 1000 bytes arrive: the detail reads "900 / 1000 bytes".
  if (expected != 0 && total != expected) {
    return Fail(FtpError::Truncated, ftp_text::kTruncated,
                std::to_string(total) + " / " + std::to_string(expected) + " bytes");
  }
  Status(FtpStatus::Done, std::string(ftp_text::kDone));
  return {};
}

FtpResult FtpSession::Download(const std::string& remote_name, const std::string& local_path) {
  if (!connected_) return Fail(FtpError::NotConnected, ftp_text::kNotConnected);
  if (HasLineBreakOrNul(remote_name)) return Fail(FtpError::BadName, ftp_text::kBadName);
  // CREATE_NEW: an existing file is never opened, let alone cut to nothing.
  const std::wstring path = WidePath(local_path);
  // The file exists only because this call made it, so deleting it on failure removes nothing
  // else. The handle is closed before DeleteFileW runs.
  UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
      return Fail(FtpError::LocalExists, ftp_text::kLocalExists, local_path);
    return Fail(FtpError::LocalFile, ftp_text::kLocalOpen, local_path);
  }
  FtpResult result = ReceiveToFile(remote_name, file.get());
  file.reset();
  if (!result) DeleteFileW(path.c_str());
  return result;
}

FtpResult FtpSession::Upload(const std::string& local_path, const std::string& remote_name) {
  if (!connected_) return Fail(FtpError::NotConnected, ftp_text::kNotConnected);
  if (HasLineBreakOrNul(remote_name)) return Fail(FtpError::BadName, ftp_text::kBadName);
  // The file size is read only to show progress.
  UniqueFile file(CreateFileW(WidePath(local_path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return Fail(FtpError::LocalFile, ftp_text::kLocalOpen, local_path);
  LARGE_INTEGER size{};
  GetFileSizeEx(file.get(), &size);
  const uint64_t total = static_cast<uint64_t>(size.QuadPart);

  Status(FtpStatus::Transferring, Join(ftp_text::kSending, remote_name));
  DataChannel channel;
  if (FtpResult opened = OpenData(channel); !opened) return opened;
  if (FtpResult begun = BeginTransfer(channel, "STOR", remote_name); !begun) return begun;
  // A final reply to STOR before any data counts as a protocol error.
  if (channel.no_data) return Fail(FtpError::Protocol, ftp_text::kProtocol);
  if (buffer_.size() < kBufferSize) buffer_.resize(kBufferSize);
  // ASCII conversion runs only when the type was set to Ascii through SetTransferType.
  const bool ascii = type_known_ && type_ == FtpTransferType::Ascii;
  std::string converted;
  bool after_cr = false;
  uint64_t sent = 0;
  Progress(0, total, true);
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file.get(), buffer_.data(), static_cast<DWORD>(buffer_.size()), &read, nullptr)) {
      Abort(channel);
      return Fail(FtpError::LocalFile, ftp_text::kLocalRead, local_path);
    }
    if (read == 0) break;
    const char* data = buffer_.data();
    size_t length = read;
    if (ascii) {
      // Text goes over the wire with CR LF line ends, whatever the file has.
      converted.clear();
      // after_cr carries over between reads, so a CR at the end of one read and a LF at the start
      // of the next stay one CR LF. For example, "a\nb\r\n" goes out as "a\r\nb\r\n".
      for (size_t i = 0; i < read; ++i) {
        const char c = buffer_[i];
        if (c == '\n' && !after_cr) converted += '\r';
        converted += c;
        after_cr = c == '\r';
      }
      data = converted.data();
      length = converted.size();
    }
    const WaitResult out = channel.tls ? channel.tls->Send(data, length, site_.reply_timeout_ms, *cancel_)
                                       : SendAll(channel.socket.get(), data, length, site_.reply_timeout_ms, *cancel_);
    if (out != WaitResult::Ready) return StopTransfer(channel, out);
    // Counts file bytes, not bytes on the wire, so progress matches the total file size.
    sent += read;
    Progress(sent, total, false);
  }
  Progress(sent, total, true);
  // The end of the file is the end of the data connection.
  if (channel.tls) channel.tls->Shutdown(site_.reply_timeout_ms, *cancel_);
  shutdown(channel.socket.get(), SD_SEND);
  if (FtpResult ended = EndTransfer(channel); !ended) return ended;
  Status(FtpStatus::Done, std::string(ftp_text::kDone));
  return {};
}

}  // namespace karvo::win
