// UNLHA32.DLL of our own: LZH archives (prefix "Unlha").
#include "archivers/win/dlls/dll_shim.h"

namespace {
karvo::arc::dll::DllShim shim(karvo::arc::MakeLhaEngine());
}

KARVO_ARCHIVER_COMMAND_EXPORT(Unlha, shim)
KARVO_ARCHIVER_LISTING_EXPORTS(Unlha, shim)
