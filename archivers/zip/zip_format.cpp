// ZIP reading and writing (see zip_format.h).
#include "archivers/zip/zip_format.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/text/codepage.h"

namespace karvo::arc::zip {

namespace {

// Record signatures of the ZIP format: local header, central directory header, end record, ZIP64
// end record and its locator.
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kEnd64Signature = 0x06064b50;
constexpr uint32_t kLocator64Signature = 0x07064b50;
// General-purpose flag bits: bit 0 marks encryption, and bit 11 marks names stored in UTF-8.
constexpr uint16_t kFlagEncrypted = 1;
constexpr uint16_t kFlagUtf8 = 1 << 11;
// A 32-bit size or offset field holding this value defers to the ZIP64 extra field.
constexpr uint32_t kMax32 = 0xFFFFFFFFu;
constexpr std::size_t kChunk = kIoChunk;

bool IsAscii(const std::string& s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Converts the DOS attributes and the Unix mode of the external attributes into the entry's flags.
void ApplyAttributes(Entry& entry, uint16_t made_by, uint32_t external) {
  // The high byte of "version made by" is the host system, which decides whether the upper half of
  // the external attributes is a Unix mode.
  const unsigned os = made_by >> 8;
  entry.os_type = os;
  // Keeps the DOS bits read-only, hidden, system, directory and archive (0x01, 0x02, 0x04, 0x10,
  // 0x20).
  entry.attributes = external & 0x37;
  if (os == 3 /* Unix */ || os == 19 /* OS X */) {
    const uint32_t mode = external >> 16;
    if ((mode & 0xF000) == 0xA000) entry.is_link = true;
    if ((mode & 0xF000) == 0x4000) entry.is_dir = true;
    // A mode without the owner write bit makes the entry read-only: mode 0100444 has no 0200, so
    // 0x01 is added.
    if (mode && !(mode & 0200)) entry.attributes |= 1;
  }
  // A trailing separator marks a folder, whatever the attributes say.
  if (!entry.name.empty() && (entry.name.back() == '/' || entry.name.back() == '\\')) entry.is_dir = true;
  if (entry.attributes & 0x10) entry.is_dir = true;
  // Folders carry 0x10 and lose their trailing separators ("docs/" becomes "docs"). Files get the
  // archive bit 0x20 if it was missing.
  if (entry.is_dir) {
    entry.attributes |= 0x10;
    while (!entry.name.empty() && (entry.name.back() == '/' || entry.name.back() == '\\')) entry.name.pop_back();
  } else if (!(entry.attributes & 0x20)) {
    entry.attributes |= 0x20;
  }
}

// Only a label for listings: ReadEntry extracts only methods 0 and 8.
const char* MethodName(uint16_t method) {
  switch (method) {
    case 0: return "Stored";
    case 8: return "Deflate";
    case 9: return "Deflat64";
    case 12: return "BZip2";
    case 14: return "LZMA";
    default: return "Unknown";
  }
}

}  // namespace

// Chooses the bytes written as an entry name. ASCII is kept as is. Otherwise the Utf8ToSjis form
// is used if the conversion reports no loss and converts back to the same text. Failing that, the
// UTF-8 bytes are used with utf8_flag set, so the caller sets flag bit 11.
std::string StoredZipName(const std::string& utf8, bool& utf8_flag) {
  utf8_flag = false;
  if (IsAscii(utf8)) return utf8;
  bool lossless = false;
  std::string sjis = Utf8ToSjis(utf8, &lossless);
  if (lossless && SjisToUtf8(sjis) == utf8) return sjis;
  utf8_flag = true;
  return utf8;
}

// A file qualifies when it starts with a local header, or when it starts with an end record and is
// at least 22 bytes, the size of an empty archive.
bool LooksLikeZip(InFile& file) {
  unsigned char head[4];
  if (!file.ReadAt(0, head, 4)) return false;
  const uint32_t signature = Get32(head);
  return signature == kLocalSignature || (signature == kEndSignature && file.Size() >= 22);
}

// reader is set only when the central directory parsed; on an error it is left as it was.
int ZipReader::Open(std::unique_ptr<InFile> file, std::unique_ptr<ZipReader>& reader) {
  if (!file) return kErrorArcFileOpen;
  std::unique_ptr<ZipReader> result(new ZipReader(std::move(file)));
  const int error = result->ReadCentral();
  if (error != kOk) return error;
  reader = std::move(result);
  return kOk;
}

// Finds the end record and takes the directory's count, size and offset from it or from the ZIP64
// end record. It then corrects for data in front of the archive, parses every central header into
// records_, and rejects entries whose data overlaps.
int ZipReader::ReadCentral() {
  const uint64_t file_size = file_->Size();
  // 22 bytes is the size of the end record without a comment.
  if (file_size < 22) return kErrorNotArcFile;
  // The end record lies in the last 64 KiB + 22 bytes (its comment is at most 65,535 bytes).
  const uint64_t tail_size = std::min<uint64_t>(file_size, 65535 + 22);
  std::string tail(tail_size, '\0');
  if (!file_->ReadAt(file_size - tail_size, tail.data(), tail.size())) return kErrorCannotRead;
  const auto* t = reinterpret_cast<const unsigned char*>(tail.data());
  std::size_t end_at = std::string::npos;
  // Scans backwards from the last place a 22-byte record fits and takes the first signature whose
  // comment length stays inside the tail. For a 100-byte file, i runs from 78 down to 0.
  for (std::size_t i = tail.size() - 22 + 1; i-- > 0;) {
    if (Get32(t + i) == kEndSignature && i + 22 + Get16(t + i + 20) <= tail.size()) {
      end_at = i;
      break;
    }
  }
  if (end_at == std::string::npos) return kErrorNotArcFile;
  const uint64_t end_position = file_size - tail_size + end_at;
  // The end record holds the entry count at offset 10, the directory size at 12 and the directory
  // offset at 16.
  uint64_t count = Get16(t + end_at + 10);
  uint64_t central_size = Get32(t + end_at + 12);
  uint64_t central_offset = Get32(t + end_at + 16);
  // Where the central directory must end: at the end record, or at the ZIP64 end record if there
  // is one.
  uint64_t central_end = end_position;
  // ZIP64: the locator just before the end record points at the ZIP64 end record.
  if (end_position >= 20) {
    unsigned char locator[20];
    // The 20-byte locator holds the ZIP64 end record's offset at byte 8, and that 56-byte record
    // must lie wholly before the locator.
    if (file_->ReadAt(end_position - 20, locator, 20) && Get32(locator) == kLocator64Signature) {
      const uint64_t end64_offset = Get64(locator + 8);
      unsigned char end64[56];
      if (end64_offset + 56 > end_position - 20 || !file_->ReadAt(end64_offset, end64, 56) ||
          Get32(end64) != kEnd64Signature)
        return kErrorHeaderBroken;
      // The ZIP64 end record keeps the total count at 32, the size at 40 and the offset at 48.
      count = Get64(end64 + 32);
      central_size = Get64(end64 + 40);
      central_offset = Get64(end64 + 48);
      central_end = end64_offset;
    }
  }
  if (central_size > central_end) return kErrorHeaderInvalidSize;
  // Data in front of the archive (a self-extracting program) moves every offset by the same amount.
  uint64_t shift = 0;
  // If the recorded offset points past the end, the directory is taken to end at central_end with
  // no shift. If it falls short, the gap is the length of the prefix. Example: with a 5000-byte
  // program in front, a directory recorded at 1000 with size 200, and central_end at 6200, the
  // shift is 5000 and the directory is read at 6000.
  if (central_offset + central_size != central_end) {
    if (central_offset + central_size > central_end) {
      shift = 0;
      central_offset = central_end - central_size;
    } else {
      shift = central_end - central_size - central_offset;
      central_offset += shift;
    }
  }
  // The directory is read whole: it must fit in memory (a 32-bit process included).
  if (central_size > (std::numeric_limits<std::size_t>::max() >> 2)) return kErrorMoreHeapMemory;
  // Each record takes at least 46 bytes: a count beyond that is a lie.
  if (count > central_size / 46) return kErrorHeaderInvalidSize;
  std::string central(central_size, '\0');
  if (central_size && !file_->ReadAt(central_offset, central.data(), central.size())) return kErrorCannotRead;
  const auto* c = reinterpret_cast<const unsigned char*>(central.data());
  records_.reserve(count);
  std::size_t at = 0;
  // Parsing stops at the first bytes that are not a central header, or when fewer than 46 bytes
  // remain; the count check below then catches a short directory.
  while (at + 46 <= central.size() && Get32(c + at) == kCentralSignature) {
    const unsigned char* h = c + at;
    // The name, extra and comment lengths sit at 28, 30 and 32 of the 46-byte fixed header.
    const std::size_t name_length = Get16(h + 28), extra_length = Get16(h + 30), comment_length = Get16(h + 32);
    if (at + 46 + name_length + extra_length + comment_length > central.size()) return kErrorHeaderInvalidSize;
    ZipRecord record;
    record.made_by = Get16(h + 4);
    record.flags = Get16(h + 8);
    record.method = Get16(h + 10);
    Entry& entry = record.entry;
    // Date in the high word, time in the low word.
    entry.dos_time = (static_cast<uint32_t>(Get16(h + 14)) << 16) | Get16(h + 12);
    entry.mtime = UnixFromDosTime(entry.dos_time);
    entry.crc = Get32(h + 16);
    entry.packed = Get32(h + 20);
    entry.size = Get32(h + 24);
    record.external_attributes = Get32(h + 38);
    record.local_offset = Get32(h + 42);
    entry.stored_name.assign(reinterpret_cast<const char*>(h + 46), name_length);
    std::string unicode_name;
    const unsigned char* extra = h + 46 + name_length;
    // Each extra field is an id, a length and data. A field whose length overruns the extra area
    // ends the scan.
    for (std::size_t e = 0; e + 4 <= extra_length;) {
      const uint16_t id = Get16(extra + e), size = Get16(extra + e + 2);
      if (e + 4 + size > extra_length) break;
      const unsigned char* d = extra + e + 4;
      // ZIP64 field: it holds 64-bit values only for the header fields that read 0xFFFFFFFF, in
      // the order size, packed size, local offset. Each such field advances k by 8, even when the
      // data is too short to fill it.
      if (id == 0x0001) {
        std::size_t k = 0;
        auto next = [&](uint64_t& field) {
          if (field != kMax32) return;
          if (k + 8 <= size) field = Get64(d + k);
          k += 8;
        };
        next(entry.size);
        next(entry.packed);
        next(record.local_offset);
      } else if (id == 0x7075 && size >= 5 && d[0] == 1) {
        const uint32_t name_crc = Get32(d + 1);
        if (name_crc == Crc32(0, entry.stored_name.data(), entry.stored_name.size()))
          unicode_name.assign(reinterpret_cast<const char*>(d + 5), size - 5);
      } else if (id == 0x5455 && size >= 5 && (d[0] & 1)) {
        entry.mtime = static_cast<int32_t>(Get32(d + 1));
      }
      e += 4 + size;
    }
    // Names are decoded in this order: the UTF-8 flag, a valid Unicode path field, plain ASCII,
    // valid UTF-8 from Unix or OS X hosts, and finally SjisToUtf8.
    if (record.flags & kFlagUtf8) {
      entry.name = entry.stored_name;
    } else if (!unicode_name.empty() && IsValidUtf8(unicode_name)) {
      entry.name = unicode_name;
    } else if (IsAscii(entry.stored_name)) {
      entry.name = entry.stored_name;
    } else if ((record.made_by >> 8 == 3 || record.made_by >> 8 == 19) && IsValidUtf8(entry.stored_name)) {
      // Unix archivers store the bytes of their (UTF-8) names without the flag.
      entry.name = entry.stored_name;
    } else {
      entry.name = SjisToUtf8(entry.stored_name);
    }
    ApplyAttributes(entry, record.made_by, record.external_attributes);
    entry.method = MethodName(record.method);
    // The shift found above moves each local offset just as it moved the directory.
    record.local_offset += shift;
    entry.position = record.local_offset;
    // An entry's local header must start before the directory, and its packed data must fit
    // between the two: an offset of 900 with the directory at 1000 and a packed size of 150 fails.
    if (record.local_offset >= central_offset || entry.packed > central_offset - record.local_offset)
      return kErrorHeaderInvalidSize;
    records_.push_back(std::move(record));
    at += 46 + name_length + extra_length + comment_length;
  }
  // Fewer parsed headers than the end record counts means the directory was cut short.
  if (records_.size() < count) return kErrorHeaderBroken;
  // Entries never share or overlap their data: overlapping entries are the way of a zip bomb.
  std::vector<std::pair<uint64_t, uint64_t>> spans;
  spans.reserve(records_.size());
  // A span covers the 30-byte fixed local header plus the packed data but leaves out the local
  // name and extra. It therefore never runs past the entry's true end, so adjacent entries pass.
  for (const ZipRecord& r : records_) spans.emplace_back(r.local_offset, r.local_offset + 30 + r.entry.packed);
  std::sort(spans.begin(), spans.end());
  for (std::size_t i = 1; i < spans.size(); ++i)
    if (spans[i].first < spans[i - 1].second) return kErrorBrokenData;
  return kOk;
}

// One Data object serves every entry, with its record pointer moved along, so it is valid only
// during that visit call. Folders and links get no data object.
int ZipReader::Walk(const EntryVisitor& visit) {
  struct Data final : EntryData {
    ZipReader* reader;
    const ZipRecord* record;
    int ReadAll(DataSink& sink) override { return reader->ReadEntry(*record, sink); }
  } data;
  data.reader = this;
  for (const ZipRecord& record : records_) {
    data.record = &record;
    const bool has_data = !record.entry.is_dir && !record.entry.is_link;
    const int result = visit(record.entry, has_data ? &data : nullptr);
    if (result != kOk) return result;
  }
  return kOk;
}

// Uses the local header's own name and extra lengths (at 26 and 28), which may differ from the
// central ones, and checks that the packed data lies inside the file.
int ZipReader::DataOffset(const ZipRecord& record, uint64_t& offset) {
  unsigned char local[30];
  if (!file_->ReadAt(record.local_offset, local, sizeof local)) return kErrorUnexpectedEof;
  if (Get32(local) != kLocalSignature) return kErrorHeaderBroken;
  offset = record.local_offset + 30 + Get16(local + 26) + Get16(local + 28);
  if (offset > file_->Size() || record.entry.packed > file_->Size() - offset) return kErrorUnexpectedEof;
  return kOk;
}

// Streams one entry into sink and checks that the output size and CRC match the central record.
int ZipReader::ReadEntry(const ZipRecord& record, DataSink& sink) {
  if (record.flags & kFlagEncrypted) return kErrorPasswordFile;
  if (record.method != 0 && record.method != 8) return kErrorMethod;
  uint64_t offset = 0;
  if (const int error = DataOffset(record, offset); error != kOk) return error;
  const Entry& entry = record.entry;
  // Buffers no larger than the entry: archives of many small files stay quick.
  std::vector<unsigned char> in(static_cast<std::size_t>(std::clamp<uint64_t>(entry.packed, 1, kChunk)));
  uint32_t crc = 0;
  uint64_t produced = 0;
  uint64_t remaining = entry.packed;
  if (record.method == 0) {
    // Stored data must have equal packed and unpacked sizes.
    if (entry.packed != entry.size) return kErrorBrokenData;
    while (remaining > 0) {
      const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(remaining, in.size()));
      if (!file_->ReadAt(offset, in.data(), n)) return kErrorUnexpectedEof;
      crc = Crc32(crc, in.data(), n);
      if (!sink.Write(in.data(), n)) return kErrorCannotWrite;
      offset += n;
      remaining -= n;
      produced += n;
    }
  } else {
    z_stream z{};
    // Negative window bits select raw deflate without a zlib header, which is how ZIP stores it.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return kErrorMoreHeapMemory;
    std::vector<unsigned char> out(static_cast<std::size_t>(std::clamp<uint64_t>(entry.size, 1, kChunk)));
    int status = Z_OK;
    int result = kOk;
    while (status != Z_STREAM_END && result == kOk) {
      // Refills input only when the previous block is used up. Running out of packed bytes before
      // the stream ends counts as an early end of file.
      if (z.avail_in == 0) {
        if (remaining == 0) {
          result = kErrorUnexpectedEof;
          break;
        }
        const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(remaining, in.size()));
        if (!file_->ReadAt(offset, in.data(), n)) {
          result = kErrorUnexpectedEof;
          break;
        }
        offset += n;
        remaining -= n;
        z.next_in = in.data();
        z.avail_in = static_cast<uInt>(n);
      }
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      status = inflate(&z, Z_NO_FLUSH);
      // Any other zlib code counts as broken data; only Z_MEM_ERROR maps to the memory error.
      if (status != Z_OK && status != Z_STREAM_END) {
        result = status == Z_MEM_ERROR ? kErrorMoreHeapMemory : kErrorBrokenData;
        break;
      }
      const std::size_t n = out.size() - z.avail_out;
      if (n) {
        // Never more than the entry says it holds.
        if (n > entry.size - produced || produced > entry.size) {
          result = kErrorBrokenData;
          break;
        }
        crc = Crc32(crc, out.data(), n);
        if (!sink.Write(out.data(), n)) result = kErrorCannotWrite;
        produced += n;
      }
    }
    inflateEnd(&z);
    if (result != kOk) return result;
  }
  // These final checks catch a stream that ends short of the recorded size or whose content
  // differs.
  if (produced != entry.size) return kErrorBrokenData;
  if (crc != entry.crc) return kErrorFileCrc;
  return kOk;
}

