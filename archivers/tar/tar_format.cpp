// TAR, TGZ and GZ reading and writing (see tar_format.h).
#include "archivers/tar/tar_format.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "archivers/read_ahead.h"
#include "platform/text/codepage.h"

namespace karvo::arc::tar {

namespace {

constexpr std::size_t kBlock = 512;
constexpr std::size_t kChunk = kIoChunk;
// Caps the text of long-name, long-link and pax entries, and of a sparse map kept in the data, at
// 1 MiB.
constexpr uint64_t kMaxMetaSize = 1 << 20;  // long names and pax records

// Names that are not valid UTF-8 are taken as Shift-JIS.
std::string NameToUtf8(const std::string& bytes) { return IsValidUtf8(bytes) ? bytes : SjisToUtf8(bytes); }

}  // namespace

// Bytes of the archive in order: the file itself or the gzip stream inflated.
class ByteSource {
 public:
  // Buffers no larger than the file asks for: a small archive does not pay for the large ones.
  ByteSource(InFile& file, bool gzip) : file_(file), gzip_(gzip) {
    // Clamped to at least 1 and at most kChunk. For example, a 100-byte archive gets a 100-byte
    // buffer and an empty one gets 1 byte.
    const auto size = static_cast<std::size_t>(std::clamp<uint64_t>(file.Size(), 1, kChunk));
    if (gzip_) {
      ahead_ = std::make_unique<ReadAhead>(file, size);
    } else {
      in_.resize(size);
    }
  }
  ~ByteSource() {
    // inflateEnd only after inflateInit2 has succeeded, which is when `started_` becomes true.
    if (started_) inflateEnd(&z_);
  }

  // Fills up to `size` bytes; fewer only at the end. Sets error() on broken data.
  std::size_t Read(void* data, std::size_t size) {
    if (!gzip_) return ReadPlain(static_cast<char*>(data), size);
    std::size_t done = 0;
    // Stops when `size` bytes are produced, the last member has ended, or an error is set. The
    // caller sees a short count and checks error().
    while (done < size && !ended_ && error_ == kOk) {
      if (!started_) {
        // Window bits 15 + 16 tell zlib to expect a gzip wrapper around the deflate data.
        if (inflateInit2(&z_, 15 + 16) != Z_OK) {
          error_ = kErrorMoreHeapMemory;
          break;
        }
        // The members' CRC is checked here (Crc32 is several times faster than zlib's own).
        inflateValidate(&z_, 0);
        // The header is requested only at the first initialisation, since `started_` stays true
        // for the life of the source.
        if (want_header_) {
          header_.name = name_buffer_;
          header_.name_max = sizeof name_buffer_ - 1;
          inflateGetHeader(&z_, &header_);
        }
        started_ = true;
      }
      // Once inflate has used up the input, KeepTail saves its last bytes before the next piece
      // replaces them. A member's trailer may straddle two pieces.
      if (z_.avail_in == 0) {
        KeepTail();
        const std::span<const unsigned char> piece = ahead_->Read(offset_);
        // Input that runs out before the stream has ended means the file is cut short.
        if (piece.empty()) {
          error_ = kErrorUnexpectedEof;
          break;
        }
        offset_ += piece.size();
        chunk_ = piece.data();
        in_filled_ = piece.size();
        z_.next_in = const_cast<Bytef*>(chunk_);
        z_.avail_in = static_cast<uInt>(piece.size());
      }
      Bytef* const out = static_cast<Bytef*>(data) + done;
      z_.next_out = out;
      // avail_out is a uInt, so each inflate call is given at most 1 GiB of output room.
      z_.avail_out = static_cast<uInt>(std::min<std::size_t>(size - done, 1u << 30));
      const uInt before = z_.avail_out;
      const int status = inflate(&z_, Z_NO_FLUSH);
      const std::size_t produced = before - z_.avail_out;
      done += produced;
      // The CRC and the size of the member are accumulated over exactly the bytes this call
      // produced.
      member_crc_ = Crc32(member_crc_, out, produced);
      member_size_ += produced;
      if (status == Z_STREAM_END && !TrailerMatches()) {
        error_ = kErrorBrokenData;
      } else if (status == Z_STREAM_END) {
        member_crc_ = 0;
        member_size_ = 0;
        // Another gzip member may follow (concatenated streams).
        if (z_.avail_in == 0 && offset_ >= file_.Size()) {
          ended_ = true;
        } else {
          inflateReset(&z_);
        }
      } else if (status != Z_OK && status != Z_BUF_ERROR) {
        error_ = status == Z_MEM_ERROR ? kErrorMoreHeapMemory : kErrorBrokenData;
      }
    }
    return done;
  }

  bool ReadExact(void* data, std::size_t size) { return Read(data, size) == size; }

  bool Skip(uint64_t size) {
    if (!gzip_) {
      // A plain file is skipped by moving the offset, but never past the end. For example, with a
      // 1000-byte file at offset 900, a skip of 200 fails.
      if (size > file_.Size() - std::min(offset_, file_.Size())) return false;
      offset_ += size;
      return true;
    }
    // A gzip stream has to be decoded to skip, so skipped data still passes the CRC and size
    // checks.
    std::vector<char>& scratch = Scratch();
    while (size > 0) {
      const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(size, scratch.size()));
      if (Read(scratch.data(), n) != n) return false;
      size -= n;
    }
    return true;
  }

