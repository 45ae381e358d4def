// Finding bytes in memory (see byte_search.h).
#include "platform/text/byte_search.h"

#include <algorithm>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace karvo {
namespace {

constexpr size_t npos = std::string_view::npos;

// The index of the lowest set bit of a non-zero mask.
inline unsigned LowestBit(unsigned mask) { return static_cast<unsigned>(__builtin_ctz(mask)); }
inline unsigned LowestBit64(uint64_t mask) { return static_cast<unsigned>(__builtin_ctzll(mask)); }

// Compares n bytes one by one; an n of 0 gives true, which two-byte patterns rely on.
bool SameBytes(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

// Scans from `from` on, 16 bytes at a time where SSE2 is there and then byte by byte for the rest;
// a `from` at or past the end gives npos.
size_t FindByte(std::string_view text, char c, size_t from) {
  const char* base = text.data();
  size_t i = from;
  const size_t n = text.size();
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(c);
  for (; i + 16 <= n; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted)));
    // The lowest set bit is the earliest match in the block.
    if (mask) return i + LowestBit(mask);
  }
#endif
  for (; i < n; ++i)
    if (base[i] == c) return i;
  return npos;
}

bool HasByteAbove7f(std::string_view text) {
  const char* base = text.data();
  size_t i = 0;
  const size_t n = text.size();
#if defined(__SSE2__)
  // The movemask takes the top bit of each byte, which is set exactly for bytes of 0x80 and up.
  for (; i + 16 <= n; i += 16)
    if (_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i)))) return true;
#endif
  for (; i < n; ++i)
    if (static_cast<unsigned char>(base[i]) >= 0x80) return true;
  return false;
}

// Gives the first index from `from` on whose byte equals `c` or is at least `low` as unsigned; a
// `low` of 0 matches every byte, so the result is `from` itself when that lies inside the text.
size_t FindByteOrFrom(std::string_view text, char c, unsigned char low, size_t from) {
  const char* base = text.data();
  size_t i = from;
  const size_t n = text.size();
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(c), floor = _mm_set1_epi8(static_cast<char>(low));
  for (; i + 16 <= n; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
    // max(x, low) == x exactly where x >= low, unsigned.
    const __m128i high = _mm_cmpeq_epi8(_mm_max_epu8(block, floor), block);
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(high, _mm_cmpeq_epi8(block, wanted))));
    if (mask) return i + LowestBit(mask);
  }
#endif
  for (; i < n; ++i)
    if (base[i] == c || static_cast<unsigned char>(base[i]) >= low) return i;
  return npos;
}

bool HasByteBelow(std::string_view text, unsigned char bound) {
  // With a bound of 0 no byte can be below it, and bound - 1 below would wrap to 255 and match
  // every byte.
  if (bound == 0) return false;
  const unsigned char* base = reinterpret_cast<const unsigned char*>(text.data());
  size_t i = 0;
  const size_t n = text.size();
#if defined(__SSE2__)
  // A byte is below the bound where the smaller of it and bound - 1 is the byte itself.
  const __m128i highest = _mm_set1_epi8(static_cast<char>(bound - 1));
  __m128i below = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
    below = _mm_or_si128(below, _mm_cmpeq_epi8(_mm_min_epu8(block, highest), block));
  }
  // Matches are gathered over all blocks and tested once, because only whether any exists matters.
  if (_mm_movemask_epi8(below)) return true;
#endif
  for (; i < n; ++i)
    if (base[i] < bound) return true;
  return false;
}

size_t FindBytes(std::string_view text, std::string_view pattern, size_t from) {
  const size_t m = pattern.size();
  const size_t n = text.size();
  // An empty pattern, or one longer than what is left after `from`, is never found.
  if (m == 0 || from > n || n - from < m) return npos;
  if (m == 1) return FindByte(text, pattern[0], from);
  const char* base = text.data();
  const char first = pattern[0], last = pattern[m - 1];
  const size_t end = n - m + 1;  // candidate starts lie in [from, end)
  size_t i = from;
#if defined(__SSE2__)
  const __m128i want_first = _mm_set1_epi8(first);
  const __m128i want_last = _mm_set1_epi8(last);
  // Each pass tests 16 candidate starts at once: their first bytes, and their last bytes loaded m
  // - 1 further on. Since i + 16 <= end, the last byte loaded is at most n - 1, so both loads stay
  // inside the text.
  for (; i + 16 <= end; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i + m - 1));
    unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, want_first), _mm_cmpeq_epi8(b, want_last))));
    while (mask) {
      const size_t at = i + LowestBit(mask);
      if (SameBytes(base + at + 1, pattern.data() + 1, m - 2)) return at;
      // Clears the lowest set bit to move on to the next candidate.
      mask &= mask - 1;
    }
  }
