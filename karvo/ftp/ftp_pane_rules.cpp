// The rules of an FTP pane (see ftp_pane_rules.h).
#include "karvo/ftp/ftp_pane_rules.h"

#include "karvo/common/mask_list.h"
#include "platform/text/ascii_case.h"

namespace karvo::ftp_pane {

// The result always ends in '/'. Example: "/pub" and "x" give "/pub/x/"; an empty path gives
// "/x/".
std::string ChildPath(std::string_view path, std::string_view name) {
  std::string child(path);
  if (child.empty() || child.back() != '/') child += '/';
  child += name;
  child += '/';
  return child;
}

// Returns the parent with its trailing slash and the name that was left. Example: "/pub/x/"
// becomes "/pub/x"; the last slash is at 4, giving {"/pub/", "x"}. "" or "/" give the root with no
// name, and "abc" gives {"/", "abc"}.
ParentMove ParentPath(std::string_view path) {
  if (path.size() <= 1) return {"/", {}};
  std::string_view inner = path;
  if (inner.back() == '/') inner.remove_suffix(1);
  const size_t slash = inner.rfind('/');
  if (slash == std::string_view::npos) return {"/", std::string(inner)};
  return {std::string(inner.substr(0, slash + 1)), std::string(inner.substr(slash + 1))};
}

// The extension is what follows the last dot, matched case-insensitively against the ';'-separated
// list. No dot, or a trailing dot, gives false. Example: "a.TXT" with "txt;htm" gives true.
bool IsAsciiName(std::string_view name, std::string_view ascii_list) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view ext = name.substr(dot + 1);
  if (ext.empty()) return false;
  for (const std::string& item : SplitList(ascii_list, ';'))
    if (EqualsIgnoringAsciiCase(item, ext)) return true;
  return false;
}

// The parent entry comes first, then the folders, then the files, each in listing order. Entries
// without a time get 0, and folders get size 0.
std::vector<FileInfo> PaneEntries(const FtpListing& listing, int32_t now) {
  std::vector<FileInfo> entries;
  entries.reserve(listing.entries.size() + 1);
  entries.push_back(FileInfo::Synthesized(kParentName, now));
  const auto add = [&](bool folders) {
    for (const FtpEntry& entry : listing.entries) {
      if (entry.folder != folders) continue;
      const int32_t time = entry.time_kind == FtpTimeKind::None ? 0 : PackDosTime(entry.time);
      entries.emplace_back(entry.name, entry.folder ? 0 : entry.size, entry.folder ? kAttrFolder : kAttrArchive, time);
    }
  };
  add(true);
  add(false);
  return entries;
}

// A colon marks the host as IPv6, which is then bracketed; port 21 is left out. Example: "u",
// "::1", 2121, "/p" give "FTP=u@[::1]:2121/p".
std::string Title(std::string_view user, std::string_view host, int port, std::string_view path) {
  std::string title = "FTP=";
  title += user;
  title += '@';
  const bool ipv6 = host.find(':') != std::string_view::npos;
  if (ipv6) title += '[';
  title += host;
  if (ipv6) title += ']';
  if (port != 21) {
    title += ':';
    title += std::to_string(port);
  }
  title += path;
  return title;
}

}  // namespace karvo::ftp_pane