  // Reads to the end so that the gzip trailer (CRC and size) is checked.
  int Drain() {
    if (!gzip_) return kOk;
    std::vector<char>& scratch = Scratch();
    while (!ended_ && error_ == kOk) Read(scratch.data(), scratch.size());
    return error_;
  }

  int error() const { return error_; }
  bool gzip() const { return gzip_; }
  uint64_t offset() const { return offset_; }
  void WantHeader() { want_header_ = true; }
  std::string StoredName() const {
    // A name is returned only when zlib has read the whole header, which `done` set to 1 shows.
    return header_.done == 1 && header_.name ? std::string(reinterpret_cast<const char*>(name_buffer_)) : "";
  }
  int64_t StoredTime() const { return header_.done == 1 ? static_cast<int64_t>(header_.time) : 0; }
  // One buffer for the entries' data, skipping and draining: allocated once, not per entry.
  std::vector<char>& Scratch() {
    if (scratch_.empty())
      scratch_.resize(static_cast<std::size_t>(std::clamp<uint64_t>(file_.Size(), 64 << 10, kChunk)));
    return scratch_;
  }

 private:
  // Before the input buffer is filled again: the last bytes read so far, where a member's trailer may
  // have begun.
  void KeepTail() {
    // Keeps the last 8 bytes seen across refills. The old tail moves left by n and the last n
    // bytes of the chunk are appended. For example, a chunk of 3 bytes keeps 5 old bytes followed
    // by those 3.
    const std::size_t n = std::min(in_filled_, kTrailer);
    std::memmove(tail_, tail_ + n, kTrailer - n);
    if (n) std::memcpy(tail_ + kTrailer - n, chunk_ + in_filled_ - n, n);
    in_filled_ = 0;
  }

  // Whether the trailer just read (CRC-32 and size of the member) matches the data.
  bool TrailerMatches() const {
    unsigned char trailer[kTrailer];
    // After Z_STREAM_END the trailer is the 8 bytes just before next_in. `here` of them lie in the
    // current chunk and the rest end `tail_`. For example, with next_in at chunk+3 the trailer is
    // tail_[3..8) followed by chunk[0..3).
    const std::size_t here = std::min(static_cast<std::size_t>(z_.next_in - chunk_), kTrailer);
    std::memcpy(trailer, tail_ + here, kTrailer - here);
    std::memcpy(trailer + kTrailer - here, z_.next_in - here, here);
    // The trailer holds only 32 bits of the size, so the size is compared modulo 2^32.
    return Get32(trailer) == member_crc_ && Get32(trailer + 4) == static_cast<uint32_t>(member_size_);
  }

  // A plain tar is read through a buffer: one read per header would cost a system call each.
  std::size_t ReadPlain(char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
      // A miss happens when the offset lies outside the cached range [cached_at_, cached_at_ +
      // cached_).
      if (offset_ < cached_at_ || offset_ >= cached_at_ + cached_) {
        // A request at least as large as the buffer goes straight to the file, so the data is not
        // copied twice.
        if (size - done >= in_.size()) {  // large reads go straight to the file
          const std::size_t n = file_.ReadSome(offset_, data + done, size - done);
          if (n == 0) break;
          offset_ += n;
          done += n;
          continue;
        }
        cached_at_ = offset_;
        cached_ = file_.ReadSome(offset_, in_.data(), in_.size());
        // 0 bytes means end of file or a read error. The short count is returned and the caller
        // decides.
        if (cached_ == 0) break;
      }
      const std::size_t n =
          std::min<std::size_t>(static_cast<std::size_t>(cached_at_ + cached_ - offset_), size - done);
      std::memcpy(data + done, in_.data() + (offset_ - cached_at_), n);
      offset_ += n;
      done += n;
    }
    return done;
  }

  InFile& file_;
  bool gzip_;
  static constexpr std::size_t kTrailer = 8;
  std::vector<unsigned char> in_;         // a plain file's buffer
  std::unique_ptr<ReadAhead> ahead_;      // a gzip stream's input
  const unsigned char* chunk_ = nullptr;  // the input given to inflate, `in_filled_` bytes
  std::size_t in_filled_ = 0;
  unsigned char tail_[kTrailer] = {};  // the last bytes of the input before chunk_
  uint32_t member_crc_ = 0;            // of the current gzip member's data so far
  uint64_t member_size_ = 0;
  std::vector<char> scratch_;
  uint64_t cached_at_ = 0;  // the plain file's bytes in in_
  std::size_t cached_ = 0;
  // The inflate state, set up on the first Read and reset between concatenated members.
  z_stream z_{};
  gz_header header_{};
  Bytef name_buffer_[1024] = {};
  bool want_header_ = false;
  bool started_ = false;
  bool ended_ = false;
  int error_ = kOk;
  uint64_t offset_ = 0;
};