#endif
  // Tries the remaining starts byte by byte: for "abd" in "abcabd", start 0 fails on its last
  // byte, and start 3 passes both ends and the middle "b", giving 3.
  for (; i < end; ++i)
    if (base[i] == first && base[i + m - 1] == last && SameBytes(base + i + 1, pattern.data() + 1, m - 2)) return i;
  return npos;
}

namespace {

#if defined(__x86_64__) || defined(__i386__)
// Asks the processor once and keeps the answer in a function-local static that is initialized on
// the first call.
bool HasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}

bool HasAvx512() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512bw") != 0;
  }();
  return has;
}

// The breaks of [i, to) in blocks of 64 while the byte after each block lies in the text, as below.
__attribute__((target("avx512f,avx512bw,popcnt"))) size_t CountBreaksAvx512(const char* t, size_t n, size_t i,
                                                                            size_t to, size_t& breaks) {
  const __m512i lf = _mm512_set1_epi8('\n'), cr = _mm512_set1_epi8('\r');
  // Each block also loads the 64 bytes one place further on to see the byte after each CR, hence
  // the test i + 65 <= n.
  for (; i + 64 <= to && i + 65 <= n; i += 64) {
    const __m512i here = _mm512_loadu_si512(t + i);
    const __m512i next = _mm512_loadu_si512(t + i + 1);
    // A CR counts only when no LF follows it, so CR LF counts once, at its LF.
    const __mmask64 lone_cr = _mm512_cmpeq_epi8_mask(here, cr) & ~_mm512_cmpeq_epi8_mask(next, lf);
    breaks += static_cast<size_t>(__builtin_popcountll(_mm512_cmpeq_epi8_mask(here, lf) | lone_cr));
  }
  return i;
}

// The breaks of [i, to) in blocks of 32 while the byte after each block lies in the text; answers where
// it stopped and adds what it counted to `breaks`.
__attribute__((target("avx2,popcnt"))) size_t CountBreaksAvx2(const char* t, size_t n, size_t i, size_t to,
                                                              size_t& breaks) {
  const __m256i lf = _mm256_set1_epi8('\n'), cr = _mm256_set1_epi8('\r');
  for (; i + 32 <= to && i + 33 <= n; i += 32) {
    const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i + 1));
    const __m256i lone_cr = _mm256_andnot_si256(_mm256_cmpeq_epi8(next, lf), _mm256_cmpeq_epi8(here, cr));
    const __m256i both = _mm256_or_si256(_mm256_cmpeq_epi8(here, lf), lone_cr);
    breaks += static_cast<size_t>(__builtin_popcount(static_cast<unsigned>(_mm256_movemask_epi8(both))));
  }
  return i;
}
#endif

// The patterns of one FindEachBytes, without the empty ones, and the scans over blocks of the text.
struct EachSearch {
  const char* base;
  size_t n;
  // Holds the non-empty patterns packed from 0 to count - 1 in the caller's order.
  std::string_view p[kMaxEachPatterns];
  size_t which[kMaxEachPatterns];  // the caller's index of each pattern
  size_t count = 0;
  // The byte whose presence FindEachBytes reports, looked for in the same pass as the patterns.
  char marker;
  // A reference to the caller's callback, so an EachSearch must not outlive the FindEachBytes call
  // that made it.
  const std::function<void(size_t, size_t)>& found;

