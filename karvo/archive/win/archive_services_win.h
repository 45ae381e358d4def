// The archive formats' outside services in the program: the shared DLL loader, the real files, the
// search path for self-extracting modules, and the hidden window that turns the DLLs' progress
// messages into progress events.
#pragma once

#include "karvo/archive/archive_file.h"

namespace karvo::archive::win {

// One set for the whole run, so that every DLL is bound once.
ArchiverServices& ProgramArchiverServices();

// Makes a message-only window that receives "wm_arcextract".
ProgressWindowMaker HiddenProgressWindows();

}  // namespace karvo::archive::win