// ---- writing ------------------------------------------------------------------------------------------

namespace {

// Extended timestamp field: id, length 5, flag 1 for the modification time only, then the time cut
// to 32 bits.
std::string TimestampExtra(int64_t mtime) {
  std::string extra;
  Put16(extra, 0x5455);
  Put16(extra, 5);
  extra += '\x01';
  Put32(extra, static_cast<uint32_t>(static_cast<int32_t>(mtime)));
  return extra;
}

}  // namespace

// Writes the local header at the current end and records in patch_at where its CRC field lies (14
// bytes in), so Patch can fill in the CRC and sizes once the data is written. AddFile does not
// know these values yet, while CopyEntry writes the final ones at once. Version needed is 45 with
// ZIP64 sizes and 20 otherwise.
int ZipWriter::WriteLocal(Central& central, bool zip64_sizes, uint64_t& patch_at) {
  central.offset = out_.Tell();
  std::string header;
  Put32(header, kLocalSignature);
  Put16(header, zip64_sizes ? 45 : 20);
  Put16(header, central.flags);
  Put16(header, central.method);
  Put32(header, central.dos_time);
  patch_at = central.offset + header.size();
  Put32(header, central.crc);
  Put32(header, zip64_sizes ? kMax32 : static_cast<uint32_t>(central.packed));
  Put32(header, zip64_sizes ? kMax32 : static_cast<uint32_t>(central.size));
  std::string extra;
  // The ZIP64 field comes first in the extra area, right after the name, which is where Patch
  // expects it.
  if (zip64_sizes) {
    Put16(extra, 0x0001);
    Put16(extra, 16);
    Put64(extra, central.size);
    Put64(extra, central.packed);
  }
  if (central.has_mtime) extra += TimestampExtra(central.mtime);
  Put16(header, static_cast<uint32_t>(central.name.size()));
  Put16(header, static_cast<uint32_t>(extra.size()));
  header += central.name;
  header += extra;
  return out_.Write(header.data(), header.size()) ? kOk : kErrorCannotWrite;
}

