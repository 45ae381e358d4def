// In-memory network (see fake_network.h).
#include "tests/support/fake_network.h"

#include <algorithm>

#include "platform/text/ascii_case.h"

namespace karvo::testing {
namespace {

// Key of the level opened with no parent.
constexpr std::string_view kTop = "";
constexpr std::string_view kProviderName = "Microsoft Windows Network";

// Hands out the items taken at Open in batches of at most batch_. The injected failure is returned
// once `second` batches have been given, and close always returns the fixed result.
class ListNetEnumeration final : public NetEnumeration {
 public:
  ListNetEnumeration(std::vector<NetResource> items, size_t batch, std::pair<uint32_t, int> next_failure,
                     uint32_t close_result)
      : items_(std::move(items)), batch_(batch), next_failure_(next_failure), close_result_(close_result) {}

  // The size asked for is ignored and out is appended to, not cleared. The failure check comes
  // before the end check and batches_ stops growing, so it fires on every later call, even with no
  // items. Example: five items in batches of two give 2, 2, 1, then kNetNoMoreItems; with a
  // failure after 1 the second call already fails.
  uint32_t Next(size_t, std::vector<NetResource>& out) override {
    if (next_failure_.first != kNetOk && batches_ == next_failure_.second) return next_failure_.first;
    if (next_ >= items_.size()) return kNetNoMoreItems;
    const size_t end = std::min(items_.size(), next_ + batch_);
    out.insert(out.end(), items_.begin() + static_cast<ptrdiff_t>(next_), items_.begin() + static_cast<ptrdiff_t>(end));
    next_ = end;
    ++batches_;
    return kNetOk;
  }
  uint32_t Close() override { return close_result_; }

 private:
  std::vector<NetResource> items_;
  size_t batch_;
  std::pair<uint32_t, int> next_failure_;
  uint32_t close_result_;
  size_t next_ = 0;
  int batches_ = 0;
};

}  // namespace

// The top node is made first, then the provider below it, keyed as "PROVIDER:" plus its name by
// KeyOf.
FakeNetwork::FakeNetwork() {
  nodes_[std::string(kTop)];
  NetResource provider;
  provider.usage = kNetUsageContainer;
  provider.provider = kProviderName;
  Add(std::string(kTop), provider);
}

std::string FakeNetwork::Key(std::string_view name) { return AsciiUppered(name); }

// A resource without a remote name, such as the provider, is keyed by its provider name instead,
// so it never meets a remote name in nodes_.
std::string FakeNetwork::KeyOf(const NetResource& resource) {
  return Key(resource.remote_name.empty() ? "provider:" + resource.provider : resource.remote_name);
}

// The first add of a key wins: a duplicate keeps its resource and its first parent, and gets no
// second child entry, so a workgroup given to several AddServer calls is listed once. A missing
// parent is created by operator[] without a resource.
FakeNetwork::Node& FakeNetwork::Add(const std::string& parent_key, NetResource resource) {
  const std::string key = KeyOf(resource);
  auto [it, added] = nodes_.try_emplace(key);
  if (added) {
    it->second.resource = std::move(resource);
    nodes_[parent_key].children.push_back(key);
  }
  return it->second;
}

// The workgroup goes below the provider and the server below the workgroup.
FakeNetwork& FakeNetwork::AddServer(std::string_view workgroup, std::string_view server) {
  NetResource group;
  group.usage = kNetUsageContainer;
  group.remote_name = workgroup;
  group.provider = kProviderName;
  Add(Key("provider:" + std::string(kProviderName)), group);
  NetResource host;
  host.usage = kNetUsageContainer;
  host.display_type = kNetDisplayServer;
  host.remote_name = server;
  host.provider = kProviderName;
  Add(Key(workgroup), host);
  return *this;
}

// The share's remote name is the server name, a backslash and the share; a server never passed to
// AddServer is created here as an empty node below no one.
FakeNetwork& FakeNetwork::AddShare(std::string_view server, std::string_view share) {
  NetResource disk;
  disk.usage = kNetUsageConnectable;
  disk.remote_name = std::string(server) + "\\" + std::string(share);
  disk.provider = kProviderName;
  Add(Key(server), disk);
  return *this;
}

// Every call is recorded before any failure is looked at. A null parent opens the top; an injected
// open failure wins over an unknown level, which gives kNetNoNetwork. Children are copied now and
// kept only if their usage shares a bit with the asked usage, or always for kNetUsageAll.
uint32_t FakeNetwork::Open(const NetResource* parent, uint32_t usage, std::unique_ptr<NetEnumeration>& out) {
  const std::string key = parent ? KeyOf(*parent) : std::string(kTop);
  opens_.push_back({parent ? parent->remote_name : std::string(), parent ? parent->provider : std::string(), usage});
  if (auto failure = open_failures_.find(key); failure != open_failures_.end()) return failure->second;
  auto node = nodes_.find(key);
  if (node == nodes_.end()) return kNetNoNetwork;
  std::vector<NetResource> items;
  for (const std::string& child : node->second.children) {
    const NetResource& resource = nodes_[child].resource;
    if (usage == kNetUsageAll || (resource.usage & usage)) items.push_back(resource);
  }
  const auto next_failure = next_failures_.contains(key) ? next_failures_[key] : std::pair<uint32_t, int>{kNetOk, 0};
  const uint32_t close_result = close_failures_.contains(key) ? close_failures_[key] : kNetOk;
  out = std::make_unique<ListNetEnumeration>(std::move(items), batch_size_, next_failure, close_result);
  return kNetOk;
}

}  // namespace karvo::testing
