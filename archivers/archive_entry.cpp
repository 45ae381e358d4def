// Shared engine helpers: listing by walking, time conversions, checksums.
#include "archivers/archive_entry.h"

#include <zlib.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#endif

#include <array>
#include <ctime>

namespace karvo::arc {

// The walk decodes nothing: the visitor copies each entry and answers kOk to go on, and Walk's
// code is returned. Entries are appended, so those met before a broken part stay in the vector.
int ArchiveReader::List(std::vector<Entry>& entries) {
  return Walk([&entries](const Entry& entry, EntryData*) {
    entries.push_back(entry);
    return kOk;
  });
}

namespace {

// Splits the seconds into local calendar fields in the caller's struct. The two platform calls
// report failure differently, so each is turned into a bool here.
bool LocalParts(int64_t seconds, std::tm& parts) {
  const std::time_t t = static_cast<std::time_t>(seconds);
#ifdef _WIN32
  return localtime_s(&parts, &t) == 0;
#else
  return localtime_r(&t, &parts) != nullptr;
#endif
}

}  // namespace

uint32_t DosTimeFromUnix(int64_t seconds) {
  std::tm parts{};
  if (!LocalParts(seconds, parts)) return (1u << 21) | (1u << 16);  // 1980-01-01
  int year = parts.tm_year + 1900;
  // The year is an offset from 1980 in the top 7 bits of the date. Earlier years get the same
  // earliest date as a failed conversion, and later ones are cut to 1980 + 127.
  if (year < 1980) return (1u << 21) | (1u << 16);
  if (year > 2107) year = 2107;
  // For 2024-03-15 the date is (44 << 9) | (3 << 5) | 15 = 22639.
  const uint32_t date = static_cast<uint32_t>(((year - 1980) << 9) | ((parts.tm_mon + 1) << 5) | parts.tm_mday);
  // Seconds go in two-second steps, so 13:45:31 gives (13 << 11) | (45 << 5) | 15 = 28079 and
  // reads back as 13:45:30.
  const uint32_t time = static_cast<uint32_t>((parts.tm_hour << 11) | (parts.tm_min << 5) | (parts.tm_sec / 2));
  return (date << 16) | time;
}

int64_t UnixFromDosTime(uint32_t dos_time) {
  std::tm parts{};
  const uint32_t date = dos_time >> 16;
  parts.tm_year = static_cast<int>((date >> 9) & 0x7F) + 80;
  parts.tm_mon = static_cast<int>((date >> 5) & 0x0F) - 1;
  parts.tm_mday = static_cast<int>(date & 0x1F);
  parts.tm_hour = static_cast<int>((dos_time >> 11) & 0x1F);
  parts.tm_min = static_cast<int>((dos_time >> 5) & 0x3F);
  parts.tm_sec = static_cast<int>((dos_time & 0x1F) * 2);
  // -1 lets mktime decide whether daylight saving applied at that local time.
  parts.tm_isdst = -1;
  // A packed month or day of zero is raised to January or the first before conversion.
  if (parts.tm_mon < 0) parts.tm_mon = 0;
  if (parts.tm_mday < 1) parts.tm_mday = 1;
  const std::time_t t = std::mktime(&parts);
  // mktime answers -1 when it cannot convert, and a fixed fallback is returned then.
  return t == static_cast<std::time_t>(-1) ? 315532800 : static_cast<int64_t>(t);
}

// Seconds become 100-nanosecond steps (times 10^7), and the constant moves the origin from 1970 to
// 1601.
uint64_t FileTimeFromUnix(int64_t seconds) { return static_cast<uint64_t>(seconds * 10000000 + 116444736000000000LL); }

int64_t UnixFromFileTime(uint64_t file_time) {
  // The division truncates toward zero, so any part of a second is dropped.
  return (static_cast<int64_t>(file_time) - 116444736000000000LL) / 10000000;
}

bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // n is the number of continuation bytes the lead byte announces: 110xxxxx one, 1110xxxx two,
    // 11110xxx three. Any other lead byte of 0x80 or more gets 9, which rejects.
    const std::size_t n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 9;
    // The last continuation byte sits at i + n, so a sequence running past the end is rejected. C3
    // A9 passes with n = 1.
    if (n == 9 || (n > 0 && i + n >= s.size())) return false;
    for (std::size_t k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n + 1;
  }
  return true;
}