// Rewrites the CRC and both 32-bit sizes at patch_at; for ZIP64 entries it also rewrites the two
// 64-bit sizes in the extra field.
bool ZipWriter::Patch(const Central& central, bool zip64_sizes, uint64_t patch_at) {
  std::string fields;
  Put32(fields, central.crc);
  Put32(fields, zip64_sizes ? kMax32 : static_cast<uint32_t>(central.packed));
  Put32(fields, zip64_sizes ? kMax32 : static_cast<uint32_t>(central.size));
  if (!out_.WriteAt(patch_at, fields.data(), fields.size())) return false;
  if (!zip64_sizes) return true;
  std::string sizes;
  Put64(sizes, central.size);
  Put64(sizes, central.packed);
  // The ZIP64 extra field follows the name: header (30) + name + extra id and length (4).
  return out_.WriteAt(central.offset + 30 + central.name.size() + 4, sizes.data(), sizes.size());
}

// A folder entry gets a trailing slash, the directory bit plus any read-only, hidden and system
// bits, and a local header with no data.
int ZipWriter::AddFolder(const std::string& name, const FileStatus& status) {
  Central central;
  bool utf8 = false;
  central.name = StoredZipName(name + "/", utf8);
  if (utf8) central.flags |= kFlagUtf8;
  central.dos_time = DosTimeFromUnix(status.mtime);
  central.mtime = status.mtime;
  central.has_mtime = true;
  central.external_attributes = 0x10 | (status.attributes & 0x07);
  uint64_t patch_at = 0;
  if (const int error = WriteLocal(central, false, patch_at); error != kOk) return error;
  entries_.push_back(std::move(central));
  return kOk;
}

