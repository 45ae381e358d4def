// A network in memory for the native tests of the network pseudo-folders: a provider at the top,
// workgroups, servers and their shares, failures injected per level.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/network.h"

namespace karvo::testing {

class FakeNetwork final : public NetworkService {
 public:
  FakeNetwork();
  // Adds a server ("\\NAME") to a workgroup (created when missing).
  FakeNetwork& AddServer(std::string_view workgroup, std::string_view server);
  // Adds a share ("\\SERVER\share") below its server.
  FakeNetwork& AddShare(std::string_view server, std::string_view share);

  // Failures: opening the level below `name` (a remote name, a workgroup, or "" for the top), reading
  // from it after `after` batches, or closing it.
  void FailOpen(std::string_view name, uint32_t code) { open_failures_[Key(name)] = code; }
  void FailNext(std::string_view name, uint32_t code, int after = 0) { next_failures_[Key(name)] = {code, after}; }
  void FailClose(std::string_view name, uint32_t code) { close_failures_[Key(name)] = code; }
  // How many resources one Next call gives at most.
  void SetBatchSize(size_t size) { batch_size_ = size; }

  uint32_t Open(const NetResource* parent, uint32_t usage, std::unique_ptr<NetEnumeration>& out) override;

  // What was asked of Open: the parent's name ("" for the top), its provider and the usage.
  struct OpenCall {
    std::string parent;
    std::string provider;
    uint32_t usage;
  };
  const std::vector<OpenCall>& opens() const { return opens_; }

 private:
  struct Node {
    NetResource resource;
    std::vector<std::string> children;  // keys
  };
  static std::string Key(std::string_view name);
  static std::string KeyOf(const NetResource& resource);
  Node& Add(const std::string& parent_key, NetResource resource);

  std::map<std::string, Node> nodes_;
  std::map<std::string, uint32_t> open_failures_;
  std::map<std::string, std::pair<uint32_t, int>> next_failures_;
  std::map<std::string, uint32_t> close_failures_;
  std::vector<OpenCall> opens_;
  size_t batch_size_ = 1000;
};

}  // namespace karvo::testing
