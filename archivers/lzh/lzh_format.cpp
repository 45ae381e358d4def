// LZH headers and entries (see lzh_format.h).
#include "archivers/lzh/lzh_format.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "archivers/lzh/lzh_codec.h"
#include "platform/text/codepage.h"

namespace karvo::arc::lzh {

namespace {

// Buffer size for stored-entry reads and raw copies; those buffers are clamped to between 1 byte
// and this size.
constexpr std::size_t kChunk = kIoChunk;
constexpr std::size_t kMaxSearch = 64 * 1024;  // how far into a self-extracting program a header is looked for

// Matches a five-byte method id "-lX?-" where X is 'h' or 'z' and the fourth byte may be anything,
// so "-lh5-", "-lhd-" and "-lz4-" all pass; the caller must supply five readable bytes.
bool IsMethod(const unsigned char* m) {
  return m[0] == '-' && m[1] == 'l' && (m[2] == 'h' || m[2] == 'z') && m[4] == '-';
}

// Window size in bits for the methods Decode handles; 0 makes ReadEntry fail with kErrorMethod,
// while "-lh0-" and "-lz4-" are copied and never reach this.
int DictionaryBits(const std::string& method) {
  if (method == "-lh5-") return 13;
  if (method == "-lh6-") return 15;
  if (method == "-lh7-") return 16;
  return 0;
}

// Extension headers: [type][data][size of the next one]. Applies the ones we know.
struct Extensions {
  // For levels 0 and 1 the name is first taken from the base header, and a later 0x01 extension
  // replaces it.
  std::string name, folder;
  bool has_name = false, has_folder = false;
  // Compared against the header's CRC only for level 2 headers.
  uint16_t header_crc = 0;
  std::size_t crc_at = 0;  // offset of the header CRC field in the header, 0 when none
  bool has_attributes = false;
  uint16_t attributes = 0;
  bool has_unix_time = false, has_file_time = false, has_sizes = false;
  int64_t unix_time = 0;
  uint64_t file_time = 0, packed64 = 0, size64 = 0;
};

// `e` holds one whole extension of `size` bytes: type byte, size-3 data bytes, then the two-byte
// size of the next extension, which `n` excludes. Known types whose data is too short, and unknown
// types, are skipped without error.
bool ParseExtension(const unsigned char* e, std::size_t size, std::size_t offset_in_header, Extensions& x) {
  if (size < 3) return false;
  const unsigned char type = e[0];
  const unsigned char* d = e + 1;
  const std::size_t n = size - 3;
  switch (type) {
    case 0x00:
      if (n >= 2) {
        x.header_crc = Get16(d);
        // One past the extension's start skips the type byte; for a level 2 extension at offset 26
        // this gives 27, the offset MakeHeader's crc_field also holds.
        x.crc_at = offset_in_header + 1;
      }
      break;
    case 0x01:
      x.name.assign(reinterpret_cast<const char*>(d), n);
      x.has_name = true;
      break;
    case 0x02:
      x.folder.assign(reinterpret_cast<const char*>(d), n);
      x.has_folder = true;
      break;
    case 0x40:
      if (n >= 2) {
        x.attributes = Get16(d);
        x.has_attributes = true;
      }
      break;
    case 0x41:
      if (n >= 24) {
        // Of the three 64-bit values the second is taken as the entry's time.
        x.file_time = Get64(d + 8);
        x.has_file_time = true;
      }
      break;
    case 0x42:
      if (n >= 16) {
        x.packed64 = Get64(d);
        x.size64 = Get64(d + 8);
        x.has_sizes = true;
      }
      break;
    case 0x54:
      if (n >= 4) {
        // The cast to int32_t makes stored values of 2^31 and above read as times before 1970.
        x.unix_time = static_cast<int32_t>(Get32(d));
        x.has_unix_time = true;
      }
      break;
    default: break;
  }
  return true;
}

}  // namespace

// Reads the MZ header's PE offset at byte 60, then the 24 bytes of signature and COFF header, and
// takes the furthest end (raw offset plus raw size) over the section table, which begins right
// after the optional header.
std::optional<uint64_t> ProgramImageEnd(InFile& file) {
  unsigned char dos[64];
  if (!file.ReadAt(0, dos, sizeof dos) || dos[0] != 'M' || dos[1] != 'Z') return std::nullopt;
  const uint32_t pe = Get32(dos + 60);
  unsigned char header[24];
  if (pe > file.Size() || !file.ReadAt(pe, header, sizeof header) || std::memcmp(header, "PE\0\0", 4) != 0)
    return std::nullopt;
  const unsigned sections = Get16(header + 6);
  const unsigned optional_size = Get16(header + 20);
  uint64_t end = 0;
  // At most 96 sections are read, so a corrupt count cannot cause thousands of reads.
  for (unsigned i = 0; i < sections && i < 96; ++i) {
    unsigned char section[40];
    if (!file.ReadAt(pe + 24 + optional_size + uint64_t{i} * 40, section, sizeof section)) return std::nullopt;
    const uint64_t raw_end = uint64_t{Get32(section + 20)} + Get32(section + 16);
    end = std::max(end, raw_end);
  }
  // A symbol table (and its string table) may follow the sections.
  const uint32_t symbols_at = Get32(header + 12), symbols = Get32(header + 16);
  // The string table follows 18-byte symbols and starts with its own size; e.g. symbols at 0x1000,
  // 10 symbols and a size of 0x20 give an end of at least 0x10D4. If that size cannot be read the
  // table is left out.
  if (symbols_at != 0) {
    const uint64_t strings_at = uint64_t{symbols_at} + uint64_t{symbols} * 18;
    unsigned char size[4];
    if (file.ReadAt(strings_at, size, sizeof size)) end = std::max(end, strings_at + Get32(size));
  }
  return end;
}

// Only a header at offset 0 is checked: the method at byte 2 and a level byte of 0, 1 or 2 at byte
// 20.
bool LooksLikeLzh(InFile& file) {
  unsigned char head[22];
  if (!file.ReadAt(0, head, sizeof head)) return false;
  return IsMethod(head + 2) && head[20] <= 2;
}

// `reader` is set only on success; on any error it is left as it was.
int LzhReader::Open(std::unique_ptr<InFile> file, std::unique_ptr<LzhReader>& reader) {
  if (!file) return kErrorArcFileOpen;
  std::unique_ptr<LzhReader> result(new LzhReader(std::move(file)));
  const int error = result->ReadHeaders();
  if (error != kOk) return error;
  reader = std::move(result);
  return kOk;
}

// Finds the first header, then parses headers one after another, each starting where the previous
// entry's data ends, until an end mark or the end of the file; any malformed header fails the
// whole open.
int LzhReader::ReadHeaders() {
  const uint64_t file_size = file_->Size();
  uint64_t at = 0;
  // A self-extracting archive: the archive follows the program's image (a program with nothing after
  // it is no archive, whatever its code holds); headers of other files are looked for near the start.
  const std::optional<uint64_t> image_end = ProgramImageEnd(*file_);
  // A Windows program is searched after its image even when a header sits at offset 0.
  if (image_end || !LooksLikeLzh(*file_)) {
    const uint64_t from = image_end.value_or(0);
    if (from >= file_size) return kErrorNotArcFile;
    std::string head(static_cast<std::size_t>(std::min<uint64_t>(file_size - from, kMaxSearch)), '\0');
    if (!file_->ReadAt(from, head.data(), head.size())) return kErrorNotArcFile;
    const auto* h = reinterpret_cast<const unsigned char*>(head.data());
    bool found = false;
    for (std::size_t i = 0; i + 22 <= head.size(); ++i) {
      // Accepts the first offset with a method id, a level of at most 2 and a first byte of at
      // least 21, which filters out positions whose size byte is too small for a header.
      if (IsMethod(h + i + 2) && h[i + 20] <= 2 && h[i] >= 21) {
        at = from + i;
        found = true;
        break;
      }
    }
    if (!found) return kErrorNotArcFile;
  }
  while (at < file_size) {
    // Zeroed so a short read near the end leaves zeros rather than stale bytes.
    unsigned char base[26] = {};
    const std::size_t got = file_->ReadSome(at, base, sizeof base);
    // A zero first byte is the end mark written by WriteEnd; a read of nothing ends the list the
    // same way.
    if (got == 0 || base[0] == 0) break;  // the end mark
    if (got < 22) return kErrorHeaderBroken;
    if (!IsMethod(base + 2)) return kErrorHeaderBroken;
    LzhRecord record;
    record.header_offset = at;
    record.level = base[20];
    record.method.assign(reinterpret_cast<const char*>(base + 2), 5);
    Entry& entry = record.entry;
    // For level 1 this size also counts the extension headers that follow the base header; they
    // are subtracted below.
    uint64_t packed = Get32(base + 7);
    entry.size = Get32(base + 11);
    Extensions x;
    std::string header;
    std::size_t ext_start = 0;
    std::size_t next_size = 0;
    if (record.level == 0 || record.level == 1) {
      // Byte 0 counts the header without its first two bytes (size and checksum); e.g. 34 there
      // means 36 bytes are read.
      const std::size_t header_size = std::size_t{base[0]} + 2;
      // The fixed fields, an empty name and its CRC: anything shorter is no header.
      if (header_size < 24) return kErrorHeaderInvalidSize;
      header.resize(header_size);
      if (at + header_size > file_size || !file_->ReadAt(at, header.data(), header_size)) return kErrorUnexpectedEof;
      const auto* h = reinterpret_cast<const unsigned char*>(header.data());
      unsigned sum = 0;
      // Levels 0 and 1 carry an 8-bit checksum: the low byte of the sum of every byte from offset
      // 2 to the end must equal byte 1.
      for (std::size_t i = 2; i < header_size; ++i) sum += h[i];
      if ((sum & 0xFF) != h[1]) return kErrorHeaderCrc;
      const std::size_t name_length = h[21];
      if (22 + name_length + 2 > header_size) return kErrorHeaderInvalidSize;
      x.name.assign(reinterpret_cast<const char*>(h + 22), name_length);
      x.has_name = true;
      record.crc = Get16(h + 22 + name_length);
      entry.dos_time = Get32(h + 15);
      entry.mtime = UnixFromDosTime(entry.dos_time);
      entry.attributes = h[19];
      if (record.level == 1) {
        // Level 1 needs, after the name, the 2-byte CRC, the OS byte and the 2-byte size of the
        // first extension, which ends the header.
        if (22 + name_length + 5 > header_size) return kErrorHeaderInvalidSize;
        entry.os_type = h[22 + name_length + 2];
        next_size = Get16(h + header_size - 2);
      }
      // Level 1 extensions follow the header in the file; level 0 leaves next_size at 0, so it has
      // none.
      ext_start = header_size;
    } else if (record.level == 2) {
      // Level 2 stores the full header length, extensions included, as 16 bits at offset 0; 26
      // bytes is its fixed part.
      const std::size_t header_size = Get16(base);
      if (header_size < 26) return kErrorHeaderInvalidSize;
      header.resize(header_size);
      if (at + header_size > file_size || !file_->ReadAt(at, header.data(), header_size)) return kErrorUnexpectedEof;
      const auto* h = reinterpret_cast<const unsigned char*>(header.data());
      entry.mtime = static_cast<int32_t>(Get32(h + 15));
      entry.dos_time = DosTimeFromUnix(entry.mtime);
      record.crc = Get16(h + 21);
      entry.os_type = h[23];
      next_size = Get16(h + 24);
      ext_start = 26;
    } else {
      return kErrorHeaderBroken;  // level 3 and unknown levels
    }
    // The extension headers: inside the header for level 2, after it for level 1.
    uint64_t position = at + ext_start;
    uint64_t ext_total = 0;
    int guard = 0;
    // Each extension's last two bytes give the next one's size, 0 ending the chain; the 4096 guard
    // and the minimum of 3 stop endless or zero-length chains.
    while (next_size != 0) {
      if (++guard > 4096 || next_size < 3) return kErrorHeaderBroken;
      std::string ext(next_size, '\0');
      if (record.level == 2) {
        // Level 2 extensions must lie wholly inside the header already read.
        if (ext_start + next_size > header.size()) return kErrorHeaderInvalidSize;
        ext.assign(header, ext_start, next_size);
      } else if (position + next_size > file_size || !file_->ReadAt(position, ext.data(), next_size)) {
        return kErrorUnexpectedEof;
      }
      ParseExtension(reinterpret_cast<const unsigned char*>(ext.data()), next_size, ext_start, x);
      ext_start += next_size;
      position += next_size;
      ext_total += next_size;
      next_size = Get16(reinterpret_cast<const unsigned char*>(ext.data()) + ext.size() - 2);
    }
    // The CRC-16 covers the whole level 2 header with its CRC field zeroed, the same state in
    // which FinishHeader computes it.
    if (x.crc_at && record.level == 2) {
      std::string copy = header;
      copy[x.crc_at] = copy[x.crc_at + 1] = 0;
      if (Crc16(0, copy.data(), copy.size()) != x.header_crc) return kErrorHeaderCrc;
    }
    if (record.level == 1) {
      // E.g. a packed size of 1000 with 30 bytes of extensions leaves 970 data bytes starting
      // after the last extension.
      if (ext_total > packed) return kErrorHeaderInvalidSize;
      packed -= ext_total;
      record.data_offset = position;
    } else {
      record.data_offset = at + header.size();
    }
    // 64-bit sizes from 0x42 replace the 32-bit ones, after the level 1 subtraction.
    if (x.has_sizes) {
      packed = x.packed64;
      entry.size = x.size64;
    }
    if (x.has_attributes) entry.attributes = x.attributes;
    if (x.has_unix_time) entry.mtime = x.unix_time;
    // Applied after the Unix time, so the 0x41 time wins when both are present.
    if (x.has_file_time) entry.mtime = UnixFromFileTime(x.file_time);
    if (x.has_unix_time || x.has_file_time) entry.dos_time = DosTimeFromUnix(entry.mtime);
    record.data_size = packed;
    // Written as a subtraction so a huge packed size cannot overflow data_offset + packed.
    if (record.data_offset > file_size || packed > file_size - record.data_offset) return kErrorHeaderInvalidSize;
    record.end = record.data_offset + packed;
    // The name: the folder extension (0xFF between parts) and the file name.
    std::string raw = x.has_folder ? x.folder : "";
    for (char& c : raw)
      if (static_cast<unsigned char>(c) == 0xFF) c = '\\';
    if (!raw.empty() && raw.back() != '\\') raw += '\\';
    raw += x.name;
    entry.stored_name = raw;
    // Names are read as UTF-8 only when the OS byte is 'U' and the bytes are valid UTF-8;
    // otherwise they are converted from Shift-JIS.
    const bool utf8 = entry.os_type == 'U' && IsValidUtf8(raw);
    std::string name = utf8 ? raw : SjisToUtf8(raw);
    for (char& c : name)
      if (c == '\\') c = '/';
    entry.is_dir = record.method == "-lhd-";
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    entry.name = name;
    entry.packed = packed;
    entry.crc = record.crc;
    entry.method = record.method;
    // Keeps the read-only, hidden, system, folder and archive bits, then sets folder (0x10) or
    // archive (0x20) from the method.
    entry.attributes = (entry.attributes & 0x37) | (entry.is_dir ? 0x10 : 0x20);
    entry.position = at;
    records_.push_back(std::move(record));
    // The next header is read right after this entry's packed data.
    at = records_.back().end;
  }
  return kOk;
}

// One Data object serves every entry: its record pointer is moved on each pass, so it reads the
// current entry only during that visit call. Folders get no data, and a visitor result other than
// kOk stops the walk and is returned.
int LzhReader::Walk(const EntryVisitor& visit) {
  struct Data final : EntryData {
    LzhReader* reader;
    const LzhRecord* record;
    int ReadAll(DataSink& sink) override { return reader->ReadEntry(*record, sink); }
  } data;
  data.reader = this;
  for (const LzhRecord& record : records_) {
    data.record = &record;
    const int result = visit(record.entry, record.entry.is_dir ? nullptr : &data);
    if (result != kOk) return result;
  }
  return kOk;
}

int LzhReader::ReadEntry(const LzhRecord& record, DataSink& sink) {
  uint64_t offset = record.data_offset;
  uint64_t remaining = record.data_size;
  uint16_t crc = 0;
  if (record.method == "-lh0-" || record.method == "-lz4-") {
    // Stored data must be exactly the original size, since it is copied without decoding.
    if (record.data_size != record.entry.size) return kErrorBrokenData;
    // Clamping to at least 1 gives an empty entry a buffer; the loop then does not run and the CRC
    // stays 0.
    std::vector<char> buffer(static_cast<std::size_t>(std::clamp<uint64_t>(remaining, 1, kChunk)));
    while (remaining > 0) {
      const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(remaining, buffer.size()));
      if (!file_->ReadAt(offset, buffer.data(), n)) return kErrorUnexpectedEof;
      crc = Crc16(crc, buffer.data(), n);
      if (!sink.Write(buffer.data(), n)) return kErrorCannotWrite;
      offset += n;
      remaining -= n;
    }
  } else {
    const int bits = DictionaryBits(record.method);
    if (bits == 0) return kErrorMethod;
    // Serves the decoder from this entry's packed bytes only, returning 0 once they are used up or
    // a read fails.
    const PackedSource source = [&](unsigned char* data, std::size_t size) -> std::size_t {
      const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(size, remaining));
      if (n == 0 || !file_->ReadAt(offset, data, n)) return 0;
      offset += n;
      remaining -= n;
      return n;
    };
    if (const int error = Decode(bits, source, record.entry.size, sink, crc); error != kOk) return error;
  }
  return crc == record.crc ? kOk : kErrorFileCrc;
}