int ZipWriter::AddFile(EngineFs& fs, const std::string& path, const std::string& name, const FileStatus& status,
                       int level, Progress* progress) {
  std::unique_ptr<InFile> in = fs.OpenRead(path);
  if (!in) return kErrorFileOpen;
  Central central;
  bool utf8 = false;
  central.name = StoredZipName(name, utf8);
  if (utf8) central.flags |= kFlagUtf8;
  central.dos_time = DosTimeFromUnix(status.mtime);
  central.mtime = status.mtime;
  central.has_mtime = true;
  // Keeps the read-only, hidden, system and archive bits and always sets archive.
  central.external_attributes = (status.attributes & 0x27) | 0x20;
  const uint64_t size = in->Size();
  // Level 0 and empty files are stored; everything else is deflated.
  central.method = (level == 0 || size == 0) ? 0 : 8;
  // Sizes near 4 GiB get ZIP64 fields in the local header from the start (deflate may grow a little).
  const bool zip64_sizes = size >= 0xFFFF0000ull;
  uint64_t patch_at = 0;
  if (const int error = WriteLocal(central, zip64_sizes, patch_at); error != kOk) return error;
  Entry progress_entry;
  progress_entry.name = name;
  progress_entry.size = size;
  // A false answer from Report cancels with kErrorUserCancel.
  if (progress && !progress->Report(Progress::kBegin, progress_entry, path, 0)) return kErrorUserCancel;
  // The buffers serve every file of the archive: large blocks freed and allocated again per file cost
  // fresh pages each time.
  std::vector<unsigned char>& buffer = in_buffer_;
  std::vector<unsigned char>& out = out_buffer_;
  // Buffers only grow: a 100-byte file needs at least 100 bytes in and 64 out, and a later, bigger
  // file enlarges them up to kChunk.
  buffer.resize(std::max(buffer.size(), static_cast<std::size_t>(std::clamp<uint64_t>(size, 1, kChunk))));
  out.resize(std::max(out.size(), static_cast<std::size_t>(std::clamp<uint64_t>(size / 2, 64, kChunk))));
  const uint64_t data_start = out_.Tell();
  uint64_t offset = 0;
  uint32_t crc = 0;
  if (central.method == 0) {
    while (offset < size) {
      // ReadSome returning 0 before size bytes were read, as happens when the file shrank, is a
      // read error.
      const std::size_t n = in->ReadSome(offset, buffer.data(), buffer.size());
      if (n == 0) return kErrorCannotRead;
      crc = Crc32(crc, buffer.data(), n);
      if (!out_.Write(buffer.data(), n)) return kErrorCannotWrite;
      offset += n;
    }
  } else {
    z_stream z{};
    // A negative level takes 6. The stream is raw deflate (negative window bits) with memory level
    // 8.
    if (deflateInit2(&z, level < 0 ? 6 : level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      return kErrorMoreHeapMemory;
    int result = kOk;
    bool done = false;
    while (!done && result == kOk) {
      std::size_t n = 0;
      if (offset < size) {
        n = in->ReadSome(offset, buffer.data(), buffer.size());
        if (n == 0) {
          result = kErrorCannotRead;
          break;
        }
        crc = Crc32(crc, buffer.data(), n);
        offset += n;
      }
      // Z_FINISH is passed once the last chunk has been read, together with that chunk.
      const int flush = offset >= size ? Z_FINISH : Z_NO_FLUSH;
      z.next_in = buffer.data();
      z.avail_in = static_cast<uInt>(n);
      // Keeps calling deflate until a call leaves room in the output buffer, which means all
      // pending output was taken.
      do {
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        const int status_code = deflate(&z, flush);
        if (status_code == Z_STREAM_ERROR) {
          result = kErrorMakeArchive;
          break;
        }
        const std::size_t produced = out.size() - z.avail_out;
        if (produced && !out_.Write(out.data(), produced)) {
          result = kErrorCannotWrite;
          break;
        }
        if (status_code == Z_STREAM_END) done = true;
      } while (z.avail_out == 0 && result == kOk);
      // Progress reports the input offset after each chunk.
      if (progress && result == kOk && !progress->Report(Progress::kInProcess, progress_entry, path, offset))
        result = kErrorUserCancel;
    }
    deflateEnd(&z);
    if (result != kOk) return result;
  }
  central.crc = crc;
  central.size = size;
  // The packed size is how far the writer advanced since the data started.
  central.packed = out_.Tell() - data_start;
  // A header written without ZIP64 fields cannot hold a packed size of 4 GiB or more.
  if (!zip64_sizes && central.packed >= kMax32) return kErrorMakeArchive;
  if (!Patch(central, zip64_sizes, patch_at)) return kErrorCannotWrite;
  if (progress && !progress->Report(Progress::kEnd, progress_entry, path, size)) return kErrorUserCancel;
  entries_.push_back(std::move(central));
  return kOk;
}

// Copies an entry's compressed bytes unchanged from another archive and rebuilds its local header
// from the central record; the source's extra fields are not carried over.
int ZipWriter::CopyEntry(ZipReader& source, const ZipRecord& record) {
  uint64_t offset = 0;
  if (const int error = source.DataOffset(record, offset); error != kOk) return error;
  Central central;
  central.name = record.entry.stored_name;
  central.made_by = record.made_by;
  // Clears bit 3 (data descriptor) because the local header now carries the real CRC and sizes,
  // and no descriptor follows the copied data.
  central.flags = record.flags & ~uint16_t{8};  // sizes are in the local header now
  central.method = record.method;
  central.dos_time = record.entry.dos_time;
  central.crc = record.entry.crc;
  central.packed = record.entry.packed;
  central.size = record.entry.size;
  central.external_attributes = record.external_attributes;
  // ZIP64 sizes are needed once either size reaches 0xFFFFFFFF.
  const bool zip64_sizes = central.packed >= kMax32 || central.size >= kMax32;
  uint64_t patch_at = 0;
  if (const int error = WriteLocal(central, zip64_sizes, patch_at); error != kOk) return error;
  std::vector<unsigned char> buffer(static_cast<std::size_t>(std::clamp<uint64_t>(central.packed, 1, kChunk)));
  uint64_t remaining = central.packed;
  while (remaining > 0) {
    const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(remaining, buffer.size()));
    if (!source.File().ReadAt(offset, buffer.data(), n)) return kErrorUnexpectedEof;
    if (!out_.Write(buffer.data(), n)) return kErrorCannotWrite;
    offset += n;
    remaining -= n;
  }
  entries_.push_back(std::move(central));
  return kOk;
}

// Writes the central directory from entries_ in the order the entries were added. When a count,
// size or offset overflows the 32-bit fields, it then writes the ZIP64 end record and locator, and
// last the end record.
int ZipWriter::Finish() {
  const uint64_t central_offset = out_.Tell();
  std::string block;
  for (const Central& c : entries_) {
    // Each value of 0xFFFFFFFF or more moves to the ZIP64 field in the fixed order size, packed,
    // offset, and its header field reads 0xFFFFFFFF.
    const bool big_size = c.size >= kMax32, big_packed = c.packed >= kMax32, big_offset = c.offset >= kMax32;
    std::string extra;
    if (big_size || big_packed || big_offset) {
      std::string fields;
      if (big_size) Put64(fields, c.size);
      if (big_packed) Put64(fields, c.packed);
      if (big_offset) Put64(fields, c.offset);
      Put16(extra, 0x0001);
      Put16(extra, static_cast<uint32_t>(fields.size()));
      extra += fields;
    }
    if (c.has_mtime) extra += TimestampExtra(c.mtime);
    const bool zip64 = !extra.empty() && (big_size || big_packed || big_offset);
    Put32(block, kCentralSignature);
    Put16(block, c.made_by);
    Put16(block, zip64 ? 45 : 20);
    Put16(block, c.flags);
    Put16(block, c.method);
    Put32(block, c.dos_time);
    Put32(block, c.crc);
    Put32(block, big_packed ? kMax32 : static_cast<uint32_t>(c.packed));
    Put32(block, big_size ? kMax32 : static_cast<uint32_t>(c.size));
    Put16(block, static_cast<uint32_t>(c.name.size()));
    Put16(block, static_cast<uint32_t>(extra.size()));
    Put16(block, 0);  // comment
    Put16(block, 0);  // disk
    Put16(block, 0);  // internal attributes
    Put32(block, c.external_attributes);
    Put32(block, big_offset ? kMax32 : static_cast<uint32_t>(c.offset));
    block += c.name;
    block += extra;
    // The block is written out whenever it reaches kChunk, which keeps memory bounded for large
    // archives.
    if (block.size() >= kChunk) {
      if (!out_.Write(block.data(), block.size())) return kErrorCannotWrite;
      block.clear();
    }
  }
  // Includes the headers still pending in block.
  const uint64_t central_size = out_.Tell() + block.size() - central_offset;
  const uint64_t count = entries_.size();
  // A count of 0xFFFF or more, or an offset or size of 0xFFFFFFFF or more, needs the ZIP64
  // records; the end record then holds clamped values.
  if (count >= 0xFFFF || central_offset >= kMax32 || central_size >= kMax32) {
    const uint64_t end64_offset = out_.Tell() + block.size();
    Put32(block, kEnd64Signature);
    // Size of the ZIP64 end record after its first 12 bytes: 56 - 12 = 44.
    Put64(block, 44);
    Put16(block, 45);
    Put16(block, 45);
    // Disk numbers are 0, for a single-disk archive.
    Put32(block, 0);
    Put32(block, 0);
    Put64(block, count);
    Put64(block, count);
    Put64(block, central_size);
    Put64(block, central_offset);
    // Locator: the disk of the ZIP64 end record, its offset, and 1 disk in total.
    Put32(block, kLocator64Signature);
    Put32(block, 0);
    Put64(block, end64_offset);
    Put32(block, 1);
  }
  Put32(block, kEndSignature);
  // Disk numbers, then the clamped counts, size and offset, and an empty comment.
  Put16(block, 0);
  Put16(block, 0);
  Put16(block, static_cast<uint32_t>(std::min<uint64_t>(count, 0xFFFF)));
  Put16(block, static_cast<uint32_t>(std::min<uint64_t>(count, 0xFFFF)));
  Put32(block, static_cast<uint32_t>(std::min<uint64_t>(central_size, kMax32)));
  Put32(block, static_cast<uint32_t>(std::min<uint64_t>(central_offset, kMax32)));
  Put16(block, 0);
  return out_.Write(block.data(), block.size()) ? kOk : kErrorCannotWrite;
}

}  // namespace karvo::arc::zip