namespace {

// Octal (or base-256 when the first byte has its high bit set).
bool ParseNumber(const unsigned char* p, std::size_t size, uint64_t& value) {
  value = 0;
  // Base-256 is taken only with a first byte of exactly 0x80, a positive value, and a field of at
  // least 9 bytes. Checking `value >> 56` before each shift refuses values over 64 bits. For
  // example, a 12-byte field must have its first three data bytes zero for its value to fit.
  if (p[0] & 0x80) {
    if (p[0] != 0x80 || size < 9) return false;
    for (std::size_t i = 1; i < size; ++i) {
      if (value >> 56) return false;
      value = (value << 8) | p[i];
    }
    return true;
  }
  std::size_t i = 0;
  while (i < size && (p[i] == ' ' || p[i] == 0)) ++i;
  bool any = false;
  for (; i < size && p[i] >= '0' && p[i] <= '7'; ++i) {
    // Checking the top three bits before multiplying by 8 keeps the value within 64 bits.
    if (value >> 60) return false;
    value = value * 8 + (p[i] - '0');
    any = true;
  }
  for (; i < size; ++i)
    if (p[i] != ' ' && p[i] != 0) return false;
  (void)any;  // an empty field is 0
  return true;
}

bool ChecksumOk(const unsigned char* h) {
  uint64_t stored = 0;
  if (!ParseNumber(h + 148, 8, stored)) return false;
  unsigned long sum = 0;
  long signed_sum = 0;
  for (std::size_t i = 0; i < kBlock; ++i) {
    // The 8 checksum bytes count as blanks. Both the unsigned sum and the signed-char sum are
    // accepted.
    const unsigned char c = (i >= 148 && i < 156) ? ' ' : h[i];
    sum += c;
    signed_sum += static_cast<signed char>(c);
  }
  return stored == sum || static_cast<long>(stored) == signed_sum;
}

std::string Field(const unsigned char* p, std::size_t size) {
  // The field ends at the first NUL, or at `size` when there is none. A full 100-byte name has no
  // terminator.
  std::size_t n = 0;
  while (n < size && p[n]) ++n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

bool AllZero(const unsigned char* p) {
  for (std::size_t i = 0; i < kBlock; ++i)
    if (p[i]) return false;
  return true;
}

// A sparse file's stored pieces: `size` bytes of data belong at `offset`; the rest of the file is zeros.
struct SparseChunk {
  uint64_t offset = 0;
  uint64_t size = 0;
};

// More pieces than this are taken as a hostile header, not a file.
constexpr std::size_t kMaxSparseChunks = 1 << 20;

// What the records of a pax header say about the next entry.
struct PaxRecords {
  std::string path, link;
  uint64_t size = 0;
  bool has_size = false;
  int64_t mtime = 0;
  bool has_mtime = false;
  // Sparse files as GNU tar and bsdtar write them in pax form (versions 0.0, 0.1 and 1.0).
  bool sparse = false;
  int sparse_major = 0;
  std::string sparse_name;
  uint64_t sparse_size = 0;
  std::vector<SparseChunk> sparse_map;
  bool sparse_map_broken = false;

  // Called after each entry, so pax records apply only to the entry that follows them. Global 'g'
  // records are never stored.
  void Clear() { *this = PaxRecords{}; }
};

// Parsing stops at the first non-digit. Empty or non-numeric text gives 0.
uint64_t DecimalOf(const std::string& text) { return std::strtoull(text.c_str(), nullptr, 10); }

// "offset,size,offset,size,..." of version 0.1.
void ParseSparseMap(const std::string& text, PaxRecords& pax) {
  std::vector<uint64_t> numbers;
  // The bound includes the end of the text, so a trailing comma adds an empty field read as 0. For
  // example "1,2," gives three numbers, an odd count that marks the map broken, and an empty value
  // does too.
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t comma = text.find(',', at);
    if (comma == std::string::npos) comma = text.size();
    numbers.push_back(DecimalOf(text.substr(at, comma - at)));
    // Stops collecting once the count is over the limit. The check after the loop then marks the
    // map broken.
    if (numbers.size() > 2 * kMaxSparseChunks) break;
    at = comma + 1;
  }
  if (numbers.size() % 2 != 0 || numbers.size() > 2 * kMaxSparseChunks) {
    pax.sparse_map_broken = true;
    return;
  }
  for (std::size_t i = 0; i < numbers.size(); i += 2) pax.sparse_map.push_back({numbers[i], numbers[i + 1]});
}

// "length key=value\n" records.
void ParsePax(const std::string& text, PaxRecords& pax) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t space = text.find(' ', at);
    if (space == std::string::npos) break;
    uint64_t length = 0;
    for (std::size_t i = at; i < space; ++i) {
      // A non-digit in the length stops all further parsing. The `length > text.size()` test stops
      // the number from overflowing.
      if (text[i] < '0' || text[i] > '9' || length > text.size()) return;
      length = length * 10 + static_cast<uint64_t>(text[i] - '0');
    }
    // `length` counts the whole record, digits, blank and newline included. For example "12
    // path=abc\n" has length 12, and the record becomes the 8 bytes "path=abc". A length that runs
    // past the text or leaves no room after the blank stops parsing.
    if (length == 0 || at + length > text.size() || space + 1 >= at + length) return;
    const std::string record = text.substr(space + 1, at + length - space - 2);
    at += length;
    const std::size_t eq = record.find('=');
    // A record without '=' is skipped, but the records after it are still read.
    if (eq == std::string::npos) continue;
    const std::string key = record.substr(0, eq), value = record.substr(eq + 1);
    if (key == "path") {
      pax.path = value;
    } else if (key == "linkpath") {
      pax.link = value;
    } else if (key == "size") {
      pax.size = DecimalOf(value);
      pax.has_size = true;
    } else if (key == "mtime") {
      pax.mtime = std::strtoll(value.c_str(), nullptr, 10);
      pax.has_mtime = true;
    } else if (key.compare(0, 11, "GNU.sparse.") == 0) {
      pax.sparse = true;
      const std::string what = key.substr(11);
      if (what == "major") pax.sparse_major = static_cast<int>(DecimalOf(value));
      if (what == "name") pax.sparse_name = value;
      if (what == "realsize" || what == "size") pax.sparse_size = DecimalOf(value);
      if (what == "map") ParseSparseMap(value, pax);
      // In version 0.0 each "offset" opens a piece and the next "numbytes" gives that piece its
      // size. A "numbytes" with no open piece marks the map broken.
      if (what == "offset") pax.sparse_map.push_back({DecimalOf(value), 0});
      if (what == "numbytes") {
        if (pax.sparse_map.empty() || pax.sparse_map.size() > kMaxSparseChunks)
          pax.sparse_map_broken = true;
        else
          pax.sparse_map.back().size = DecimalOf(value);
      }
    }
  }
}

