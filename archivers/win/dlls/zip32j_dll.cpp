// ZIP32J.DLL of our own: ZIP creation, update and removal (command "Zip").
#include "archivers/win/dlls/dll_shim.h"

namespace {
karvo::arc::dll::DllShim shim(karvo::arc::MakeZipEngine());
}

KARVO_ARCHIVER_COMMAND_EXPORT(Zip, shim)
extern "C" WORD WINAPI ZipGetVersion() { return 100; }
extern "C" BOOL WINAPI ZipGetRunning() { return shim.GetRunning(); }
