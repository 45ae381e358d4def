// Window geometry: the DPI a window is shown at, and centring on the work area.
#pragma once

#include <windows.h>

namespace karvo {

// Per monitor where the system knows it, else the screen's.
int WindowDpi(HWND window);

// The top-left corner that centres a window of that size on the primary work area.
POINT CentredOnWorkArea(int width, int height);

}  // namespace karvo
