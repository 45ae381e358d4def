// Shared engine helpers: listing by walking, time conversions, checksums.
#include "archivers/archive_entry.h"

#include <zlib.h>

#include <array>
#include <ctime>

namespace karvo::arc {

int ArchiveReader::List(std::vector<Entry>& entries) {
  return Walk([&entries](const Entry& entry, EntryData*) {
    entries.push_back(entry);
    return kOk;
  });
}

namespace {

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
  if (year < 1980) return (1u << 21) | (1u << 16);
  if (year > 2107) year = 2107;
  const uint32_t date = static_cast<uint32_t>(((year - 1980) << 9) | ((parts.tm_mon + 1) << 5) | parts.tm_mday);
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
  parts.tm_isdst = -1;
  if (parts.tm_mon < 0) parts.tm_mon = 0;
  if (parts.tm_mday < 1) parts.tm_mday = 1;
  const std::time_t t = std::mktime(&parts);
  return t == static_cast<std::time_t>(-1) ? 315532800 : static_cast<int64_t>(t);
}

uint64_t FileTimeFromUnix(int64_t seconds) { return static_cast<uint64_t>(seconds * 10000000 + 116444736000000000LL); }

int64_t UnixFromFileTime(uint64_t file_time) {
  return (static_cast<int64_t>(file_time) - 116444736000000000LL) / 10000000;
}

bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 9;
    if (n == 9 || (n > 0 && i + n >= s.size())) return false;
    for (std::size_t k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n + 1;
  }
  return true;
}

uint16_t Crc16(uint16_t crc, const void* data, std::size_t size) {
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
  for (std::size_t i = 0; i < size; ++i) crc = static_cast<uint16_t>(table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8));
  return crc;
}

uint32_t Crc32(uint32_t crc, const void* data, std::size_t size) {
  const auto* p = static_cast<const Bytef*>(data);
  while (size > 0) {
    const uInt chunk = size > (1u << 30) ? (1u << 30) : static_cast<uInt>(size);
    crc = static_cast<uint32_t>(crc32(crc, p, chunk));
    p += chunk;
    size -= chunk;
  }
  return crc;
}

}  // namespace karvo::arc
