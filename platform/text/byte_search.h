// Finding bytes in memory without the C library's memchr and memmem: the programs' own search runs at
// the same speed wherever they run, sixteen bytes at a time where the processor has SSE2.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

namespace karvo {

// The first `c` at or after `from`; npos when there is none.
size_t FindByte(std::string_view text, char c, size_t from = 0);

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

}  // namespace karvo