// Copies from the header start to the record's end, so level 1 extensions and packed data are
// included.
int LzhReader::CopyRaw(const LzhRecord& record, OutFile& out) {
  std::vector<char> buffer(
      static_cast<std::size_t>(std::clamp<uint64_t>(record.end - record.header_offset, 1, kChunk)));
  for (uint64_t at = record.header_offset; at < record.end;) {
    const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(record.end - at, buffer.size()));
    if (!file_->ReadAt(at, buffer.data(), n)) return kErrorUnexpectedEof;
    if (!out.Write(buffer.data(), n)) return kErrorCannotWrite;
    at += n;
  }
  return kOk;
}

// ---- writing ------------------------------------------------------------------------------------------

namespace {

struct Header {
  std::string bytes;
  std::size_t crc_field = 0;  // the header CRC extension's value
};

// Level 2 header with the sizes and the file CRC to be patched.
Header MakeHeader(const char* method, const std::string& utf8_name, bool folder, const FileStatus& status) {
  // Names go out in Shift-JIS unless the conversion loses characters or does not round-trip back
  // to the same UTF-8; then the UTF-8 name is stored and the OS byte becomes 'U'.
  bool lossless = false;
  std::string stored = Utf8ToSjis(utf8_name, &lossless);
  const bool utf8 = !lossless || SjisToUtf8(stored) != utf8_name;
  if (utf8) stored = utf8_name;
  std::string folder_part, file_part = stored;
  // A folder entry stores its whole name as the folder part, ending in a slash, with an empty file
  // name.
  if (!folder) {
    const std::size_t slash = stored.rfind('/');
    if (slash != std::string::npos) {
      folder_part = stored.substr(0, slash + 1);
      file_part = stored.substr(slash + 1);
    }
  } else {
    folder_part = stored + "/";
    file_part.clear();
  }
  // 0xFF separates folder parts, as ReadHeaders expects.
  for (char& c : folder_part)
    if (c == '/') c = static_cast<char>(0xFF);
  Header h;
  std::string& b = h.bytes;
  // Fixed layout: size at 0, method at 2, packed at 7, original at 11, time at 15, attribute byte
  // at 19, level at 20, file CRC at 21, OS at 23, first extension size at 24.
  Put16(b, 0);  // total size, below
  b += method;
  Put32(b, 0);  // packed
  Put32(b, 0);  // original
  Put32(b, static_cast<uint32_t>(status.mtime));
  b += '\x20';
  b += '\x02';
  Put16(b, 0);            // file CRC
  b += utf8 ? 'U' : 'W';  // the creating system ('U': the names are UTF-8)
  // Each extension begins with its own size, which is the previous one's next-size field; the
  // first lands at offset 24, the level 2 header's first extension size.
  const auto ext = [&b](char type, const std::string& data) {
    Put16(b, static_cast<uint32_t>(data.size() + 3));  // the size of this extension (the previous' next field)
    b += type;
    b += data;
  };
  ext('\x00', std::string(2, '\0'));
  // Points at the two data bytes of the 0x00 extension: 24 + 2 + 1 = 27.
  h.crc_field = b.size() - 2;
  ext('\x01', file_part);
  if (!folder_part.empty()) ext('\x02', folder_part);
  std::string attributes;
  // Keeps the read-only, hidden, system and archive bits and adds 0x10 for folders.
  Put16(attributes, (status.attributes & 0x27) | (folder ? 0x10 : 0));
  ext('\x40', attributes);
  Put16(b, 0);                            // no further extension
  // E.g. a 256-byte header grows to 257.
  if ((b.size() & 0xFF) == 0) b += '\0';  // a size whose low byte is 0 would read as the end mark
  b[0] = static_cast<char>(b.size() & 0xFF);
  b[1] = static_cast<char>(b.size() >> 8);
  return h;
}

// Sizes above 32 bits are refused since no 0x42 extension is written. The header CRC is computed
// while its field is still zero, so calling this twice on one Header would fold the first CRC into
// the second.
bool FinishHeader(Header& h, OutFile& out, uint64_t at, uint64_t packed, uint64_t size, uint16_t crc) {
  if (packed > 0xFFFFFFFFu || size > 0xFFFFFFFFu) return false;
  std::string& b = h.bytes;
  std::string fields;
  Put32(fields, static_cast<uint32_t>(packed));
  Put32(fields, static_cast<uint32_t>(size));
  b.replace(7, 8, fields);
  std::string crc_bytes;
  Put16(crc_bytes, crc);
  b.replace(21, 2, crc_bytes);
  const uint16_t header_crc = Crc16(0, b.data(), b.size());
  std::string hc;
  Put16(hc, header_crc);
  b.replace(h.crc_field, 2, hc);
  return out.WriteAt(at, b.data(), b.size());
}

// Counts every byte handed to Write, even when the write fails; the count becomes the packed size.
class OutSink final : public DataSink {
 public:
  explicit OutSink(OutFile& out) : out_(out) {}
  bool Write(const void* data, std::size_t size) override {
    written += size;
    return out_.Write(data, size);
  }
  uint64_t written = 0;