  bool RestStandsAt(size_t k, size_t at) const {
    const size_t m = p[k].size();
    // Compares the bytes between the first and the last, which the vector loops already matched; a
    // pattern of 1 or 2 bytes leaves nothing to compare.
    return SameBytes(base + at + 1, p[k].data() + 1, m > 1 ? m - 2 : 0);
  }
  // The candidates of a block at `i`: bit j of each[k] set where pattern k's first and last bytes stand.
  void Report(size_t i, uint64_t mask, const uint64_t* each) const {
    // Starts are reported lowest first and, at one start, in pattern order, so found sees
    // positions in increasing order.
    while (mask) {
      const unsigned bit = LowestBit64(mask);
      for (size_t k = 0; k < count; ++k)
        if ((each[k] >> bit & 1u) && RestStandsAt(k, i + bit)) found(i + bit, which[k]);
      mask &= mask - 1;
    }
  }

#if defined(__SSE2__)
  // From `i` on in blocks of 16 while every load fits (the last pattern byte of a block's last place
  // lies `overhang` bytes past it); answers where it stopped.
  template <size_t N>
  size_t Sse2(size_t i, size_t overhang, bool& marker_seen) const {
    __m128i first[kMaxEachPatterns], last[kMaxEachPatterns];
    for (size_t k = 0; k < N; ++k) {
      first[k] = _mm_set1_epi8(p[k].front());
      last[k] = _mm_set1_epi8(p[k].back());
    }
    const __m128i wanted_marker = _mm_set1_epi8(marker);
    __m128i markers = _mm_setzero_si128();
    // The overhang keeps the load for the longest pattern inside the text; starts where only
    // shorter patterns still fit are left to the loops that run after this one.
    for (; i + overhang + 16 <= n; i += 16) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
      // Only the loads into `a` see each byte exactly once, so they alone collect the marker.
      markers = _mm_or_si128(markers, _mm_cmpeq_epi8(a, wanted_marker));
      __m128i hits[kMaxEachPatterns];
      __m128i any = _mm_setzero_si128();
      for (size_t k = 0; k < N; ++k) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i + p[k].size() - 1));
        hits[k] = _mm_and_si128(_mm_cmpeq_epi8(a, first[k]), _mm_cmpeq_epi8(b, last[k]));
        any = _mm_or_si128(any, hits[k]);
      }
      const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(any));
      if (!mask) continue;
      uint64_t each[kMaxEachPatterns] = {};
      // Each pattern's 16-bit mask sits in the low bits of a 64-bit word, so Report serves every
      // block width.
      for (size_t k = 0; k < N; ++k) each[k] = static_cast<unsigned>(_mm_movemask_epi8(hits[k]));
      Report(i, mask, each);
    }
    marker_seen = marker_seen || _mm_movemask_epi8(markers) != 0;
    return i;
  }
#endif

#if defined(__x86_64__) || defined(__i386__)
  // The same in blocks of 64 where the processor has AVX-512 for bytes.
  template <size_t N>
  __attribute__((target("avx512f,avx512bw"))) size_t Avx512(size_t i, size_t overhang, bool& marker_seen) const {
    __m512i first[kMaxEachPatterns], last[kMaxEachPatterns];
    for (size_t k = 0; k < N; ++k) {
      first[k] = _mm512_set1_epi8(p[k].front());
      last[k] = _mm512_set1_epi8(p[k].back());
    }
    const __m512i wanted_marker = _mm512_set1_epi8(marker);
    __mmask64 markers = 0;
    for (; i + overhang + 64 <= n; i += 64) {
      const __m512i a = _mm512_loadu_si512(base + i);
      markers |= _mm512_cmpeq_epi8_mask(a, wanted_marker);
      uint64_t each[kMaxEachPatterns] = {};
      uint64_t any = 0;
      for (size_t k = 0; k < N; ++k) {
        const __m512i b = _mm512_loadu_si512(base + i + p[k].size() - 1);
        // The masked compare keeps only the places whose first byte already matched, which gives
        // pattern k's candidates in one step.
        each[k] = _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(a, first[k]), b, last[k]);
        any |= each[k];
      }
      if (any) Report(i, any, each);
    }
    marker_seen = marker_seen || markers != 0;
    return i;
  }

  // The same in blocks of 32 where the processor has AVX2.
  template <size_t N>
  __attribute__((target("avx2"))) size_t Avx2(size_t i, size_t overhang, bool& marker_seen) const {
    __m256i first[kMaxEachPatterns], last[kMaxEachPatterns];
    for (size_t k = 0; k < N; ++k) {
      first[k] = _mm256_set1_epi8(p[k].front());
      last[k] = _mm256_set1_epi8(p[k].back());
    }
    const __m256i wanted_marker = _mm256_set1_epi8(marker);
    __m256i markers = _mm256_setzero_si256();
    for (; i + overhang + 32 <= n; i += 32) {
      const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + i));
      markers = _mm256_or_si256(markers, _mm256_cmpeq_epi8(a, wanted_marker));
      __m256i hits[kMaxEachPatterns];
      __m256i any = _mm256_setzero_si256();
      for (size_t k = 0; k < N; ++k) {
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + i + p[k].size() - 1));
        hits[k] = _mm256_and_si256(_mm256_cmpeq_epi8(a, first[k]), _mm256_cmpeq_epi8(b, last[k]));
        any = _mm256_or_si256(any, hits[k]);
      }
      const unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(any));
      if (!mask) continue;
      uint64_t each[kMaxEachPatterns] = {};
      for (size_t k = 0; k < N; ++k) each[k] = static_cast<unsigned>(_mm256_movemask_epi8(hits[k]));
      Report(i, mask, each);
    }
    marker_seen = marker_seen || _mm256_movemask_epi8(markers) != 0;
    return i;
  }