// The pieces of an old-style GNU sparse header ('S'): four in the header, 21 in each extension block.
bool ReadOldSparseMap(ByteSource& source, const unsigned char* header, std::vector<SparseChunk>& map,
                      uint64_t& real_size) {
  const auto take = [&map](const unsigned char* p, int count) {
    // Each piece takes 24 bytes, a 12-byte offset then a 12-byte size. An empty slot, zero with a
    // NUL first byte, ends the list early.
    for (int i = 0; i < count; ++i, p += 24) {
      uint64_t offset = 0, size = 0;
      if (!ParseNumber(p, 12, offset) || !ParseNumber(p + 12, 12, size)) return false;
      if (offset == 0 && size == 0 && p[0] == 0) break;
      map.push_back({offset, size});
    }
    return true;
  };
  // The header holds four slots starting at byte 386, the real size at byte 483 and the extension
  // flag at byte 482.
  if (!take(header + 386, 4) || !ParseNumber(header + 483, 12, real_size)) return false;
  bool extended = header[482] != 0;
  unsigned char block[kBlock];
  while (extended) {
    // Each extension block holds 21 pieces and its own continue flag at byte 504. The piece count
    // is checked before every block, so a chain of blocks cannot grow the map without bound.
    if (map.size() > kMaxSparseChunks || !source.ReadExact(block, kBlock) || !take(block, 21)) return false;
    extended = block[504] != 0;
  }
  return true;
}

// The map of version 1.0, stored in decimal lines before the data and padded to a whole block.
// `stored` counts down the bytes of the entry's data this uses.
bool ReadSparseMapFromData(ByteSource& source, uint64_t& stored, std::vector<SparseChunk>& map) {
  // The map is read in whole blocks, taken out of the entry's stored data. When this returns,
  // `stored` counts only the data that follows the map.
  std::string text;
  std::size_t at = 0;
  const auto next_number = [&](uint64_t& value) {
    for (;;) {
      const std::size_t end = text.find('\n', at);
      if (end != std::string::npos) {
        value = DecimalOf(text.substr(at, end - at));
        at = end + 1;
        return true;
      }
      // Fails when less than a block of the entry is left or the text passes 1 MiB without a line
      // end.
      if (stored < kBlock || text.size() > kMaxMetaSize) return false;
      char block[kBlock];
      if (!source.ReadExact(block, kBlock)) return false;
      stored -= kBlock;
      text.append(block, kBlock);
    }
  };
  uint64_t count = 0;
  // The first line is the count of pieces. Each piece is then an offset line and a size line.
  if (!next_number(count) || count > kMaxSparseChunks) return false;
  for (uint64_t i = 0; i < count; ++i) {
    SparseChunk chunk;
    if (!next_number(chunk.offset) || !next_number(chunk.size)) return false;
    map.push_back(chunk);
  }
  return true;
}

// Pieces in order, inside the file, and no more data than the entry stores.
bool SparseMapValid(const std::vector<SparseChunk>& map, uint64_t real_size, uint64_t stored) {
  uint64_t end = 0, data = 0;
  for (const SparseChunk& chunk : map) {
    // Pieces must come in order without overlapping and lie inside the real size. The test is
    // written as offset > real_size - size so no sum can overflow. For example, with a real size
    // of 100, a piece at 90 with size 20 is refused because 90 > 80.
    if (chunk.offset < end || chunk.size > real_size || chunk.offset > real_size - chunk.size) return false;
    end = chunk.offset + chunk.size;
    data += chunk.size;
  }
  // The pieces together may not claim more bytes than the entry stores.
  return data <= stored;
}

// Copies `count` bytes of the entry's data to the sink; `remaining` counts what is left of the entry.
int CopyData(ByteSource& source, DataSink& sink, uint64_t count, uint64_t& remaining) {
  while (count > 0) {
    // Straight into the sink's own room where it has some, else through the scratch buffer.
    std::span<char> buffer = sink.Space();
    // The sink's own room spares a copy. Otherwise the source's scratch buffer carries the data.
    if (buffer.empty()) buffer = source.Scratch();
    const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(count, buffer.size()));
    // A short read reports the source's own error if it has one, or else the end of the data.
    if (!source.ReadExact(buffer.data(), n)) return source.error() != kOk ? source.error() : kErrorUnexpectedEof;
    remaining -= n;
    count -= n;
    if (!sink.Write(buffer.data(), n)) return kErrorCannotWrite;
  }
  return source.error();
}

