// TAR32.DLL of our own: tar, tgz and gz (prefix "Tar").
#include "archivers/win/dlls/dll_shim.h"

namespace {
karvo::arc::dll::DllShim shim(karvo::arc::MakeTarEngine());
}

KARVO_ARCHIVER_COMMAND_EXPORT(Tar, shim)
KARVO_ARCHIVER_LISTING_EXPORTS(Tar, shim)
