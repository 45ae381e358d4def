// Enumerating the network's servers and shares, as an interface over the system's network
// enumeration (Win32 in the programs; a fake network in the tests, since none exists there).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace karvo {

// Result codes, the system's own numbers.
constexpr uint32_t kNetOk = 0;
constexpr uint32_t kNetNoMoreItems = 259;
constexpr uint32_t kNetNoNetwork = 1222;

// Resource fields, the system's own numbers.
constexpr uint32_t kNetScopeGlobal = 2;
constexpr uint32_t kNetTypeDisk = 1;
constexpr uint32_t kNetUsageConnectable = 1;
constexpr uint32_t kNetUsageContainer = 2;
constexpr uint32_t kNetUsageAll = 0;
constexpr uint32_t kNetDisplayServer = 2;

struct NetResource {
  uint32_t scope = kNetScopeGlobal;
  uint32_t type = kNetTypeDisk;
  uint32_t display_type = 0;
  uint32_t usage = 0;
  std::string local_name;
  std::string remote_name;  // "\\SERVER" or "\\SERVER\share"; empty for domains and providers' roots
  std::string comment;
  std::string provider;

  bool IsContainer() const { return (usage & kNetUsageContainer) != 0; }
};

class NetEnumeration {
 public:
  virtual ~NetEnumeration() = default;
  // Appends to `batch` as many further resources as fit into `buffer_bytes`. kNetOk when it gave some,
  // kNetNoMoreItems at the end, another code on failure.
  virtual uint32_t Next(size_t buffer_bytes, std::vector<NetResource>& batch) = 0;
  // Ends the enumeration; kNetOk or the failure code.
  virtual uint32_t Close() = 0;
};

class NetworkService {
 public:
  virtual ~NetworkService() = default;
  // Opens an enumeration of the disk resources below `parent` (the whole network's top when null)
  // whose usage includes `usage` (kNetUsageAll for every usage). kNetOk and `out` set, or a failure code.
  virtual uint32_t Open(const NetResource* parent, uint32_t usage, std::unique_ptr<NetEnumeration>& out) = 0;
};

// The real network (Win32 in the programs).
NetworkService& SystemNetwork();

}  // namespace karvo
