// Fuzz target of the TAR reader: ustar, GNU long names, pax records, gzip streams. Built and run by
// tests/fuzz/run_archive.sh.
#include "archivers/tar/tar_format.h"
#include "tests/fuzz/archive_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace karvo::arc;
  std::unique_ptr<tar::TarReader> reader;
  if (tar::TarReader::Open(std::make_unique<fuzz::MemoryFile>(data, size), "x.gz", reader) == kOk)
    fuzz::WalkAll(*reader);
  return 0;
}
