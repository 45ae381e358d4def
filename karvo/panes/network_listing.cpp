// The network pseudo-folders (see network_listing.h).
#include "karvo/panes/network_listing.h"

#include <algorithm>
#include <memory>

namespace karvo {
namespace {

// Passed as the buffer size to each Next call during the walk. Walk keeps calling Next until
// kNetNoMoreItems, so one batch never limits how many names a level yields.
constexpr size_t kServerListBuffer = 16384;
constexpr size_t kShareListBuffer = 3200;

// A message box with no icon and only an OK button; the answer is ignored.
void ShowPlain(Prompter& prompter, const std::string& text) {
  prompter.Ask({text, {}, PromptIcon::None, PromptButtons::Ok});
}

// For example, \\NAME has two backslashes and \\NAME\share has three.
size_t BackslashCount(std::string_view text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\\')); }

// Collects names with Walk, then filters them with Servers, so Walk must run first. Every level
// that fails to open writes `status_`, and the last failure is the one that stays.
class ServerWalk {
 public:
  ServerWalk(NetworkService& network, Prompter& prompter, NetworkStatus& status)
      : network_(network), prompter_(prompter), status_(status) {}

  // Records the remote names of every container below `parent`, depth first.
  void Walk(const NetResource* parent) {
    std::unique_ptr<NetEnumeration> level;
    const uint32_t opened = network_.Open(parent, kNetUsageContainer, level);
    // An Open that reports success but yields no enumeration is recorded as kNetNoNetwork, so
    // Servers still applies its failure filter. Nothing was opened at this level, so there is
    // nothing to Close.
    if (opened != kNetOk || !level) {
      status_.open_error = opened != kNetOk ? opened : kNetNoNetwork;
      return;
    }
    while (true) {
      std::vector<NetResource> batch;
      const uint32_t result = level->Next(kServerListBuffer, batch);
      if (result == kNetNoMoreItems) break;
      // Any result other than kNetOk or kNetNoMoreItems is shown and ends only this level; Close
      // below still runs.
      if (result != kNetOk) {
        ShowPlain(prompter_, "WNetEnumResource: " + std::to_string(result));
        break;
      }
      for (const NetResource& resource : batch) {
        // Entries with an empty remote name and an empty provider are skipped. An empty name kept
        // because it has a provider fails the starts_with test in Servers.
        if (!resource.remote_name.empty() || !resource.provider.empty()) names_.push_back(resource.remote_name);
        // Recurses before the rest of the batch, so a container's children follow it in `names_`.
        // `resource` lives in `batch`, which outlives the call.
        if (resource.IsContainer()) Walk(&resource);
      }
    }
    const uint32_t closed = level->Close();
    if (closed != kNetOk) ShowPlain(prompter_, "WNetCloseEnum: " + std::to_string(closed));
  }

  std::vector<std::string> Servers() const {
    std::vector<std::string> servers;
    for (const std::string& name : names_) {
      if (!name.starts_with("\\\\")) continue;
      // Only the two-backslash names such as \\NAME are dropped. Deeper names such as \\NAME\share
      // (three) still pass.
      if (status_.open_error != kNetOk && BackslashCount(name) == 2) continue;
      servers.push_back(name);
    }
    return servers;
  }

 private:
  NetworkService& network_;
  Prompter& prompter_;
  NetworkStatus& status_;
  std::vector<std::string> names_;
};

std::string NetworkError(uint32_t code) { return "ネットワークエラー(" + std::to_string(code) + ")"; }

}  // namespace

std::vector<std::string> ListServers(NetworkService& network, Prompter& prompter, NetworkStatus& status) {
  // Clears any failure left by an earlier listing, so Servers filters only on this walk's
  // failures.
  status.open_error = kNetOk;
  ServerWalk walk(network, prompter, status);
  walk.Walk(nullptr);
  return walk.Servers();
}

std::vector<std::string> ListShares(NetworkService& network, Prompter& prompter, NetworkStatus& status,
                                    std::string_view server_path) {
  NetResource server;
  server.display_type = kNetDisplayServer;
  server.usage = kNetUsageContainer;
  // Strips all leading backslashes, then adds exactly two. Both "SRV" and \\\SRV become \\SRV; an
  // empty or all-backslash path gives just \\.
  const size_t name_start = server_path.find_first_not_of('\\');
  server.remote_name = "\\\\";
  if (name_start != std::string_view::npos) server.remote_name += server_path.substr(name_start);
  server.provider = kWindowsNetworkProvider;
  std::unique_ptr<NetEnumeration> shares_enum;
  const uint32_t opened = network.Open(&server, kNetUsageAll, shares_enum);
  // Written on success as well, so a successful open clears an earlier failure.
  status.open_error = opened;
  std::vector<std::string> shares;
  if (opened != kNetOk || !shares_enum) {
    ShowPlain(prompter, NetworkError(opened));
    return shares;
  }
  // Read to the end: a server with more shares than one buffer holds still lists them all.
  while (true) {
    std::vector<NetResource> batch;
    const uint32_t result = shares_enum->Next(kShareListBuffer, batch);
    if (result == kNetNoMoreItems) break;
    if (result != kNetOk) {
      ShowPlain(prompter, NetworkError(result));
      break;
    }
    for (const NetResource& resource : batch) {
      // Keeps the text after the last backslash, so \\SRV\docs gives "docs". A name with no
      // backslash is kept whole.
      const size_t slash = resource.remote_name.rfind('\\');
      shares.push_back(slash == std::string::npos ? resource.remote_name : resource.remote_name.substr(slash + 1));
    }
  }
  shares_enum->Close();
  return shares;
}

}  // namespace karvo