class StreamData final : public EntryData {
 public:
  StreamData(ByteSource& source, uint64_t size) : source_(source), remaining_(size) {}
  // `remaining_` is both the count and the counter. After ReadAll, or when the visitor never calls
  // it, it tells WalkTar how much data is still to skip.
  int ReadAll(DataSink& sink) override { return CopyData(source_, sink, remaining_, remaining_); }
  uint64_t remaining() const { return remaining_; }

 private:
  ByteSource& source_;
  uint64_t remaining_;
};

// A sparse file whole: the stored pieces in their places and zeros between them.
class SparseData final : public EntryData {
 public:
  SparseData(ByteSource& source, uint64_t stored, std::vector<SparseChunk> map, uint64_t real_size)
      : source_(source), remaining_(stored), map_(std::move(map)), real_size_(real_size) {}
  int ReadAll(DataSink& sink) override {
    // Gaps before, between and after the pieces become zeros. For example, pieces {10,5} and
    // {20,5} with a real size of 30 write 10 zeros, 5 bytes of data, 5 zeros, 5 bytes of data and
    // 5 zeros.
    uint64_t at = 0;
    for (const SparseChunk& chunk : map_) {
      if (!Zeros(sink, chunk.offset - at)) return kErrorCannotWrite;
      if (const int error = CopyData(source_, sink, chunk.size, remaining_); error != kOk) return error;
      at = chunk.offset + chunk.size;
    }
    return Zeros(sink, real_size_ - at) ? kOk : kErrorCannotWrite;
  }
  uint64_t remaining() const { return remaining_; }

 private:
  bool Zeros(DataSink& sink, uint64_t count) {
    // The zero buffer is made on first need, sized to that run but at most kChunk. Longer runs
    // later loop over it.
    if (count > 0 && zeros_.empty()) zeros_.assign(static_cast<std::size_t>(std::min<uint64_t>(count, kChunk)), 0);
    while (count > 0) {
      const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(count, zeros_.size()));
      if (!sink.Write(zeros_.data(), n)) return false;
      count -= n;
    }
    return true;
  }

  ByteSource& source_;
  uint64_t remaining_;
  std::vector<SparseChunk> map_;
  uint64_t real_size_;
  std::vector<char> zeros_;
};

}  // namespace

TarKind DetectKind(InFile& file) {
  unsigned char head[kBlock] = {};
  const std::size_t n = file.ReadSome(0, head, sizeof head);
  // The bzip2 magic is checked first, so such a file is recognised and later refused rather than
  // read as tar.
  if (n >= 3 && head[0] == 'B' && head[1] == 'Z' && head[2] == 'h') return TarKind::kBzip2;
  if (n >= 2 && head[0] == 0x1f && head[1] == 0x8b) {
    // A gzip file whose first 512 decoded bytes form a valid, non-zero tar header is a tgz.
    // Otherwise it is plain gzip, unless inflating found broken data. A gzip of fewer than 512
    // bytes ends short without an error and so counts as plain gzip.
    ByteSource source(file, true);
    unsigned char block[kBlock];
    if (source.ReadExact(block, kBlock) && !AllZero(block) && ChecksumOk(block)) return TarKind::kTarGz;
    return source.error() == kErrorBrokenData ? TarKind::kNone : TarKind::kGz;
  }
  if (n == kBlock && !AllZero(head) && ChecksumOk(head)) return TarKind::kTar;
  // A tar with no entries is two zero blocks, so the second block must be zero as well.
  if (n == kBlock && AllZero(head)) {
    // An empty archive: only the end blocks.
    unsigned char next[kBlock];
    if (file.ReadAt(kBlock, next, kBlock) && AllZero(next)) return TarKind::kTar;
  }
  return TarKind::kNone;
}

int TarReader::Open(std::unique_ptr<InFile> file, const std::string& archive_name, std::unique_ptr<TarReader>& reader) {
  if (!file) return kErrorArcFileOpen;
  const TarKind kind = DetectKind(*file);
  if (kind == TarKind::kNone) return kErrorNotArcFile;
  if (kind == TarKind::kBzip2) return kErrorNotSupport;
  // The single entry of a plain .gz: the archive's name without ".gz" (or ".z").
  std::string base = archive_name;
  // Folders are dropped and then the last extension, whatever it is. For example
  // "dir/notes.txt.gz" gives "notes.txt" and "data.bin" gives "data". A name whose only dot is
  // first, such as ".gz", stays whole.
  if (const std::size_t slash = base.find_last_of("/\\"); slash != std::string::npos) base = base.substr(slash + 1);
  if (const std::size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0) base = base.substr(0, dot);
  reader.reset(new TarReader(std::move(file), kind, base));
  return kOk;
}

int TarReader::Walk(const EntryVisitor& visit) {
  // Both tgz and plain gzip are read through inflate. Only a plain tar is read directly.
  ByteSource source(*file_, kind_ != TarKind::kTar);
  if (kind_ == TarKind::kGz) return WalkGz(source, visit);
  return WalkTar(source, visit);
}

