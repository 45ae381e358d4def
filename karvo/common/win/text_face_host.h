// What the text face (viewer and editor) needs of the main window beyond the context: the two areas it
// fills (the editor area over the panes and the status bar under it), showing its face in place of the
// panes, and going back to the filer.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace karvo {

class TextFaceHost {
 public:
  virtual ~TextFaceHost() = default;
  // The windows the text face's own windows are made in; each content window follows its area's size.
  virtual HWND TextArea() = 0;
  virtual HWND TextStatusArea() = 0;
  virtual void SetTextContent(HWND area_content, HWND status_content) = 0;
  // Shows the text face: panes, launcher and log pane hidden, the editor area and status bar shown.
  virtual void ShowTextFace() = 0;
  // Back to the panes; the text face's ResetEditor runs on the way.
  virtual void ShowFilerFace() = 0;
  // A picture file goes to the picture face instead: true when it took it.
  virtual bool ShowPictureFile(const std::string& path, std::string_view name) = 0;
};

}  // namespace karvo