 private:
  OutFile& out_;
};

}  // namespace

// The header goes out once to reserve its place and is then rewritten in place with the header CRC
// filled in.
int WriteFolderEntry(OutFile& out, const std::string& name, const FileStatus& status) {
  Header h = MakeHeader("-lhd-", name, true, status);
  const uint64_t at = out.Tell();
  if (!out.Write(h.bytes.data(), h.bytes.size())) return kErrorCannotWrite;
  return FinishHeader(h, out, at, 0, 0, 0) ? kOk : kErrorCannotWrite;
}

// Writes a placeholder header, compresses the file right after it, then rewrites the header at
// `at` with the packed size, original size and CRC; empty files are stored as "-lh0-" with no
// data.
int WriteFileEntry(EngineFs& fs, OutFile& out, const std::string& path, const std::string& name,
                   const FileStatus& status, Progress* progress) {
  std::unique_ptr<InFile> in = fs.OpenRead(path);
  if (!in) return kErrorFileOpen;
  const uint64_t size = in->Size();
  // The limit matches what FinishHeader can store.
  if (size > 0xFFFFFFFFu) return kErrorNotSupport;
  Header h = MakeHeader(size == 0 ? "-lh0-" : "-lh5-", name, false, status);
  const uint64_t at = out.Tell();
  if (!out.Write(h.bytes.data(), h.bytes.size())) return kErrorCannotWrite;
  Entry entry;
  entry.name = name;
  entry.size = size;
  if (progress && !progress->Report(Progress::kBegin, entry, path, 0)) return kErrorUserCancel;
  uint64_t offset = 0;
  const PackedSource read = [&](unsigned char* data, std::size_t n) -> std::size_t {
    const std::size_t got = in->ReadSome(offset, data, n);
    offset += got;
    return got;
  };
  OutSink sink(out);
  uint64_t original = 0;
  uint16_t crc = 0;
  if (size > 0) {
    if (const int error = EncodeLh5(read, sink, original, crc); error != kOk) return error;
    // A read length that differs from the size taken at open fails the entry.
    if (original != size) return kErrorCannotRead;
  }
  if (!FinishHeader(h, out, at, sink.written, size, crc)) return kErrorCannotWrite;
  if (progress && !progress->Report(Progress::kEnd, entry, path, size)) return kErrorUserCancel;
  return kOk;
}

// The single zero byte that ReadHeaders reads as the end mark.
bool WriteEnd(OutFile& out) { return out.Write("\0", 1); }

}  // namespace karvo::arc::lzh
