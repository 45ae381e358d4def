// Role wiring (see main_roles.h and unbuilt_areas.h).
#include "karvo/main/win/main_roles.h"

#include "karvo/main/win/unbuilt_areas.h"
#include "karvo/panes/kvflist.h"
#include "platform/text/ascii_case.h"
#include "platform/text/paths.h"

namespace karvo {

// The archive role is asked first. The FTP role is asked only when the archive role did not take
// the key.
bool MainRoles::EnterInSpecialPane() const { return archive_panes->EnterInArchivePane() || ftp->EnterInSpecialPane(); }

// The checks follow the declaration order in MainRoles, so the names come back in that order. An
// empty result means every role is filled.
std::vector<std::string_view> MainRoles::Missing() const {
  std::vector<std::string_view> missing;
  const auto check = [&](const void* role, std::string_view name) {
    if (!role) missing.push_back(name);
  };
  check(drive_bars, "drive_bars");
  check(keys, "keys");
  check(file_operations, "file_operations");
  check(aliases, "aliases");
  check(launcher, "launcher");
  check(text_face, "text_face");
  check(picture_face, "picture_face");
  check(shell, "shell");
  check(resident, "resident");
  check(tool_bar, "tool_bar");
  check(navigation, "navigation");
  check(ftp, "ftp");
  check(archive_panes, "archive_panes");
  return missing;
}

// This object fills only the resident, tool bar and FTP roles. The other roles must be wired
// elsewhere, or Missing reports them.
void UnbuiltAreas::FillRoles(MainRoles& roles) {
  roles.resident = this;
  roles.tool_bar = this;
  roles.ftp = this;
}

void UnbuiltAreas::RefreshUnwatched() {
  TKVFLIST& opposite = form_.OppositeList();
  // The opposite pane is refreshed only when it lists a folder on disk. That folder must equal the
  // active pane's folder after StripTailYen, ignoring ASCII case.
  if (!opposite.ArcMode && !opposite.FtpMode &&
      EqualsIgnoringAsciiCase(StripTailYen(opposite.Directory()), StripTailYen(form_.ActiveList().Directory())))
    opposite.RefreshKeepMarks();
}

}  // namespace karvo
