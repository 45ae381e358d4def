// The program's message loop: every message passes the main window's key preview first.
#pragma once

namespace karvo {

class TKVFORM;

// Runs until WM_QUIT; answers its exit code.
int RunMainMessageLoop(TKVFORM& form);

}  // namespace karvo
