// LZH -lh5-/-lh6-/-lh7- decoding and -lh5- encoding (see lzh_codec.h).
#include "archivers/lzh/lzh_codec.h"

#include <algorithm>
#include <array>
#include <queue>
#include <vector>

namespace karvo::arc::lzh {

namespace {

// Match lengths start at 3, so length symbol 256 means 3 bytes and the last symbol, 509, means
// 256.
constexpr int kThreshold = 3;                          // shortest match
constexpr int kMaxMatch = 256;                         // longest match
// Symbols 0..255 are literal bytes and 256..509 are match lengths.
constexpr int kNC = 256 + kMaxMatch - kThreshold + 1;  // literal and length symbols (510)
constexpr int kCBit = 9;
// Of these, t symbols 0..2 code runs of zero lengths and 3..18 code the lengths 1..16.
constexpr int kNT = 19;  // symbols of the tree that codes the literal/length code lengths
constexpr int kTBit = 5;
// Decoder and encoder both keep every code within 16 bits, so the decoder's one lookup table has
// 2^16 entries.
constexpr int kMaxCodeLength = 16;

// ---- bits in ---------------------------------------------------------------------------------------------

class BitReader {
 public:
  // The window is filled at construction, so the first Peek already finds its bits.
  explicit BitReader(const PackedSource& source) : source_(source) { Fill(); }

  // The next n (<= 16) bits without taking them.
  unsigned Peek(int n) {
    if (count_ < n) Fill();
    // Bits are kept left-aligned in the 64-bit window, so its top n bits are the next n of the
    // stream.
    return static_cast<unsigned>((window_ >> (64 - n)));
  }
  void Skip(int n) {
    if (count_ < n) Fill();
    window_ <<= n;
    count_ -= n;
    if (count_ < 0) {
      overrun_ += -count_;
      count_ = 0;
    }
  }
  unsigned Get(int n) {
    if (n == 0) return 0;
    const unsigned v = Peek(n);
    Skip(n);
    return v;
  }
  // Bits read past the end of the packed data (a little is normal at the very end).
  int64_t overrun() const { return overrun_; }

 private:
  // Whole bytes are loaded until more than 56 bits are held, which leaves room for any 16-bit
  // Peek. The source is asked for up to 64 KiB at a time.
  void Fill() {
    while (count_ <= 56) {
      if (pos_ == size_) {
        size_ = source_(buffer_.data(), buffer_.size());
        pos_ = 0;
        // At the end of the source, zero bits are supplied instead. Because pos_ and size_ are
        // both 0 after that, the source is asked again on each later Fill.
        if (size_ == 0) {
          // Past the end: zeros.
          count_ += 8;
          continue;
        }
      }
      // Each new byte goes directly below the bits already held. With count_ 0 it lands in bits
      // 63..56.
      window_ |= static_cast<uint64_t>(buffer_[pos_++]) << (56 - count_);
      count_ += 8;
    }
  }

