// What the drive bars tell other subsystems about the drive a pane shows.
#pragma once

namespace karvo {

class TKVFLIST;

class PaneDrives {
 public:
  virtual ~PaneDrives() = default;
  // PaneDriveWritable: false when the button pressed in the pane's own drive bar is a CD-ROM drive; true
  // otherwise, also when none is pressed. Commands that write into a pane offer it only when true.
  virtual bool PaneDriveWritable(const TKVFLIST& pane) const = 0;
};

}  // namespace karvo
