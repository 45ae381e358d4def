// The splash window TSpl: a picture and a progress bar (0 to 15) that follows the main window's
// start-up steps while it is created.
#pragma once

#include "platform/win/window.h"

namespace karvo {

class TSpl final : public win::Window {
 public:
  static constexpr int kSteps = 15;

  // Creates, centres, shows and paints the window at once; `start_step` is read by its timer.
  bool Create(const int* start_step);
  // Moves the bar now (the main window's creation does not let the timer run).
  void SetStep(int step);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void PaintPicture(HDC dc) const;

  const int* start_step_ = nullptr;
  HWND bar_ = nullptr;
};

}  // namespace karvo
