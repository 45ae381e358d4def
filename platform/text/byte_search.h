// Finding bytes in memory without the C library's memchr and memmem: the programs' own search runs at
// the same speed wherever they run, sixteen bytes at a time where the processor has SSE2.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace karvo {

// The first `c` at or after `from`; npos when there is none.
size_t FindByte(std::string_view text, char c, size_t from = 0);

// Whether any byte of the text is 0x80 or above.
bool HasByteAbove7f(std::string_view text);

// The first byte at or after `from` that is `c` or, as an unsigned value, `low` or above; npos when there
// is none.
size_t FindByteOrFrom(std::string_view text, char c, unsigned char low, size_t from = 0);

// Whether any byte of the text is below `bound` (as an unsigned value).
bool HasByteBelow(std::string_view text, unsigned char bound);

// The first place at or after `from` where `pattern` stands; npos when there is none (and for an empty
// pattern). Candidates are the places where the pattern's first and last bytes both stand, so a text of
// double-byte characters, whose trail bytes come back often, is not stopped at each of them.
size_t FindBytes(std::string_view text, std::string_view pattern, size_t from = 0);

// The line breaks among the bytes [from, to) of the text: each LF, and each CR that no LF follows (the
// byte after `to` - 1 is looked at even when it lies past `to`; a CR at the end of the text is a break).
size_t CountLineBreaks(std::string_view text, size_t from, size_t to);

// Every place where one of at most kMaxEachPatterns patterns stands, found in one pass over the text:
// `found(at, which)` in increasing order of `at` (at one place, in pattern order). Empty patterns are
// skipped. Answers whether `marker` occurs anywhere in the text, which the same pass looks for.
inline constexpr size_t kMaxEachPatterns = 4;
bool FindEachBytes(std::string_view text, std::span<const std::string_view> patterns, char marker,
                   const std::function<void(size_t at, size_t which)>& found);

// The CR and LF bytes of a text in order, sixteen bytes looked at a time: splitting a large text into
// lines costs one pass over it, not a call per line. Inline, as it runs once per line.
class LineBreakScanner {
 public:
  // From `from` on: the breaks before it are never given.
  explicit LineBreakScanner(std::string_view text, size_t from = 0)
      : base_(text.data()), n_(text.size()), block_(from - from % kBlock) {
    Load();
    if (block_ < n_) mask_ &= ~0u << (from - block_);
  }
  // The next CR or LF after the previous one; npos when there is none.
  size_t Next() {
    while (mask_ == 0) {
      block_ += kBlock;
      if (block_ >= n_) return std::string_view::npos;
      Load();
    }
    const size_t at = block_ + static_cast<size_t>(__builtin_ctz(mask_));
    mask_ &= mask_ - 1;
    return at;
  }
  // The next CR or LF at or after `from`, which lies at or after the one given before.
  size_t NextFrom(size_t from) {
    size_t at = Next();
    while (at != std::string_view::npos && at < from) at = Next();
    return at;
  }

 private:
  static constexpr size_t kBlock = 16;
  void Load() {
    mask_ = 0;
#if defined(__SSE2__)
    if (block_ + kBlock <= n_) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base_ + block_));
      mask_ = static_cast<unsigned>(_mm_movemask_epi8(
          _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')))));
      return;
    }
#endif
    for (size_t i = block_; i < n_ && i < block_ + kBlock; ++i)
      if (base_[i] == '\r' || base_[i] == '\n') mask_ |= 1u << (i - block_);
  }

  const char* base_;
  size_t n_;
  size_t block_ = 0;
  unsigned mask_ = 0;
};

// One line of a text: [begin, end) without its break, `next` where the following line starts.
struct LineSpan {
  size_t begin = 0, end = 0, next = 0;
};

// The lines of a text one after another, split at CR LF, LF or CR in one pass over it; a text that ends
// with a break gives no empty line after it. The bytes before the line given last may be written over
// (a decoder converting in place): only those after it are looked at. A walk may start at the beginning
// of any line.
class LineWalk {
 public:
  explicit LineWalk(std::string_view text, size_t from = 0) : text_(text), scanner_(text, from), at_(from) {}
  [[gnu::always_inline]] bool Next(LineSpan& line) {
    const size_t n = text_.size();
    if (at_ >= n) return false;
    const size_t end = scanner_.NextFrom(at_);  // past the LF of a CR LF, too
    if (end == std::string_view::npos) {
      line = {at_, n, n};
    } else {
      const bool pair = text_[end] == '\r' && end + 1 < n && text_[end + 1] == '\n';
      line = {at_, end, end + (pair ? 2 : 1)};
    }
    at_ = line.next;
    return true;
  }

 private:
  std::string_view text_;
  LineBreakScanner scanner_;
  size_t at_ = 0;
};

}  // namespace karvo
