// Winsock for the FTP client (see ftp_socket.h).
#include "platform/ftp/win/ftp_socket.h"

#include <climits>
#include <cstring>
#include <mutex>

#include "platform/win/wide.h"

namespace karvo::win {
namespace {

bool SetNonBlocking(SOCKET s) {
  u_long on = 1;
  return ioctlsocket(s, FIONBIO, &on) == 0;
}

// Large socket buffers keep bulk transfers from stalling on the loopback and on fast links.
void SetBuffers(SOCKET s) {
  // 4 << 20 is 4 MiB for both the receive and the send buffer. The results of setsockopt are
  // ignored, so a system that refuses the size keeps its default.
  int size = 4 << 20;
  setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof size);
  setsockopt(s, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&size), sizeof size);
}

}  // namespace

// Only IPv4 and IPv6 carry a port. Any other family, including a zeroed address, gives 0.
uint16_t NetAddress::Port() const {
  if (storage.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(storage).sin_port);
  if (storage.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(storage).sin6_port);
  return 0;
}

// For a family other than IPv4 or IPv6 the address is left unchanged.
void NetAddress::SetPort(uint16_t port) {
  if (storage.ss_family == AF_INET) reinterpret_cast<sockaddr_in&>(storage).sin_port = htons(port);
  if (storage.ss_family == AF_INET6) reinterpret_cast<sockaddr_in6&>(storage).sin6_port = htons(port);
}

std::string NetAddress::HostText() const {
  // The buffer starts zeroed, so an address of any other family yields an empty string.
  char text[INET6_ADDRSTRLEN] = {};
  if (storage.ss_family == AF_INET) {
    in_addr address = reinterpret_cast<const sockaddr_in&>(storage).sin_addr;
    inet_ntop(AF_INET, &address, text, sizeof text);
  } else if (storage.ss_family == AF_INET6) {
    in6_addr address = reinterpret_cast<const sockaddr_in6&>(storage).sin6_addr;
    inet_ntop(AF_INET6, &address, text, sizeof text);
  }
  return text;
}

std::string NetAddress::Text() const {
  const std::string host = HostText();
  return (Ipv6() ? "[" + host + "]" : host) + ":" + std::to_string(Port());
}

// The families must match, so an IPv4 address and the same machine reached over IPv6 count as
// different hosts. Other families never match.
bool NetAddress::SameHost(const NetAddress& other) const {
  if (storage.ss_family != other.storage.ss_family) return false;
  if (storage.ss_family == AF_INET) {
    return std::memcmp(&reinterpret_cast<const sockaddr_in&>(storage).sin_addr,
                       &reinterpret_cast<const sockaddr_in&>(other.storage).sin_addr, sizeof(in_addr)) == 0;
  }
  if (storage.ss_family == AF_INET6) {
    return std::memcmp(&reinterpret_cast<const sockaddr_in6&>(storage).sin6_addr,
                       &reinterpret_cast<const sockaddr_in6&>(other.storage).sin6_addr, sizeof(in6_addr)) == 0;
  }
  return false;
}

// The start-up runs once for the whole process and its result is kept, so a failed WSAStartup is
// not tried again.
bool StartWinsock() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] {
    WSADATA data;
    ready = WSAStartup(MAKEWORD(2, 2), &data) == 0;
  });
  return ready;
}

std::vector<NetAddress> ResolveHost(const std::string& host, uint16_t port) {
  std::vector<NetAddress> out;
  ADDRINFOW hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  ADDRINFOW* found = nullptr;
  // The port is passed as decimal text because GetAddrInfoW takes a service string. Any resolution
  // error yields an empty list.
  if (GetAddrInfoW(Wide(host).c_str(), std::to_wstring(port).c_str(), &hints, &found) != 0) return out;
  for (ADDRINFOW* a = found; a; a = a->ai_next) {
    // Entries of other families, or entries longer than sockaddr_storage, are dropped so that the
    // memcpy below stays within the storage.
    if ((a->ai_family != AF_INET && a->ai_family != AF_INET6) || a->ai_addrlen > sizeof(sockaddr_storage)) continue;
    NetAddress address;
    std::memcpy(&address.storage, a->ai_addr, a->ai_addrlen);
    address.length = static_cast<int>(a->ai_addrlen);
    out.push_back(address);
  }
  FreeAddrInfoW(found);
  return out;
}

// GetTickCount64 counts milliseconds since the system started and does not wrap, so deadlines
// computed as NowMs() plus a time-out stay ordered.
uint64_t NowMs() { return GetTickCount64(); }

WaitResult WaitSocket(SOCKET s, bool write, uint64_t deadline, const std::atomic<bool>& cancel) {
  for (;;) {
    if (cancel.load(std::memory_order_relaxed)) return WaitResult::Cancelled;
    const uint64_t now = NowMs();
    if (now >= deadline) return WaitResult::Timeout;
    // Short slices, so that a cancel takes effect at once.
    const uint64_t slice = deadline - now < 100 ? deadline - now : 100;
    fd_set ready, failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    FD_SET(s, &ready);
    // On Winsock a non-blocking connect that fails is reported through the except set. The socket
    // is watched there too, and such a result becomes Failed.
    FD_SET(s, &failed);
    // Each select waits at most 100 ms. For example, with 30 ms left the slice is 30 ms, passed
    // here as 30000 microseconds.
    timeval wait{0, static_cast<long>(slice * 1000)};
    // Winsock ignores the first argument of select. A return of 0 means the slice ran out, and the
    // loop then checks the cancel flag and the deadline again.
    const int n = select(0, write ? nullptr : &ready, write ? &ready : nullptr, &failed, &wait);
    if (n == SOCKET_ERROR) return WaitResult::Failed;
    if (n > 0) return FD_ISSET(s, &failed) ? WaitResult::Failed : WaitResult::Ready;
  }
}