  const PackedSource& source_;
  std::array<unsigned char, 65536> buffer_{};
  std::size_t pos_ = 0;
  std::size_t size_ = 0;
  uint64_t window_ = 0;
  int count_ = 0;
  int64_t overrun_ = 0;
};

// A canonical Huffman code decoded through one table of the next 16 bits.
class Decoder {
 public:
  // false when the lengths do not form a complete code.
  bool Build(const uint8_t* lengths, int count) {
    // The t, c and p decoders are rebuilt for every block, so the single-symbol state from a
    // previous block is cleared first.
    single_ = -1;
    // The value 0xFFFF marks unfilled entries. A code that passes the completeness check below
    // fills all of them.
    table_.assign(1 << kMaxCodeLength, 0xFFFF);
    lengths_.assign(lengths, lengths + count);
    std::array<int, kMaxCodeLength + 1> per_length{};
    for (int i = 0; i < count; ++i) {
      if (lengths[i] > kMaxCodeLength) return false;
      if (lengths[i]) ++per_length[lengths[i]];
    }
    uint32_t code = 0;
    std::array<uint32_t, kMaxCodeLength + 2> next{};
    for (int len = 1; len <= kMaxCodeLength; ++len) {
      next[len] = code;
      // Canonical numbering: the first code of each length follows the last code of the shorter
      // lengths, doubled.
      code = (code + per_length[len]) << 1;
    }
    // A complete code ends at exactly 2^17. For two symbols of length 1: next[1]=0,
    // code=(0+2)<<1=4, and fifteen more doublings give 4<<15 = 2^17. A single used symbol, or
    // none, fails here, which is why such trees use Single instead.
    if (code != (1u << (kMaxCodeLength + 1))) return false;  // over- or under-subscribed
    for (int symbol = 0; symbol < count; ++symbol) {
      const int len = lengths[symbol];
      if (!len) continue;
      // Each code is left-aligned to 16 bits and fills 2^(16-len) entries. Any 16-bit peek that
      // starts with the code therefore finds its symbol; a 1-bit code 0 fills entries 0..32767.
      const uint32_t first = next[len]++ << (kMaxCodeLength - len);
      const uint32_t span = 1u << (kMaxCodeLength - len);
      std::fill(table_.begin() + first, table_.begin() + first + span, static_cast<uint16_t>(symbol));
    }
    return true;
  }
  // With one symbol the code takes no bits: Read returns this symbol without consuming any input.
  void Single(int symbol) {
    single_ = symbol;
    lengths_.assign(static_cast<std::size_t>(symbol) + 1, 0);
  }
  int Read(BitReader& bits) const {
    if (single_ >= 0) return single_;
    const uint16_t symbol = table_[bits.Peek(kMaxCodeLength)];
    // Only the symbol's own code length is consumed from the 16 bits peeked.
    bits.Skip(lengths_[symbol]);
    return symbol;
  }

