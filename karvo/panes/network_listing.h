// The network pseudo-folders of a pane: the server list of "<NET>" and the share list of a server path.
// Failures are shown as plain message boxes with the system's error code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/network.h"
#include "platform/prompter.h"

namespace karvo {

// The last failure to open a network enumeration; one object shared by both panes. A ".." from a
// share root goes to "<NET>" instead of the server while it is set.
struct NetworkStatus {
  uint32_t open_error = kNetOk;
};

// Every server of the network ("\\NAME"), found by walking the whole network depth-first. Resets
// `status` first and records any failure to open a level; when a level failed, names with exactly two
// backslashes are left out.
std::vector<std::string> ListServers(NetworkService& network, Prompter& prompter, NetworkStatus& status);

// The share names of a server path ("\\NAME"): the last component of each disk resource's name.
std::vector<std::string> ListShares(NetworkService& network, Prompter& prompter, NetworkStatus& status,
                                    std::string_view server_path);

// The provider named when asking for a server's shares.
inline constexpr std::string_view kWindowsNetworkProvider = "Microsoft Windows NetWork";

}  // namespace karvo
