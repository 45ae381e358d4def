// Shared by the archive fuzz targets: an archive held in memory, and a walk that decodes every entry
// into a sink that only counts (bounded, so that a hostile size cannot run for ever).
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "archivers/archive_entry.h"
#include "archivers/engine_fs.h"

namespace karvo::arc::fuzz {

class MemoryFile final : public InFile {
 public:
  MemoryFile(const uint8_t* data, std::size_t size) : bytes_(data, data + size) {}
  uint64_t Size() const override { return bytes_.size(); }
  std::size_t ReadSome(uint64_t offset, void* data, std::size_t size) override {
    if (offset >= bytes_.size()) return 0;
    const std::size_t n = std::min<std::size_t>(size, bytes_.size() - offset);
    std::memcpy(data, bytes_.data() + offset, n);
    return n;
  }

 private:
  std::vector<uint8_t> bytes_;
};

class BoundedSink final : public DataSink {
 public:
  bool Write(const void*, std::size_t size) override {
    written += size;
    return written < (64u << 20);
  }
  uint64_t written = 0;
};

inline void WalkAll(ArchiveReader& reader) {
  reader.Walk([](const Entry&, EntryData* data) {
    if (data) {
      BoundedSink sink;
      data->ReadAll(sink);
    }
    return static_cast<int>(kOk);
  });
}

}  // namespace karvo::arc::fuzz
