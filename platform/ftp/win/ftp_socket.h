// Winsock for the FTP client: owned sockets, name resolution, and waits with a time-out that a
// cancel flag can cut short. Sockets are non-blocking; every wait goes through WaitSocket.
#pragma once

#include <windows.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/handles.h"

namespace karvo::win {

struct SocketTraits {
  using Handle = SOCKET;
  static Handle Invalid() { return INVALID_SOCKET; }
  static void Close(Handle s) { closesocket(s); }
};
using Socket = UniqueHandleOf<SocketTraits>;

struct NetAddress {
  sockaddr_storage storage{};
  int length = 0;

  bool Ipv6() const { return storage.ss_family == AF_INET6; }
  uint16_t Port() const;
  void SetPort(uint16_t port);
  std::string HostText() const;                  // "127.0.0.1", "::1"
  std::string Text() const;                      // "127.0.0.1:21", "[::1]:21"
  bool SameHost(const NetAddress& other) const;  // address only, port ignored
};

// Once per process; true when Winsock is ready.
bool StartWinsock();

// Every address of `host` (numeric or a name), IPv4 and IPv6. Empty when it cannot be resolved.
std::vector<NetAddress> ResolveHost(const std::string& host, uint16_t port);

enum class WaitResult { Ready, Timeout, Cancelled, Failed };

// Milliseconds on a clock that only moves forward.
uint64_t NowMs();

// Waits until the socket can be read (or accepted from) or written, up to `deadline` (NowMs), and
// returns early when `cancel` is set.
WaitResult WaitSocket(SOCKET s, bool write, uint64_t deadline, const std::atomic<bool>& cancel);

// A non-blocking socket of the address's family, connected within the time-out.
WaitResult ConnectSocket(const NetAddress& to, int timeout_ms, const std::atomic<bool>& cancel, Socket& out);

// Listens on `local` (its port replaced by one the system picks).
bool ListenSocket(NetAddress local, Socket& out);
WaitResult AcceptSocket(SOCKET listener, uint64_t deadline, const std::atomic<bool>& cancel, Socket& out,
                        NetAddress& from);

NetAddress PeerAddress(SOCKET s);
NetAddress LocalAddress(SOCKET s);

// Sends all of `data`. Ready when it went out.
WaitResult SendAll(SOCKET s, const char* data, size_t size, int timeout_ms, const std::atomic<bool>& cancel);

// Receives what is there (waiting for the first bytes up to the time-out): Ready with `received` > 0,
// Ready with 0 at the end of the stream, or a failure.
WaitResult ReceiveSome(SOCKET s, char* buffer, size_t size, int timeout_ms, const std::atomic<bool>& cancel,
                       size_t& received);

}  // namespace karvo::win
