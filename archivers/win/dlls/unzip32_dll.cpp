// UNZIP32.DLL of our own: ZIP extraction and listing (prefix "UnZip").
#include "archivers/win/dlls/dll_shim.h"

namespace {
karvo::arc::dll::DllShim shim(karvo::arc::MakeUnZipEngine());
}

KARVO_ARCHIVER_COMMAND_EXPORT(UnZip, shim)
KARVO_ARCHIVER_LISTING_EXPORTS(UnZip, shim)
