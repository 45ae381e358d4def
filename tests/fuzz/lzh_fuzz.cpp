// Fuzz target of the LZH reader: header levels 0-2, extension headers, the -lh5-/-lh6-/-lh7- decoder.
// Built and run by tests/fuzz/run_archive.sh.
#include "archivers/lzh/lzh_format.h"
#include "tests/fuzz/archive_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace karvo::arc;
  std::unique_ptr<lzh::LzhReader> reader;
  if (lzh::LzhReader::Open(std::make_unique<fuzz::MemoryFile>(data, size), reader) == kOk) fuzz::WalkAll(*reader);
  return 0;
}
