// The rules of an FTP pane that need no server: the server folder moves of Enter and "..", the transfer
// type of a file by the "Ascii" list, the pane's entries made from a listing, and the pane's title.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/panes/file_info.h"
#include "platform/ftp/ftp_listing.h"

namespace karvo::ftp_pane {

// The folder `name` below `path` ("/pub/" and "docs" give "/pub/docs/"). `path` begins and ends with "/".
std::string ChildPath(std::string_view path, std::string_view name);

struct ParentMove {
  std::string path;         // the folder above ("/pub/docs/" gives "/pub/"); "/" stays "/"
  std::string return_name;  // the folder just left, for the cursor ("docs"); empty at "/"
};
ParentMove ParentPath(std::string_view path);

// ASCII when the name's extension (after its last ".") equals an item of the ";"-separated list,
// ignoring case; binary otherwise, also for a name without an extension.
bool IsAsciiName(std::string_view name, std::string_view ascii_list);

// The pane's entries of a listing: ".." (dated `now`) first, then the folders, then the files, each
// group in the server's order. A link counts as a file (its target may be either; entering it tries).
// Times the server gave without a time zone are shown as they stand.
std::vector<FileInfo> PaneEntries(const FtpListing& listing, int32_t now);

// The pane's title: "FTP=" + user + "@" + host (":" + port unless 21) + the server folder.
std::string Title(std::string_view user, std::string_view host, int port, std::string_view path);

}  // namespace karvo::ftp_pane