uint16_t Crc16(uint16_t crc, const void* data, std::size_t size) {
  // Built once, on the first call, by running the reflected bitwise step on each byte value: shift
  // right, and XOR 0xA001 when the bit shifted out was set.
  static const std::array<uint16_t, 256> table = [] {
    std::array<uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
      unsigned r = i;
      for (int k = 0; k < 8; ++k) r = (r & 1) ? (r >> 1) ^ 0xA001 : r >> 1;
      t[i] = static_cast<uint16_t>(r);
    }
    return t;
  }();
  const auto* p = static_cast<const unsigned char*>(data);
  // No start value or final XOR is applied here, so the caller chooses the start value and can
  // chain calls over pieces.
  for (std::size_t i = 0; i < size; ++i) crc = static_cast<uint16_t>(table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8));
  return crc;
}

namespace {

#if defined(__x86_64__) || defined(__i386__)
// CRC-32 by carry-less multiplication, for processors that have it: four 128-bit lanes fold 64 bytes
// at a time, then fold into one lane, which is reduced to 64 and then 32 bits (Barrett). The constants are
// powers of x modulo the polynomial, bit-reflected, as the reflected CRC needs them. Several times the
// speed of the table method, which matters where every byte of a gigabyte is checked.
#define KARVO_TARGET_CLMUL __attribute__((target("pclmul,sse4.1")))

KARVO_TARGET_CLMUL inline __m128i Load16(const unsigned char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// lane * x^k (both halves, each by its constant) + next.
KARVO_TARGET_CLMUL inline __m128i Fold(__m128i lane, __m128i constants, __m128i next) {
  const __m128i low = _mm_clmulepi64_si128(lane, constants, 0x00);
  const __m128i high = _mm_clmulepi64_si128(lane, constants, 0x11);
  return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

// The register form of the CRC (not inverted) after `blocks` (at least 4) blocks of 16 bytes.
KARVO_TARGET_CLMUL uint32_t FoldCrc32(uint32_t crc, const unsigned char* p, std::size_t blocks) {
  const __m128i by_512 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
  const __m128i by_128 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
  const __m128i by_64 = _mm_set_epi64x(0, 0x163cd6124);
  const __m128i barrett = _mm_set_epi64x(0x1f7011641, 0x1db710641);
  const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);
  __m128i a = _mm_xor_si128(Load16(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i b = Load16(p + 16);
  __m128i c = Load16(p + 32);
  __m128i d = Load16(p + 48);
  p += 64;
  blocks -= 4;
  // While at least four blocks remain, each pass folds all four lanes forward over the next 64
  // bytes.
  for (; blocks >= 4; blocks -= 4, p += 64) {
    a = Fold(a, by_512, Load16(p));
    b = Fold(b, by_512, Load16(p + 16));
    c = Fold(c, by_512, Load16(p + 32));
    d = Fold(d, by_512, Load16(p + 48));
  }
  a = Fold(a, by_128, b);
  a = Fold(a, by_128, c);
  a = Fold(a, by_128, d);
  // For 6 blocks, four are loaded at the start and the other two are folded here one at a time.
  for (; blocks > 0; --blocks, p += 16) a = Fold(a, by_128, Load16(p));
  // 128 bits to 64, 64 to 32, then the remainder of the division by the polynomial.
  a = _mm_xor_si128(_mm_srli_si128(a, 8), _mm_clmulepi64_si128(a, by_128, 0x10));
  a = _mm_xor_si128(_mm_srli_si128(a, 4), _mm_clmulepi64_si128(_mm_and_si128(a, low32), by_64, 0x00));
  __m128i quotient = _mm_clmulepi64_si128(_mm_and_si128(a, low32), barrett, 0x10);
  quotient = _mm_clmulepi64_si128(_mm_and_si128(quotient, low32), barrett, 0x00);
  return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(a, quotient), 1));
}

bool HasClmul() {
  static const bool has = [] {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // CPUID leaf 1 reports both features in ECX. The answer is cached in a static, so it is asked
    // once.
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_PCLMUL) && (ecx & bit_SSE4_1);
  }();
  return has;
}
#endif

}  // namespace

uint32_t Crc32(uint32_t crc, const void* data, std::size_t size) {
  const auto* p = static_cast<const Bytef*>(data);
#if defined(__x86_64__) || defined(__i386__)
  if (size >= 64 && HasClmul()) {
    const std::size_t blocks = size / 16;
    // FoldCrc32 works on the register form, and the complement on both sides converts to and from
    // zlib's inverted value. Only whole 16-byte blocks go here: 100 bytes fold 96 and leave 4 for
    // zlib.
    crc = ~FoldCrc32(~crc, p, blocks);
    p += blocks * 16;
    size -= blocks * 16;
  }
#endif
  while (size > 0) {
    // zlib takes lengths as uInt, so the rest goes in pieces of at most 2^30 bytes.
    const uInt chunk = size > (1u << 30) ? (1u << 30) : static_cast<uInt>(size);
    crc = static_cast<uint32_t>(crc32(crc, p, chunk));
    p += chunk;
    size -= chunk;
  }
  return crc;
}

}  // namespace karvo::arc
