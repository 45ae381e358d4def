// The window of the picture face: the view bar (close, the three wallpaper buttons, "画面に合わせる",
// "小さい画像も拡大", the file name and the loading progress) over the view box, which shows the picture
// at its placement and scrolls it while it is shown at natural size.
#pragma once

#include <functional>
#include <string>

#include "karvo/imaging/picture_fit.h"
#include "karvo/imaging/win/decoded_picture.h"
#include "platform/win/handles.h"
#include "platform/win/window.h"

namespace karvo {

// The view box: paints the picture at its placement, less the scroll position.
class PictureView final : public win::Window {
 public:
  bool Create(HWND parent);
  // Shows `picture` (not owned; may be empty) at `placement`; `scrolling` shows scroll bars as needed.
  void Show(const DecodedPicture* picture, PicturePlacement placement, bool scrolling);
  void ScrollBy(int dx, int dy);
  int ScrollX() const { return scroll_x_; }
  int ScrollY() const { return scroll_y_; }
  // The box's client size without scroll bars.
  SIZE BoxSize() const;
  std::function<void()> on_double_click;
  std::function<void()> on_resize;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void Paint();
  void UpdateScrollBars();
  void OnScroll(int bar, WORD request);

  const DecodedPicture* picture_ = nullptr;
  PicturePlacement placement_;
  bool scrolling_ = false;
  int scroll_x_ = 0;
  int scroll_y_ = 0;
};

class PictureFaceWindow final : public win::Window {
 public:
  struct Actions {
    std::function<void()> close;
    std::function<void(int tag)> wallpaper;  // 1 centre, 2 tile, 3 enlarge
    std::function<void(bool)> zoom;
    std::function<void(bool)> fit_small;
  };
  bool Create(HWND parent, Actions actions);
  PictureView& View() { return view_; }
  void SetName(const std::string& name);
  // The loading progress: shown below 100, hidden from 100 on.
  void SetProgress(int percent);
  void SetZoom(bool down);
  bool FitSmall() const;
  // Clicks a bar button as a user would (BN_CLICKED), for the tests.
  void Click(int control_id);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void Layout();
  HWND AddControl(const wchar_t* window_class, std::string_view caption, DWORD style, int id);

  Actions actions_;
  PictureView view_;
  win::UniqueGdiObject font_;
  HWND label_ = nullptr;
  HWND progress_ = nullptr;
};

}  // namespace karvo