 private:
  std::vector<uint16_t> table_;
  std::vector<uint8_t> lengths_;
  int single_ = -1;
};

// The count of lengths comes in nbit bits. A count of 0 means a one-symbol tree whose symbol
// follows in another nbit bits. The t tree calls this with 19 symbols, 5 bits and special 3; the p
// tree passes -1, so it never reads zero runs.
bool ReadTreeLengths(BitReader& bits, int count, int nbit, int special, Decoder& decoder) {
  const int n = static_cast<int>(bits.Get(nbit));
  if (n == 0) {
    const int symbol = static_cast<int>(bits.Get(nbit));
    if (symbol >= count) return false;
    decoder.Single(symbol);
    return true;
  }
  if (n > count) return false;
  std::vector<uint8_t> lengths(count, 0);
  int i = 0;
  while (i < n) {
    // Lengths 0..6 take 3 bits. The value 7 is followed by one 1 bit per extra step and a closing
    // 0, so 111 1 1 0 gives 9.
    int len = static_cast<int>(bits.Peek(3));
    if (len == 7) {
      // 7 and more: as many further 1 bits as the length exceeds 7.
      bits.Skip(3);
      while (bits.Get(1) == 1) {
        if (++len > kMaxCodeLength) return false;
      }
    } else {
      bits.Skip(3);
    }
    lengths[i++] = static_cast<uint8_t>(len);
    // Right after the third length, a 2-bit count of up to 3 zero lengths follows.
    if (i == special) {
      int zeros = static_cast<int>(bits.Get(2));
      while (zeros-- > 0 && i < count) lengths[i++] = 0;
    }
  }
  return decoder.Build(lengths.data(), count);
}

// t symbols here mean: 0 is one zero length, 1 is 3..18 zeros (4 extra bits), 2 is 20..531 zeros
// (9 extra bits), and 3..18 are the lengths 1..16.
bool ReadLiteralLengths(BitReader& bits, const Decoder& t, Decoder& c) {
  const int n = static_cast<int>(bits.Get(kCBit));
  if (n == 0) {
    const int symbol = static_cast<int>(bits.Get(kCBit));
    if (symbol >= kNC) return false;
    c.Single(symbol);
    return true;
  }
  if (n > kNC) return false;
  std::vector<uint8_t> lengths(kNC, 0);
  int i = 0;
  while (i < n) {
    const int code = t.Read(bits);
    if (code <= 2) {
      int zeros = code == 0   ? 1
                  : code == 1 ? static_cast<int>(bits.Get(4)) + 3
                              : static_cast<int>(bits.Get(kCBit)) + 20;
      // A zero run that would pass the 510 literal/length entries is rejected instead of being cut
      // short.
      if (i + zeros > kNC) return false;
      while (zeros-- > 0) lengths[i++] = 0;
    } else {
      lengths[i++] = static_cast<uint8_t>(code - 2);
    }
  }
  return c.Build(lengths.data(), kNC);
}

}  // namespace

int Decode(int dictionary_bits, const PackedSource& source, uint64_t original_size, DataSink& sink, uint16_t& crc) {
  // Position symbol 0 is distance 0, and symbol k > 0 covers 2^(k-1)..2^k-1. There are 14 symbols
  // for lh5, which fit in 4 bits; lh6 and lh7 have 16 and 17, which need 5 bits.
  const int np = dictionary_bits + 1;
  const int pbit = dictionary_bits <= 13 ? 4 : 5;
  const std::size_t dictionary_size = std::size_t{1} << dictionary_bits;
  // The window starts filled with spaces, so a match reaching before the first output byte copies
  // spaces.
  std::vector<unsigned char> window(dictionary_size, ' ');
  const std::size_t mask = dictionary_size - 1;
  std::size_t position = 0;  // in the window
  // Bytes are handed on once pending reaches the window size. At that point position has wrapped
  // to the oldest pending byte, so they go out before the next byte would overwrite it.
  std::size_t pending = 0;   // bytes before `position` not yet given to the sink
  uint64_t produced = 0;
  crc = 0;
  BitReader bits(source);
  Decoder t, c, p;
  int block_left = 0;
  const auto flush = [&]() -> bool {
    // The pending range starts at position - pending, wrapped into the window. It is written in at
    // most two pieces when it crosses the window end. The CRC covers exactly the bytes the sink
    // gets.
    std::size_t start = (position - pending) & mask;
    while (pending > 0) {
      const std::size_t n = std::min(pending, dictionary_size - start);
      crc = Crc16(crc, window.data() + start, n);
      if (!sink.Write(window.data() + start, n)) return false;
      pending -= n;
      start = (start + n) & mask;
    }
    return true;
  };
  while (produced < original_size) {
    if (block_left == 0) {
      // Each block starts with a 16-bit count of codes (at most 65535), then the t, c and p trees
      // in that order. A count of 0 is broken data.
      block_left = static_cast<int>(bits.Get(16));
      if (block_left == 0) return kErrorBrokenData;
      if (!ReadTreeLengths(bits, kNT, kTBit, 3, t) || !ReadLiteralLengths(bits, t, c) ||
          !ReadTreeLengths(bits, np, pbit, -1, p))
        return kErrorHuffmanCode;
    }
    --block_left;
    const int code = c.Read(bits);
    if (code < 256) {
      window[position] = static_cast<unsigned char>(code);
      position = (position + 1) & mask;
      ++produced;
      if (++pending == dictionary_size && !flush()) return kErrorCannotWrite;
    } else {
      // The length is code - 253: code 256 gives 3 and code 509 gives 256.
      uint64_t length = static_cast<uint64_t>(code - 256 + kThreshold);
      int distance_bits = p.Read(bits);
      // This value is the distance minus 1: 2^(k-1) plus k-1 extra bits. Symbol 5 with extra bits
      // 0011 gives 16+3 = 19, so the copy starts 20 bytes back.
      std::size_t distance =
          distance_bits == 0 ? 0 : (std::size_t{1} << (distance_bits - 1)) + bits.Get(distance_bits - 1);
      if (distance >= dictionary_size) return kErrorBrokenData;
      // A match longer than what the entry still holds is broken data and is not truncated.
      if (length > original_size - produced) return kErrorBrokenData;  // more than the entry holds
      std::size_t from = (position - distance - 1) & mask;
      // The copy goes byte by byte so that overlapping matches work. With distance 0 (one byte
      // back) and length 5, the last byte is repeated five times.
      while (length-- > 0) {
        window[position] = window[from];
        position = (position + 1) & mask;
        from = (from + 1) & mask;
        ++produced;
        if (++pending == dictionary_size && !flush()) return kErrorCannotWrite;
      }
    }
    if (bits.overrun() > 64) return kErrorUnexpectedEof;
  }
  // The bytes after the last full window are handed on at the end.
  if (!flush()) return kErrorCannotWrite;
  return kOk;
}

// ---- encoding ------------------------------------------------------------------------------------------

namespace {

// The encoder always writes -lh5-: an 8 KiB window and 14 position symbols coded in 4 bits.
constexpr int kDictionaryBits = 13;
constexpr std::size_t kWindow = std::size_t{1} << kDictionaryBits;
constexpr int kNP = kDictionaryBits + 1;
constexpr int kPBit = 4;
// A block is closed after 16384 codes, well below the 65535 that the 16-bit block count allows.
constexpr std::size_t kBlockCodes = 16384;

class BitWriter {
 public:
  explicit BitWriter(DataSink& out) : out_(out) {}
  // Bits go most significant first and fill each byte from the top. This matches the left-aligned
  // reading in BitReader.
  void Put(uint32_t value, int n) {
    for (int i = n - 1; i >= 0; --i) {
      current_ = static_cast<unsigned char>((current_ << 1) | ((value >> i) & 1));
      if (++count_ == 8) {
        buffer_.push_back(static_cast<char>(current_));
        count_ = 0;
        current_ = 0;
      }
    }
    // The sink is written once 64 KiB have gathered.
    if (buffer_.size() >= 65536) Flush();
  }
  bool Finish() {
    // The last partial byte is padded with zero bits.
    if (count_) Put(0, 8 - count_);
    return Flush();
  }
  bool Flush() {
    // The buffer is cleared even when the write fails. ok_ stays false from then on, so every
    // later Flush and Finish reports the failure.
    if (!buffer_.empty() && !out_.Write(buffer_.data(), buffer_.size())) ok_ = false;
    buffer_.clear();
    return ok_;
  }
  bool ok() const { return ok_; }

