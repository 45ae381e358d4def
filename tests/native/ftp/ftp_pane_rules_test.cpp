// The rules of an FTP pane: folder moves, the transfer type by extension, the entries of a listing.
#include "karvo/ftp/ftp_pane_rules.h"

#include <gtest/gtest.h>

namespace karvo::ftp_pane {
namespace {

// ChildPath appends the name and a slash. ParentPath drops the last component, keeps the trailing
// slash, and names the folder left so it can be found again. The root stays the root, with an
// empty name.
TEST(FtpPaneRules, FolderMovesKeepTheSlashesAndNameTheFolderLeft) {
  EXPECT_EQ(ChildPath("/", "docs"), "/docs/");
  EXPECT_EQ(ChildPath("/pub/", "my folder"), "/pub/my folder/");
  struct Case {
    std::string_view path, parent, left;
  } cases[] = {
      {"/", "/", ""},
      {"/docs/", "/", "docs"},
      {"/pub/docs/", "/pub/", "docs"},
      {"/a/b c/d/", "/a/b c/", "d"},
  };
  for (const Case& c : cases) {
    const ParentMove move = ParentPath(c.path);
    EXPECT_EQ(move.path, c.parent) << c.path;
    EXPECT_EQ(move.return_name, c.left) << c.path;
  }
}

// The expected results compare only the text after the last dot, ignoring case. So "txt", "file."
// and "x.pl.gz" fail, and ".htm" matches. An empty list matches nothing.
TEST(FtpPaneRules, AsciiByExtensionIgnoringCase) {
  const std::string_view list = "txt;html;htm;cgi;pl";
  struct Case {
    std::string_view name;
    bool ascii;
  } cases[] = {
      {"a.HTML", true}, {"b.htm", true},  {"c.xml", false},   {"read.me.txt", true},
      {"txt", false},   {"file.", false}, {"x.pl.gz", false}, {".htm", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsAsciiName(c.name, list), c.ascii) << c.name;
  EXPECT_FALSE(IsAsciiName("a.txt", ""));
}

// The expected order puts ".." first, then folders, then files, each in the server's order rather
// than sorted: docs before a, and z.txt before my file.txt.
TEST(FtpPaneRules, EntriesPutTheParentAndFoldersFirstInTheServersOrder) {
  FtpListing listing;
  const auto entry = [](std::string name, bool folder, uint64_t size) {
    FtpEntry e;
    e.name = std::move(name);
    e.folder = folder;
    e.size = size;
    e.time = {2003, 1, 5, 12, 34, 0};
    e.time_kind = FtpTimeKind::ServerLocal;
    return e;
  };
  listing.entries = {entry("z.txt", false, 5000000000ull), entry("docs", true, 0), entry("my file.txt", false, 12),
                     entry("a", true, 0)};
  // This makes "a", the third entry after sorting, expect time 0.
  listing.entries.back().time_kind = FtpTimeKind::None;
  const int32_t now = PackDosTime({2024, 6, 1, 10, 0, 0});
  const std::vector<FileInfo> entries = PaneEntries(listing, now);
  std::vector<std::string> names;
  for (const FileInfo& info : entries) names.emplace_back(info.Name());
  EXPECT_EQ(names, (std::vector<std::string>{"..", "docs", "a", "z.txt", "my file.txt"}));
  EXPECT_TRUE(entries[0].IsParent());
  EXPECT_EQ(entries[0].Time, now);
  EXPECT_EQ(entries[1].Ext(), kDirExt);
  EXPECT_EQ(entries[1].Time, PackDosTime({2003, 1, 5, 12, 34, 0})) << "the server's time as it stands";
  EXPECT_EQ(entries[2].Time, 0);
  EXPECT_EQ(entries[3].Size, 5000000000ull) << "sizes beyond 32 bits";
  // Files are expected to get the archive attribute, and Body is the name without its extension.
  EXPECT_EQ(entries[3].Attr, kAttrArchive);
  EXPECT_EQ(entries[4].Body(), "my file");
}

// The expected titles omit port 21, add other ports after a colon, and put an IPv6 literal in
// brackets.
TEST(FtpPaneRules, TitleNamesUserHostPortAndFolder) {
  EXPECT_EQ(Title("user", "ftp.example.jp", 21, "/pub/"), "FTP=user@ftp.example.jp/pub/");
  EXPECT_EQ(Title("u", "127.0.0.1", 2121, "/"), "FTP=u@127.0.0.1:2121/");
  EXPECT_EQ(Title("u", "::1", 2121, "/"), "FTP=u@[::1]:2121/");
}

}  // namespace
}  // namespace karvo::ftp_pane