int TarReader::WalkGz(ByteSource& source, const EntryVisitor& visit) {
  // The size is known only at the end of the stream (the trailer's 32 bits wrap): a first pass counts it.
  ByteSource counter(*file_, true);
  counter.WantHeader();
  std::vector<char>& buffer = counter.Scratch();
  uint64_t total = 0;
  for (std::size_t n; (n = counter.Read(buffer.data(), buffer.size())) > 0;) total += n;
  // Drain reports a truncated stream or a bad trailer before any entry is shown.
  if (const int error = counter.Drain(); error != kOk) return error;
  Entry entry;
  entry.size = total;
  const std::string stored = counter.StoredName();
  entry.stored_name = stored.empty() ? gz_name_ : stored;
  entry.name = stored.empty() ? gz_name_ : NameToUtf8(stored);
  // Only the last component of a stored name is kept, so a gzip header cannot direct the output
  // into folders.
  if (const std::size_t slash = entry.name.find_last_of("/\\"); slash != std::string::npos)
    entry.name = entry.name.substr(slash + 1);
  entry.packed = file_->Size();
  entry.mtime = counter.StoredTime();
  entry.dos_time = DosTimeFromUnix(entry.mtime);
  entry.attributes = 0x20;
  entry.method = "gzip";
  struct Whole final : EntryData {
    explicit Whole(ByteSource& s) : source(s) {}
    ByteSource& source;
    int ReadAll(DataSink& sink) override {
      std::vector<char>& chunk = source.Scratch();
      // Copies until Read returns 0. Drain then reads on to the end so the trailer is checked even
      // after a short write.
      for (std::size_t n; (n = source.Read(chunk.data(), chunk.size())) > 0;)
        if (!sink.Write(chunk.data(), n)) return kErrorCannotWrite;
      return source.Drain();
    }
  } data(source);
  return visit(entry, &data);
}

int TarReader::WalkTar(ByteSource& source, const EntryVisitor& visit) {
  unsigned char h[kBlock];
  std::string long_name, long_link;
  PaxRecords pax;
  const uint64_t file_size = file_->Size();
  for (;;) {
    // The header's offset is kept as the entry's position.
    const uint64_t header_at = source.offset();
    if (!source.ReadExact(h, kBlock)) {
      // A tar without its end blocks still ends cleanly at a block boundary.
      return source.error() != kOk && source.error() != kErrorUnexpectedEof ? source.error() : kOk;
    }
    // The first zero block ends the archive. For tgz, Drain still reads on to verify the gzip
    // trailer.
    if (AllZero(h)) return source.Drain();
    if (!ChecksumOk(h)) return kErrorHeaderBroken;
    uint64_t size = 0;
    if (!ParseNumber(h + 124, 12, size)) return kErrorHeaderBroken;
    const char type = static_cast<char>(h[156]);
    // 'L' holds a long name, 'K' a long link target and 'x' pax records for the next entry. 'g' is
    // read and its data skipped without effect.
    if (type == 'L' || type == 'K' || type == 'x' || type == 'g') {
      if (size > kMaxMetaSize) return kErrorHeaderInvalidSize;
      std::string text(static_cast<std::size_t>(size), '\0');
      if (!source.ReadExact(text.data(), text.size())) return kErrorUnexpectedEof;
      // Data is padded to a whole block. For example, size 100 skips 412 more bytes, and size 512
      // skips none.
      if (!source.Skip((kBlock - size % kBlock) % kBlock)) return kErrorUnexpectedEof;
      // c_str() cuts the text at its first NUL, which drops the terminator and the padding.
      if (type == 'L') long_name = text.c_str();
      if (type == 'K') long_link = text.c_str();
      if (type == 'x') ParsePax(text, pax);
      continue;
    }
    Entry entry;
    std::string name = Field(h, 100);
    if (std::memcmp(h + 257, "ustar", 5) == 0) {
      const std::string prefix = Field(h + 345, 155);
      // Only the POSIX "ustar\0" magic joins the prefix. The GNU "ustar  " form uses those bytes
      // for other fields.
      if (!prefix.empty() && std::memcmp(h + 257, "ustar  ", 7) != 0) name = prefix + "/" + name;
    }
    if (!long_name.empty()) name = long_name;
    if (pax.sparse && !pax.sparse_name.empty()) pax.path = pax.sparse_name;
    // The name comes from the pax path first, then the long name, then the header. A pax path is
    // taken as UTF-8 without conversion.
    entry.stored_name = pax.path.empty() ? name : pax.path;
    entry.name = pax.path.empty() ? NameToUtf8(name) : pax.path;
    if (pax.has_size) size = pax.size;
    uint64_t mode = 0, mtime = 0;
    // A field that does not parse leaves mode or mtime at 0.
    ParseNumber(h + 100, 8, mode);
    ParseNumber(h + 136, 12, mtime);
    entry.mtime = pax.has_mtime ? pax.mtime : static_cast<int64_t>(mtime);
    entry.dos_time = DosTimeFromUnix(entry.mtime);
    entry.link_target = !pax.link.empty() ? pax.link : !long_link.empty() ? long_link : Field(h + 157, 100);
    long_name.clear();
    long_link.clear();
    // A sparse file: its map (in the pax records, the old GNU header or the start of the data) and its
    // real size; what the header calls its size is what is stored.
    const bool old_sparse = type == 'S';
    const bool sparse = old_sparse || (pax.sparse && (type == '0' || type == '\0'));
    std::vector<SparseChunk> sparse_map;
    // By default the real size and the stored size are the header's size. Sparse entries change
    // one or both below.
    uint64_t real_size = size;
    uint64_t stored = size;
    if (old_sparse) {
      if (!ReadOldSparseMap(source, h, sparse_map, real_size)) return kErrorHeaderBroken;
    } else if (sparse) {
      if (pax.sparse_map_broken) return kErrorHeaderBroken;
      sparse_map = std::move(pax.sparse_map);
      real_size = pax.sparse_size;
      // Version 1 keeps its map at the start of the data, which shrinks `stored`.
      if (pax.sparse_major >= 1 && !ReadSparseMapFromData(source, stored, sparse_map)) return kErrorHeaderBroken;
    }
    if (sparse && !SparseMapValid(sparse_map, real_size, stored)) return kErrorHeaderBroken;
    pax.Clear();
    // A folder is type '5' or any name ending in '/'. The trailing slashes are then trimmed, but a
    // lone "/" is kept.
    entry.is_dir = type == '5' || (!entry.name.empty() && entry.name.back() == '/');
    while (entry.name.size() > 1 && entry.name.back() == '/') entry.name.pop_back();
    // "./name" as tar writes it from "." is "name"; the "." folder itself is no entry.
    while (entry.name.size() > 2 && entry.name.compare(0, 2, "./") == 0) entry.name.erase(0, 2);
    const bool self = entry.name == "." || entry.name == "./";
    const bool regular = type == '0' || type == '\0' || type == '7' || old_sparse;
    entry.is_link = !entry.is_dir && !regular;  // links, devices and pipes are never written
    // Folders store no data. Hard and symbolic links keep the header size so any data after them
    // is still skipped.
    if (entry.is_dir || type == '1' || type == '2') size = entry.is_dir ? 0 : size;
    entry.size = sparse ? real_size : size;
    entry.packed = size;
    entry.attributes = entry.is_dir ? 0x10 : 0x20;
    if (!(mode & 0200)) entry.attributes |= 1;
    entry.method = "-----";
    entry.os_type = 3;
    entry.position = header_at;
    // A plain tar says how much data follows: it must be in the file.
    if (!source.gzip() && stored > file_size - std::min(file_size, source.offset())) return kErrorHeaderInvalidSize;
    // Only one of the two data objects gets a non-zero size, so only the one given to the visitor
    // can consume data.
    StreamData data(source, regular && !sparse ? stored : 0);
    SparseData sparse_data(source, sparse ? stored : 0, std::move(sparse_map), real_size);
    EntryData* contents = !regular || entry.is_dir ? nullptr : sparse ? static_cast<EntryData*>(&sparse_data) : &data;
    // The "." folder is not passed to the visitor, but its data and padding are still skipped.
    const int result = self ? kOk : visit(entry, contents);
    if (result != kOk) return result;
    // What the visitor did not read is skipped, followed by the padding, which comes from the
    // header size.
    const uint64_t rest = !regular ? size : sparse ? sparse_data.remaining() : data.remaining();
    if (!source.Skip(rest + (kBlock - size % kBlock) % kBlock)) {
      return source.error() != kOk ? source.error() : kErrorUnexpectedEof;
    }
  }
}

