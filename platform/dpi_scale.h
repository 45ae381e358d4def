// Sizes given at 96 DPI (fonts, margins, stored widths) brought to the DPI a window is shown at, and back.
#pragma once

namespace karvo {

// A 96-DPI size at `dpi`, rounded to the nearest pixel.
int ScaleToDpi(int size96, int dpi);
// A size at `dpi` back at 96 DPI, for storing.
int UnscaleFromDpi(int size, int dpi);

}  // namespace karvo
