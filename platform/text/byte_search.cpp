// Finding bytes in memory (see byte_search.h).
#include "platform/text/byte_search.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace karvo {
namespace {

constexpr size_t npos = std::string_view::npos;

// The index of the lowest set bit of a non-zero mask.
inline unsigned LowestBit(unsigned mask) { return static_cast<unsigned>(__builtin_ctz(mask)); }

bool SameBytes(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

size_t FindByte(std::string_view text, char c, size_t from) {
  const char* base = text.data();
  size_t i = from;
  const size_t n = text.size();
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(c);
  for (; i + 16 <= n; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted)));
    if (mask) return i + LowestBit(mask);
  }
#endif
  for (; i < n; ++i)
    if (base[i] == c) return i;
  return npos;
}

size_t FindBytes(std::string_view text, std::string_view pattern, size_t from) {
  const size_t m = pattern.size();
  const size_t n = text.size();
  if (m == 0 || from > n || n - from < m) return npos;
  if (m == 1) return FindByte(text, pattern[0], from);
  const char* base = text.data();
  const char first = pattern[0], last = pattern[m - 1];
  const size_t end = n - m + 1;  // candidate starts lie in [from, end)
  size_t i = from;
#if defined(__SSE2__)
  const __m128i want_first = _mm_set1_epi8(first);
  const __m128i want_last = _mm_set1_epi8(last);
  for (; i + 16 <= end; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i + m - 1));
    unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, want_first), _mm_cmpeq_epi8(b, want_last))));
    while (mask) {
      const size_t at = i + LowestBit(mask);
      if (SameBytes(base + at + 1, pattern.data() + 1, m - 2)) return at;
      mask &= mask - 1;
    }
  }
#endif
  for (; i < end; ++i)
    if (base[i] == first && base[i + m - 1] == last && SameBytes(base + i + 1, pattern.data() + 1, m - 2)) return i;
  return npos;
}

bool FindEachBytes(std::string_view text, std::span<const std::string_view> patterns, char marker,
                   const std::function<void(size_t at, size_t which)>& found) {
  const char* base = text.data();
  const size_t n = text.size();
  std::string_view p[kMaxEachPatterns];
  size_t count = 0, longest = 0;
  for (size_t k = 0; k < patterns.size() && k < kMaxEachPatterns; ++k) {
    p[k] = patterns[k];
    count = k + 1;
    longest = std::max(longest, p[k].size());
  }
  auto stands_at = [&](size_t k, size_t at) {
    const size_t m = p[k].size();
    return m > 0 && at + m <= n && base[at] == p[k][0] && base[at + m - 1] == p[k][m - 1] &&
           SameBytes(base + at + 1, p[k].data() + 1, m > 1 ? m - 2 : 0);
  };
  bool marker_seen = false;
  size_t i = 0;
#if defined(__SSE2__)
  __m128i first[kMaxEachPatterns], last[kMaxEachPatterns];
  for (size_t k = 0; k < count; ++k) {
    first[k] = _mm_set1_epi8(p[k].empty() ? 0 : p[k].front());
    last[k] = _mm_set1_epi8(p[k].empty() ? 0 : p[k].back());
  }
  const __m128i wanted_marker = _mm_set1_epi8(marker);
  __m128i markers = _mm_setzero_si128();
  // Every load of a block stays inside the text: the last one starts at i + longest - 1.
  const size_t reach = std::max<size_t>(longest, 1) - 1 + 16;
  for (; i + reach <= n; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
    markers = _mm_or_si128(markers, _mm_cmpeq_epi8(a, wanted_marker));
    __m128i hits[kMaxEachPatterns];
    __m128i any = _mm_setzero_si128();
    for (size_t k = 0; k < count; ++k) {
      if (p[k].empty()) {
        hits[k] = _mm_setzero_si128();
        continue;
      }
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i + p[k].size() - 1));
      hits[k] = _mm_and_si128(_mm_cmpeq_epi8(a, first[k]), _mm_cmpeq_epi8(b, last[k]));
      any = _mm_or_si128(any, hits[k]);
    }
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(any));
    if (!mask) continue;
    unsigned each[kMaxEachPatterns] = {};
    for (size_t k = 0; k < count; ++k) each[k] = static_cast<unsigned>(_mm_movemask_epi8(hits[k]));
    while (mask) {
      const unsigned bit = LowestBit(mask);
      for (size_t k = 0; k < count; ++k)
        if ((each[k] >> bit & 1u) &&
            SameBytes(base + i + bit + 1, p[k].data() + 1, p[k].size() > 1 ? p[k].size() - 2 : 0))
          found(i + bit, k);
      mask &= mask - 1;
    }
  }
  marker_seen = _mm_movemask_epi8(markers) != 0;
#endif
  for (; i < n; ++i) {
    if (base[i] == marker) marker_seen = true;
    for (size_t k = 0; k < count; ++k)
      if (stands_at(k, i)) found(i, k);
  }
  return marker_seen;
}

}  // namespace karvo
