// Fuzz target of the ZIP reader: the end records, ZIP64 fields, the central directory, local headers,
// stored and deflate data. Built and run by tests/fuzz/run_archive.sh.
#include "archivers/zip/zip_format.h"
#include "tests/fuzz/archive_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace karvo::arc;
  std::unique_ptr<zip::ZipReader> reader;
  if (zip::ZipReader::Open(std::make_unique<fuzz::MemoryFile>(data, size), reader) == kOk) fuzz::WalkAll(*reader);
  return 0;
}
