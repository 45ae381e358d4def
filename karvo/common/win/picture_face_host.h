// What the picture face needs of the main window beyond the context: the area it fills over the panes,
// showing its face in place of the panes, and going back to the filer.
#pragma once

#include <windows.h>

namespace karvo {

class PictureFaceHost {
 public:
  virtual ~PictureFaceHost() = default;
  // The window the picture face's own window is made in; the content follows the area's size.
  virtual HWND PictureArea() = 0;
  virtual void SetPictureContent(HWND content) = 0;
  // Shows the picture face: panes, launcher, tool bar and log pane hidden, the view area shown.
  virtual void ShowPictureFace() = 0;
  // Back to the panes; the picture face's ResetPicture runs on the way.
  virtual void ShowFilerFace() = 0;
};

}  // namespace karvo
