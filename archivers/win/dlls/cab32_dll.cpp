// CAB32.DLL of our own: cabinets over the system's cabinet library (prefix "Cab").
#include "archivers/win/dlls/dll_shim.h"

namespace {
karvo::arc::dll::DllShim shim(karvo::arc::MakeCabEngine());
}

KARVO_ARCHIVER_COMMAND_EXPORT(Cab, shim)
KARVO_ARCHIVER_LISTING_EXPORTS(Cab, shim)