#endif
};

}  // namespace

size_t CountLineBreaks(std::string_view text, size_t from, size_t to) {
  const char* t = text.data();
  const size_t n = text.size();
  // `to` is clamped to the text, but a CR at to - 1 still looks at the byte at `to`, so a CR LF
  // split there is counted nowhere in this range.
  to = std::min(to, n);
  size_t breaks = 0, i = from;
#if defined(__x86_64__) || defined(__i386__)
  // Each wider loop stops short of a whole block, and the next narrower loop, then the byte loop,
  // goes on from where it stopped; both wide checks run, so a tail left by AVX-512 still gets
  // AVX2.
  if (HasAvx512()) i = CountBreaksAvx512(t, n, i, to, breaks);
  if (HasAvx2()) i = CountBreaksAvx2(t, n, i, to, breaks);
#endif
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  for (; i + 16 <= to && i + 17 <= n; i += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + 1));
    const __m128i lone_cr = _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(here, cr));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(here, lf), lone_cr)));
    breaks += static_cast<size_t>(__builtin_popcount(mask));
  }
#endif
  // A CR that is the text's last byte counts as a break. For "a\r\nb\rc\n" the breaks are at 2
  // (LF), 4 (lone CR) and 6 (LF), so the count is 3.
  for (; i < to; ++i) breaks += static_cast<size_t>(t[i] == '\n' || (t[i] == '\r' && (i + 1 >= n || t[i + 1] != '\n')));
  return breaks;
}

bool FindEachBytes(std::string_view text, std::span<const std::string_view> patterns, char marker,
                   const std::function<void(size_t at, size_t which)>& found) {
  EachSearch search{text.data(), text.size(), {}, {}, 0, marker, found};
  // Starts at 1 so that the overhang is 0, not a wrap-around, when every pattern is empty.
  size_t longest = 1;
  // Empty patterns are skipped and those past kMaxEachPatterns are ignored; `which` keeps each
  // pattern's index in the caller's list.
  for (size_t k = 0; k < patterns.size() && k < kMaxEachPatterns; ++k) {
    if (patterns[k].empty()) continue;
    search.p[search.count] = patterns[k];
    search.which[search.count++] = k;
    longest = std::max(longest, patterns[k].size());
  }
  bool marker_seen = false;
  size_t i = 0;
  // The vector loops are made for each number of patterns, so that their inner loops unroll.
  const size_t overhang = longest - 1;
#if defined(__x86_64__) || defined(__i386__)
  if (HasAvx512()) {
    // A count outside 1 to 4 takes no vector loop and leaves the whole text to the byte loop.
    switch (search.count) {
      case 1: i = search.Avx512<1>(i, overhang, marker_seen); break;
      case 2: i = search.Avx512<2>(i, overhang, marker_seen); break;
      case 3: i = search.Avx512<3>(i, overhang, marker_seen); break;
      case 4: i = search.Avx512<4>(i, overhang, marker_seen); break;
      default: break;
    }
  }
  if (HasAvx2()) {
    switch (search.count) {
      case 1: i = search.Avx2<1>(i, overhang, marker_seen); break;
      case 2: i = search.Avx2<2>(i, overhang, marker_seen); break;
      case 3: i = search.Avx2<3>(i, overhang, marker_seen); break;
      case 4: i = search.Avx2<4>(i, overhang, marker_seen); break;
      default: break;
    }
  }
#endif
#if defined(__SSE2__)
  switch (search.count) {
    case 1: i = search.Sse2<1>(i, overhang, marker_seen); break;
    case 2: i = search.Sse2<2>(i, overhang, marker_seen); break;
    case 3: i = search.Sse2<3>(i, overhang, marker_seen); break;
    case 4: i = search.Sse2<4>(i, overhang, marker_seen); break;
    default: break;
  }
#endif
  const char* base = text.data();
  const size_t n = text.size();
  // The byte loop covers the rest of the text, so together with the vector loops every byte is
  // checked for the marker once; a pattern is tried only where it fits before the end.
  for (; i < n; ++i) {
    if (base[i] == marker) marker_seen = true;
    for (size_t k = 0; k < search.count; ++k) {
      const std::string_view q = search.p[k];
      if (i + q.size() <= n && base[i] == q.front() && base[i + q.size() - 1] == q.back() && search.RestStandsAt(k, i))
        found(i, search.which[k]);
    }
  }
  // True when the marker occurs anywhere in the text, whatever the patterns found.
  return marker_seen;
}

}  // namespace karvo