 private:
  DataSink& out_;
  std::string buffer_;
  unsigned char current_ = 0;
  int count_ = 0;
  bool ok_ = true;
};

// Code lengths (at most 16) for the frequencies; symbols with frequency 0 get 0.
std::vector<uint8_t> CodeLengths(std::vector<uint32_t> freq) {
  const int n = static_cast<int>(freq.size());
  std::vector<uint8_t> lengths(n, 0);
  for (;;) {
    struct Node {
      uint64_t weight;
      int index;
      bool operator>(const Node& o) const { return weight > o.weight || (weight == o.weight && index > o.index); }
    };
    std::priority_queue<Node, std::vector<Node>, std::greater<Node>> heap;
    // Leaves take indices 0..n-1 and internal nodes take n upward.
    std::vector<int> parent(2 * n, -1);
    int next = n;
    for (int i = 0; i < n; ++i)
      if (freq[i]) heap.push({freq[i], i});
    // Zero or one used symbol returns all-zero lengths.
    if (heap.size() < 2) return lengths;  // the caller handles 0 or 1 symbol
    while (heap.size() > 1) {
      const Node a = heap.top();
      heap.pop();
      const Node b = heap.top();
      heap.pop();
      parent[a.index] = parent[b.index] = next;
      heap.push({a.weight + b.weight, next++});
    }
    bool fits = true;
    for (int i = 0; i < n; ++i) {
      if (!freq[i]) continue;
      int depth = 0;
      // The number of edges to the root is the symbol's code length.
      for (int k = i; parent[k] >= 0; k = parent[k]) ++depth;
      lengths[i] = static_cast<uint8_t>(std::min(depth, 255));
      if (depth > kMaxCodeLength) fits = false;
    }
    if (fits) return lengths;
    for (uint32_t& f : freq)
      if (f) f = (f + 1) / 2;
  }
}

// Uses the same numbering as Decoder::Build, so written codes read back as the same symbols. For
// lengths {2,1,2}, symbol 1 gets 0, symbol 0 gets 10 and symbol 2 gets 11.
std::vector<uint32_t> CanonicalCodes(const std::vector<uint8_t>& lengths) {
  std::array<int, kMaxCodeLength + 1> per_length{};
  for (const uint8_t len : lengths)
    if (len) ++per_length[len];
  std::array<uint32_t, kMaxCodeLength + 2> next{};
  uint32_t code = 0;
  for (int len = 1; len <= kMaxCodeLength; ++len) {
    next[len] = code;
    code = (code + per_length[len]) << 1;
  }
  std::vector<uint32_t> codes(lengths.size(), 0);
  for (std::size_t s = 0; s < lengths.size(); ++s)
    if (lengths[s]) codes[s] = next[lengths[s]]++;
  return codes;
}

// `only` ends as the last used index, which matters only when the count is 1. When nothing is used
// it keeps the caller's value.
int UsedSymbols(const std::vector<uint32_t>& freq, int& only) {
  int used = 0;
  for (std::size_t i = 0; i < freq.size(); ++i)
    if (freq[i]) {
      ++used;
      only = static_cast<int>(i);
    }
  return used;
}

// The inverse of ReadTreeLengths. Trailing zero lengths are dropped from the count. Lengths of 7
// and more are written as 7, then len-7 one bits and a zero.
void WriteTreeLengths(BitWriter& bits, const std::vector<uint8_t>& lengths, int nbit, int special) {
  int n = static_cast<int>(lengths.size());
  while (n > 0 && lengths[n - 1] == 0) --n;
  bits.Put(static_cast<uint32_t>(n), nbit);
  int i = 0;
  while (i < n) {
    const int len = lengths[i++];
    if (len <= 6) {
      bits.Put(static_cast<uint32_t>(len), 3);
    } else {
      bits.Put(7, 3);
      for (int k = 7; k < len; ++k) bits.Put(1, 1);
      bits.Put(0, 1);
    }
    // After the third entry, up to 3 following zero lengths are folded into a 2-bit count. Any
    // further zeros are written as plain length 0.
    if (i == special) {
      int zeros = 0;
      while (zeros < 3 && i < n && lengths[i] == 0) {
        ++zeros;
        ++i;
      }
      bits.Put(static_cast<uint32_t>(zeros), 2);
    }
  }
}

struct Code {
  uint16_t symbol;    // literal or 256 + length - 3
  uint16_t distance;  // match distance - 1
};

// Returns the number of significant bits of distance-1: 0→0, 1→1, 19 (10011)→5, the inverse of the
// decoder's reconstruction.
int PositionSymbol(unsigned distance) {
  int bits = 0;
  while (distance) {
    ++bits;
    distance >>= 1;
  }
  return bits;
}

// Writes one block in the order Decode reads it: code count, t tree, c lengths coded with t, p
// tree, then the codes themselves.
void WriteBlock(BitWriter& bits, const std::vector<Code>& codes) {
  std::vector<uint32_t> c_freq(kNC, 0), p_freq(kNP, 0);
  for (const Code& code : codes) {
    ++c_freq[code.symbol];
    if (code.symbol >= 256) ++p_freq[PositionSymbol(code.distance)];
  }
  bits.Put(static_cast<uint32_t>(codes.size()), 16);
  int c_only = 0, p_only = 0;
  const int c_used = UsedSymbols(c_freq, c_only);
  // When a single literal/length symbol is used, the one-symbol form is written instead of a code.
  std::vector<uint8_t> c_len = c_used > 1 ? CodeLengths(c_freq) : std::vector<uint8_t>(kNC, 0);
  std::vector<uint32_t> c_code = CanonicalCodes(c_len);
  // The literal/length code lengths, coded with the "t" tree (0, 1, 2 are runs of zero lengths).
  std::vector<std::pair<int, int>> t_items;  // t symbol, extra value
  if (c_used > 1) {
    int n = kNC;
    while (n > 0 && c_len[n - 1] == 0) --n;
    for (int i = 0; i < n;) {
      if (c_len[i] == 0) {
        int run = 0;
        while (i + run < n && c_len[i + run] == 0) ++run;
        i += run;
        while (run > 0) {
          // Runs of 1 or 2 become separate 0 symbols, and 3..18 becomes symbol 1 with run-3. A run
          // of 19 is one 0 plus 18 through symbol 1, because 4 bits stop at 18 and symbol 2 starts
          // at 20. Runs from 20 use symbol 2, e.g. 25 as extra 5.
          if (run <= 2) {
            t_items.push_back({0, 0});
            --run;
          } else if (run <= 18) {
            t_items.push_back({1, run - 3});
            run = 0;
          } else if (run == 19) {
            t_items.push_back({0, 0});
            t_items.push_back({1, 15});
            run = 0;
          } else {
            const int take = std::min(run, 20 + 511);
            t_items.push_back({2, take - 20});
            run -= take;
          }
        }
      } else {
        // A nonzero length L becomes t symbol L+2.
        t_items.push_back({c_len[i] + 2, 0});
        ++i;
      }
    }
  }
  std::vector<uint32_t> t_freq(kNT, 0);
  for (const auto& item : t_items) ++t_freq[item.first];
  int t_only = 0;
  const int t_used = UsedSymbols(t_freq, t_only);
  // If every item uses the same t symbol, t is written in its one-symbol form and the items carry
  // no code bits, which matches Decoder::Single reading none.
  std::vector<uint8_t> t_len = t_used > 1 ? CodeLengths(t_freq) : std::vector<uint8_t>(kNT, 0);
  std::vector<uint32_t> t_code = CanonicalCodes(t_len);
  if (t_used > 1) {
    WriteTreeLengths(bits, t_len, kTBit, 3);
  } else {
    bits.Put(0, kTBit);
    bits.Put(static_cast<uint32_t>(t_only), kTBit);
  }
  if (c_used > 1) {
    int n = kNC;
    while (n > 0 && c_len[n - 1] == 0) --n;
    bits.Put(static_cast<uint32_t>(n), kCBit);
    for (const auto& [symbol, extra] : t_items) {
      if (t_used > 1) bits.Put(t_code[symbol], t_len[symbol]);
      // Run symbols carry their extra bits: 4 for symbol 1 and 9 for symbol 2.
      if (symbol == 1) bits.Put(static_cast<uint32_t>(extra), 4);
      if (symbol == 2) bits.Put(static_cast<uint32_t>(extra), kCBit);
    }
  } else {
    bits.Put(0, kCBit);
    bits.Put(static_cast<uint32_t>(c_only), kCBit);
  }
  // A block of literals only has no position symbols. The one-symbol form with p_only 0 is still
  // written, because Decode always reads a p tree.
  const int p_used = UsedSymbols(p_freq, p_only);
  std::vector<uint8_t> p_len = p_used > 1 ? CodeLengths(p_freq) : std::vector<uint8_t>(kNP, 0);
  std::vector<uint32_t> p_code = CanonicalCodes(p_len);
  if (p_used > 1) {
    WriteTreeLengths(bits, p_len, kPBit, -1);
  } else {
    bits.Put(0, kPBit);
    bits.Put(static_cast<uint32_t>(p_only), kPBit);
  }
  for (const Code& code : codes) {
    if (c_used > 1) bits.Put(c_code[code.symbol], c_len[code.symbol]);
    if (code.symbol < 256) continue;
    const int p = PositionSymbol(code.distance);
    if (p_used > 1) bits.Put(p_code[p], p_len[p]);
    // Symbols 0 and 1 fix the distance completely (0 or 1), so only symbols above 1 carry p-1 low
    // bits.
    if (p > 1) bits.Put(code.distance & ((1u << (p - 1)) - 1), p - 1);
  }
}

}  // namespace

// Greedy LZSS: at each position the longest match among up to 64 hash-chain candidates within 8192
// bytes is taken. Matches of 3 or more bytes become length codes and everything else becomes a
// literal. CRC and size are counted as input is read.
int EncodeLh5(const PackedSource& read, DataSink& out, uint64_t& original_size, uint16_t& crc) {
  // The input is kept in a sliding buffer of two windows plus lookahead; matches come from hash chains.
  constexpr std::size_t kBuffer = 4 * kWindow;
  constexpr int kHashBits = 15;
  constexpr int kMaxChain = 64;
  std::vector<unsigned char> data;
  data.reserve(kBuffer + kMaxMatch);
  // head holds the newest stream position for each 15-bit hash and prev links a position to the
  // previous one with that hash; -1 ends a chain. Positions are absolute stream offsets, with prev
  // slots at offset mod kBuffer (32 KiB).
  std::vector<int64_t> head(std::size_t{1} << kHashBits, -1);
  std::vector<int64_t> prev(kBuffer, -1);
  BitWriter bits(out);
  std::vector<Code> codes;
  codes.reserve(kBlockCodes);
  original_size = 0;
  crc = 0;
  int64_t base = 0;  // stream position of data[0]
  bool input_done = false;
  int64_t pos = 0;  // stream position being coded
  // Reads three bytes, so callers hash only where at least 3 bytes remain.
  const auto hash = [&](int64_t at) {
    const unsigned char* p = data.data() + (at - base);
    return ((p[0] << 10) ^ (p[1] << 5) ^ p[2]) & ((1 << kHashBits) - 1);
  };
  const auto refill = [&]() -> bool {
    // Keeps one window behind `pos`; reads until the buffer is full or the input ends.
    if (pos - base > static_cast<int64_t>(2 * kWindow)) {
      const int64_t drop = (pos - base) - static_cast<int64_t>(kWindow);
      data.erase(data.begin(), data.begin() + drop);
      base += drop;
    }
    while (!input_done && data.size() < kBuffer + kMaxMatch) {
      const std::size_t old = data.size();
      data.resize(kBuffer + kMaxMatch);
      const std::size_t n = read(data.data() + old, data.size() - old);
      data.resize(old + n);
      // A read of 0 marks the end. CRC and original_size cover exactly the bytes read.
      if (n == 0) input_done = true;
      crc = Crc16(crc, data.data() + old, n);
      original_size += n;
    }
    return true;
  };
  refill();
  while (true) {
    // Refills when fewer than 256 bytes of lookahead remain, so a longest match can still be
    // measured.
    if (pos - base + kMaxMatch >= static_cast<int64_t>(data.size()) && !input_done) refill();
    const int64_t end = base + static_cast<int64_t>(data.size());
    if (pos >= end) break;
    int best_length = 0;
    int64_t best_from = 0;
    const int64_t available = end - pos;
    if (available >= kThreshold) {
      const int h = hash(pos);
      int chain = kMaxChain;
      // A chain ends at -1, at a position already dropped from data, beyond 8192 bytes back, or
      // after 64 candidates. Distance 8192 is stored as 8191, the most that 13 bits hold.
      for (int64_t cand = head[h];
           cand >= 0 && cand >= base && pos - cand <= static_cast<int64_t>(kWindow) && chain-- > 0;
           cand = prev[cand % kBuffer]) {
        const unsigned char* a = data.data() + (cand - base);
        const unsigned char* b = data.data() + (pos - base);
        const int limit = static_cast<int>(std::min<int64_t>(available, kMaxMatch));
        // A candidate that differs where the current best match ends cannot beat it, so it is
        // skipped without being compared.
        if (a[best_length] != b[best_length] && best_length > 0 && best_length < limit) continue;
        int length = 0;
        while (length < limit && a[length] == b[length]) ++length;
        if (length > best_length) {
          best_length = length;
          best_from = cand;
          if (length == limit) break;
        }
      }
    }
    int advance = 1;
    if (best_length >= kThreshold) {
      codes.push_back(
          {static_cast<uint16_t>(256 + best_length - kThreshold), static_cast<uint16_t>(pos - best_from - 1)});
      advance = best_length;
    } else {
      codes.push_back({data[pos - base], 0});
    }
    // Every position passed, including those inside a match, enters the hash chains while three
    // bytes remain to hash.
    for (int k = 0; k < advance; ++k, ++pos) {
      if (end - pos >= kThreshold) {
        const int h = hash(pos);
        prev[pos % kBuffer] = head[h];
        head[h] = pos;
      }
    }
    // Blocks are written every 16384 codes, and a failed write ends encoding after that block.
    if (codes.size() >= kBlockCodes) {
      WriteBlock(bits, codes);
      codes.clear();
      if (!bits.ok()) return kErrorCannotWrite;
    }
  }
  if (!codes.empty()) WriteBlock(bits, codes);
  // Empty input writes no block and no bytes. Decode with original_size 0 reads none, so the two
  // agree.
  return bits.Finish() ? kOk : kErrorCannotWrite;
}

}  // namespace karvo::arc::lzh
