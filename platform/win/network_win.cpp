// The network's servers and shares through WNetOpenEnumW and WNetEnumResourceW.
#include <windows.h>
#include <winnetwk.h>

#include <vector>

#include "platform/network.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

// Copies each field and converts the wide strings to UTF-8; a null pointer in the system record
// leaves the matching string empty.
NetResource FromSystem(const NETRESOURCEW& r) {
  NetResource out;
  out.scope = r.dwScope;
  out.type = r.dwType;
  out.display_type = r.dwDisplayType;
  out.usage = r.dwUsage;
  if (r.lpLocalName) out.local_name = win::Utf8(r.lpLocalName);
  if (r.lpRemoteName) out.remote_name = win::Utf8(r.lpRemoteName);
  if (r.lpComment) out.comment = win::Utf8(r.lpComment);
  if (r.lpProvider) out.provider = win::Utf8(r.lpProvider);
  return out;
}

// A NETRESOURCEW for a call, with the wide strings it points at.
class SystemResource {
 public:
  // Keeps wide copies of the four strings as members, so the pointers set below stay valid only
  // while this object lives. An empty string becomes a null pointer, which matches FromSystem
  // turning nulls into empty strings.
  explicit SystemResource(const NetResource& r)
      : local_(win::Wide(r.local_name)),
        remote_(win::Wide(r.remote_name)),
        comment_(win::Wide(r.comment)),
        provider_(win::Wide(r.provider)) {
    resource_.dwScope = r.scope;
    resource_.dwType = r.type;
    resource_.dwDisplayType = r.display_type;
    resource_.dwUsage = r.usage;
    resource_.lpLocalName = local_.empty() ? nullptr : local_.data();
    resource_.lpRemoteName = remote_.empty() ? nullptr : remote_.data();
    resource_.lpComment = comment_.empty() ? nullptr : comment_.data();
    resource_.lpProvider = provider_.empty() ? nullptr : provider_.data();
  }
  NETRESOURCEW* get() { return &resource_; }

 private:
  std::wstring local_, remote_, comment_, provider_;
  NETRESOURCEW resource_{};
};

class WNetEnumeration final : public NetEnumeration {
 public:
  explicit WNetEnumeration(HANDLE handle) : handle_(handle) {}
  ~WNetEnumeration() override {
    if (handle_) WNetCloseEnum(handle_);
  }

  uint32_t Next(size_t buffer_bytes, std::vector<NetResource>& batch) override {
    // The vector gets buffer_bytes / sizeof(NETRESOURCEW) + 1 entries, so it spans at least the
    // buffer_bytes passed as its size; the strings the entries point at are stored in the same
    // buffer. A count of 0xFFFFFFFF asks for as many entries as fit.
    std::vector<NETRESOURCEW> buffer(buffer_bytes / sizeof(NETRESOURCEW) + 1);
    DWORD count = 0xFFFFFFFF;
    DWORD size = static_cast<DWORD>(buffer_bytes);
    const DWORD result = WNetEnumResourceW(handle_, &count, buffer.data(), &size);
    // Any result other than NO_ERROR, including the end of the list, is returned unchanged and
    // leaves batch untouched.
    if (result != NO_ERROR) return result;
    // The records are converted while buffer is still alive, since their string pointers point
    // into it.
    for (DWORD i = 0; i < count; ++i) batch.push_back(FromSystem(buffer[i]));
    return kNetOk;
  }

  uint32_t Close() override {
    const DWORD result = WNetCloseEnum(handle_);
    // Clearing the handle keeps the destructor from closing it a second time.
    handle_ = nullptr;
    return result;
  }

 private:
  HANDLE handle_;
};

class Win32Network final : public NetworkService {
 public:
  uint32_t Open(const NetResource* parent, uint32_t usage, std::unique_ptr<NetEnumeration>& out) override {
    HANDLE handle = nullptr;
    DWORD result;
    if (parent) {
      SystemResource resource(*parent);
      // resource lives only inside this block, which covers the one call that reads it. Only disk
      // resources are enumerated, with or without a parent.
      result = WNetOpenEnumW(RESOURCE_GLOBALNET, RESOURCETYPE_DISK, usage, resource.get(), &handle);
    } else {
      result = WNetOpenEnumW(RESOURCE_GLOBALNET, RESOURCETYPE_DISK, usage, nullptr, &handle);
    }
    // On failure out is left as it was and the system error is returned.
    if (result != NO_ERROR) return result;
    out = std::make_unique<WNetEnumeration>(handle);
    return kNetOk;
  }
};

}  // namespace

NetworkService& SystemNetwork() {
  // Built on the first call and shared by every later caller.
  static Win32Network network;
  return network;
}

}  // namespace karvo