WaitResult ConnectSocket(const NetAddress& to, int timeout_ms, const std::atomic<bool>& cancel, Socket& out) {
  Socket s(socket(to.storage.ss_family, SOCK_STREAM, IPPROTO_TCP));
  if (!s || !SetNonBlocking(s.get())) return WaitResult::Failed;
  SetBuffers(s.get());
  // A non-blocking connect normally fails with WSAEWOULDBLOCK while the handshake runs.
  // Writability then marks its end, and SO_ERROR tells whether it succeeded.
  if (connect(s.get(), reinterpret_cast<const sockaddr*>(&to.storage), to.length) == SOCKET_ERROR) {
    if (WSAGetLastError() != WSAEWOULDBLOCK) return WaitResult::Failed;
    const WaitResult waited = WaitSocket(s.get(), true, NowMs() + static_cast<uint64_t>(timeout_ms), cancel);
    if (waited != WaitResult::Ready) return waited;
    int error = 0;
    int length = sizeof error;
    if (getsockopt(s.get(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0 || error != 0)
      return WaitResult::Failed;
  }
  const BOOL no_delay = TRUE;
  // Disabling Nagle's algorithm sends short control commands at once. A failure here is ignored.
  setsockopt(s.get(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&no_delay), sizeof no_delay);
  // The socket is handed to the caller only on success. On every early return it stays with the
  // local owner.
  out = std::move(s);
  return WaitResult::Ready;
}

bool ListenSocket(NetAddress local, Socket& out) {
  Socket s(socket(local.storage.ss_family, SOCK_STREAM, IPPROTO_TCP));
  if (!s || !SetNonBlocking(s.get())) return false;
  SetBuffers(s.get());
  // Port 0 asks the system for a free port. `local` is a copy, so the caller's address keeps its
  // port, and the chosen one is read back with LocalAddress.
  local.SetPort(0);
  if (bind(s.get(), reinterpret_cast<const sockaddr*>(&local.storage), local.length) == SOCKET_ERROR) return false;
  // A backlog of one is enough for the single incoming connection expected.
  if (listen(s.get(), 1) == SOCKET_ERROR) return false;
  out = std::move(s);
  return true;
}

WaitResult AcceptSocket(SOCKET listener, uint64_t deadline, const std::atomic<bool>& cancel, Socket& out,
                        NetAddress& from) {
  const WaitResult waited = WaitSocket(listener, false, deadline, cancel);
  if (waited != WaitResult::Ready) return waited;
  from = {};
  // accept needs the full size of the storage as input and writes back the actual length.
  from.length = sizeof from.storage;
  Socket s(accept(listener, reinterpret_cast<sockaddr*>(&from.storage), &from.length));
  if (!s || !SetNonBlocking(s.get())) return WaitResult::Failed;
  out = std::move(s);
  return WaitResult::Ready;
}

NetAddress PeerAddress(SOCKET s) {
  NetAddress address;
  address.length = sizeof address.storage;
  // On failure the address is reset to all zeros with length 0, so Port() gives 0 and HostText()
  // gives an empty string.
  if (getpeername(s, reinterpret_cast<sockaddr*>(&address.storage), &address.length) != 0) address = {};
  return address;
}

NetAddress LocalAddress(SOCKET s) {
  NetAddress address;
  address.length = sizeof address.storage;
  if (getsockname(s, reinterpret_cast<sockaddr*>(&address.storage), &address.length) != 0) address = {};
  return address;
}

WaitResult SendAll(SOCKET s, const char* data, size_t size, int timeout_ms, const std::atomic<bool>& cancel) {
  while (size > 0) {
    if (cancel.load(std::memory_order_relaxed)) return WaitResult::Cancelled;
    // send takes an int length, so data goes out in pieces of at most 1 << 30 bytes. A 3 GiB
    // buffer takes at least three calls, and each may send less and is continued from where it
    // stopped.
    const int chunk = size > (1u << 30) ? (1 << 30) : static_cast<int>(size);
    const int sent = send(s, data, chunk, 0);
    if (sent == SOCKET_ERROR) {
      if (WSAGetLastError() != WSAEWOULDBLOCK) return WaitResult::Failed;
      // The time-out starts again on each stall, so it limits how long the peer may accept
      // nothing, not how long the whole send takes.
      const WaitResult waited = WaitSocket(s, true, NowMs() + static_cast<uint64_t>(timeout_ms), cancel);
      if (waited != WaitResult::Ready) return waited;
      continue;
    }
    data += sent;
    size -= static_cast<size_t>(sent);
  }
  return WaitResult::Ready;
}

WaitResult ReceiveSome(SOCKET s, char* buffer, size_t size, int timeout_ms, const std::atomic<bool>& cancel,
                       size_t& received) {
  received = 0;
  const int chunk = size > INT_MAX ? INT_MAX : static_cast<int>(size);
  for (;;) {
    if (cancel.load(std::memory_order_relaxed)) return WaitResult::Cancelled;
    // A return of 0 is the peer's orderly close and is passed on as Ready with received 0, the end
    // of the stream.
    const int got = recv(s, buffer, chunk, 0);
    if (got >= 0) {
      received = static_cast<size_t>(got);
      return WaitResult::Ready;
    }
    if (WSAGetLastError() != WSAEWOULDBLOCK) return WaitResult::Failed;
    const WaitResult waited = WaitSocket(s, false, NowMs() + static_cast<uint64_t>(timeout_ms), cancel);
    if (waited != WaitResult::Ready) return waited;
  }
}

}  // namespace karvo::win