// ---- writing ------------------------------------------------------------------------------------------

class TarWriter::Sink {
 public:
  Sink(OutFile& out, int level) : out_(out), level_(level), buffer_(kChunk) {
    // A level of 0 or more turns on a gzip wrapper, with the level capped at 9. A negative level
    // writes the tar bytes unchanged.
    if (level_ >= 0) deflateInit2(&z_, std::min(level_, 9), Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  }
  ~Sink() {
    if (level_ >= 0) deflateEnd(&z_);
  }
  bool Write(const void* data, std::size_t size, bool finish = false) {
    // A plain write of 0 bytes, such as Finish's flush in plain mode, still writes nothing.
    if (level_ < 0) return size == 0 || out_.Write(data, size);
    z_.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    z_.avail_in = static_cast<uInt>(size);
    for (;;) {
      z_.next_out = buffer_.data();
      z_.avail_out = static_cast<uInt>(buffer_.size());
      const int status = deflate(&z_, finish ? Z_FINISH : Z_NO_FLUSH);
      if (status == Z_STREAM_ERROR) return false;
      const std::size_t n = buffer_.size() - z_.avail_out;
      if (n && !out_.Write(buffer_.data(), n)) return false;
      // Without finish, the loop ends once all input is taken and the output buffer was not
      // filled, because a full buffer may mean more output is pending. With finish it runs until
      // Z_STREAM_END.
      if (finish ? status == Z_STREAM_END : (z_.avail_in == 0 && z_.avail_out != 0)) return true;
    }
  }

 private:
  OutFile& out_;
  int level_;
  z_stream z_{};
  std::vector<unsigned char> buffer_;
};

TarWriter::TarWriter(OutFile& out, int gzip_level) : sink_(std::make_unique<Sink>(out, gzip_level)) {}
TarWriter::~TarWriter() = default;

int TarWriter::Put(const void* data, std::size_t size) { return sink_->Write(data, size) ? kOk : kErrorCannotWrite; }

namespace {

void Octal(unsigned char* field, std::size_t width, uint64_t value) {
  // width - 1 digits and a NUL; base-256 when the value does not fit.
  if (width >= 9 && value >> (3 * (width - 1))) {
    field[0] = 0x80;
    for (std::size_t i = width; i-- > 1;) {
      field[i] = static_cast<unsigned char>(value & 0xFF);
      value >>= 8;
    }
    return;
  }
  // Digits are zero-padded and end in a NUL. For example, width 8 with value 0644 gives
  // "0000644\0".
  field[width - 1] = 0;
  for (std::size_t i = width - 1; i-- > 0;) {
    field[i] = static_cast<unsigned char>('0' + (value & 7));
    value >>= 3;
  }
}

}  // namespace

int TarWriter::Header(const std::string& name, char type, uint64_t size, const FileStatus& status) {
  if (name.size() > 100) {
    // GNU long name: an 'L' entry whose data is the name.
    FileStatus meta;
    // The long-name entry's size includes the name's NUL, and its data is padded to a whole block.
    // The real header that follows then carries the first 100 bytes of the name.
    if (const int error = Header("././@LongLink", 'L', name.size() + 1, meta); error != kOk) return error;
    std::string data = name;
    data.resize((name.size() + 1 + kBlock - 1) / kBlock * kBlock, '\0');
    if (const int error = Put(data.data(), data.size()); error != kOk) return error;
  }
  unsigned char h[kBlock] = {};
  std::memcpy(h, name.data(), std::min<std::size_t>(name.size(), 100));
  // Folders get mode 0755, read-only files 0444 and other files 0644. Owner and group are 0.
  Octal(h + 100, 8, type == '5' ? 0755 : (status.attributes & 1) ? 0444 : 0644);
  Octal(h + 108, 8, 0);
  Octal(h + 116, 8, 0);
  Octal(h + 124, 12, size);
  Octal(h + 136, 12, static_cast<uint64_t>(std::max<int64_t>(status.mtime, 0)));
  std::memset(h + 148, ' ', 8);
  h[156] = static_cast<unsigned char>(type);
  // The 8 bytes are the magic "ustar" with its NUL and the version "00".
  std::memcpy(h + 257,
              "ustar\0"
              "00",
              8);
  unsigned sum = 0;
  for (const unsigned char c : h) sum += c;
  // The sum is taken with the checksum field as eight blanks. It is then written as six digits and
  // a NUL, followed by a blank in the last byte.
  Octal(h + 148, 7, sum);
  h[155] = ' ';
  return Put(h, kBlock);
}

int TarWriter::AddFolder(const std::string& name, const FileStatus& status) {
  // Folder names get a trailing '/', and a tar reader also takes that as the mark of a folder.
  return Header(name + "/", '5', 0, status);
}

int TarWriter::AddFile(EngineFs& fs, const std::string& path, const std::string& name, const FileStatus& status,
                       Progress* progress) {
  std::unique_ptr<InFile> in = fs.OpenRead(path);
  if (!in) return kErrorFileOpen;
  const uint64_t size = in->Size();
  if (const int error = Header(name, '0', size, status); error != kOk) return error;
  Entry entry;
  entry.name = name;
  entry.size = size;
  if (progress && !progress->Report(Progress::kBegin, entry, path, 0)) return kErrorUserCancel;
  // The buffer matches the file's size, capped at kChunk, with at least 1 byte for an empty file.
  std::vector<char> buffer(static_cast<std::size_t>(std::clamp<uint64_t>(size, 1, kChunk)));
  uint64_t offset = 0;
  while (offset < size) {
    const std::size_t n = in->ReadSome(offset, buffer.data(), buffer.size());
    // The size was fixed when the header was written, so a file that ends early cannot be
    // completed and fails.
    if (n == 0) return kErrorCannotRead;
    if (const int error = Put(buffer.data(), n); error != kOk) return error;
    offset += n;
  }
  static const char zeros[kBlock] = {};
  // The file's data is padded with zeros to a whole block.
  if (size % kBlock) return Put(zeros, kBlock - size % kBlock);
  if (progress && !progress->Report(Progress::kEnd, entry, path, size)) return kErrorUserCancel;
  return kOk;
}

int TarWriter::Finish() {
  static const char zeros[2 * kBlock] = {};
  // Two zero blocks end the archive. The finish flag also completes the gzip stream when one is in
  // use.
  return sink_->Write(zeros, sizeof zeros, true) ? kOk : kErrorCannotWrite;
}

int GzipFile(EngineFs& fs, const std::string& path, OutFile& out, int level, const std::string& stored_name,
             int64_t mtime) {
  std::unique_ptr<InFile> in = fs.OpenRead(path);
  if (!in) return kErrorFileOpen;
  z_stream z{};
  // Same gzip wrapper as the writer. A negative level falls back to 6 and higher levels are capped
  // at 9.
  if (deflateInit2(&z, level < 0 ? 6 : std::min(level, 9), Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return kErrorMoreHeapMemory;
  gz_header header{};
  std::string name = stored_name;
  // The name is copied into a local string so the header points at memory that lives until
  // deflateEnd.
  header.name = reinterpret_cast<Bytef*>(name.data());
  header.time = static_cast<uLong>(std::max<int64_t>(mtime, 0));
  header.os = 0;
  deflateSetHeader(&z, &header);
  std::vector<unsigned char> buffer(kChunk), output(kChunk);
  uint64_t offset = 0;
  const uint64_t size = in->Size();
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
      offset += n;
    }
    z.next_in = buffer.data();
    z.avail_in = static_cast<uInt>(n);
    // Z_FINISH is given once all input has been read. An empty file gets it on the first pass with
    // no input.
    const int flush = offset >= size ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = output.data();
      z.avail_out = static_cast<uInt>(output.size());
      const int status = deflate(&z, flush);
      const std::size_t produced = output.size() - z.avail_out;
      if (produced && !out.Write(output.data(), produced)) result = kErrorCannotWrite;
      // Z_STREAM_END ends the outer loop after the last output has been written.
      if (status == Z_STREAM_END) done = true;
    } while (z.avail_out == 0 && result == kOk);
  }
  deflateEnd(&z);
  return result;
}

}  // namespace karvo::arc::tar
