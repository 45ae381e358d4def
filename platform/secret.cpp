// Stored form of secrets and base64 (see secret.h).
#include "platform/secret.h"

#include <array>

namespace karvo {
namespace {

// Index i holds the character for the 6-bit value i; Base64Value below is its inverse and gives -1
// for anything else, '=' included.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

// Every 3 bytes become 4 characters, and a short last group is padded with '=', so the length is
// always a multiple of 4: "M" (0x4D) gives the group 0x4D0000, whose first two 6-bit fields are 19
// and 16, so the output is "TQ==".
std::string Base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(group >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
  }
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    std::array<int, 4> v{};
    int padding = 0;
    for (int j = 0; j < 4; ++j) {
      const char c = text[i + j];
      // A '=' counts only in the third or fourth place of the last group; it stands for 0 so the
      // shifts below still work.
      if (c == '=' && i + 4 == text.size() && j >= 2) {
        v[j] = 0;
        ++padding;
      } else if (padding > 0 || (v[j] = Base64Value(c)) < 0) {
        return std::nullopt;
      }
    }
    const uint32_t group = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    out += static_cast<char>((group >> 16) & 0xFF);
    // Each '=' drops one trailing byte.
    if (padding < 2) out += static_cast<char>((group >> 8) & 0xFF);
    if (padding < 1) out += static_cast<char>(group & 0xFF);
  }
  return out;
}

std::string EncodeStoredSecret(SecretProtector& protector, std::string_view plain) {
  // An empty secret and one the protector refused are both stored as empty text, never as the bare
  // prefix.
  if (plain.empty()) return {};
  const std::optional<std::string> blob = protector.Protect(plain);
  if (!blob) return {};
  return std::string(kProtectedPrefix) + Base64Encode(*blob);
}

std::string DecodeStoredSecret(SecretProtector& protector, std::string_view stored) {
  if (!stored.starts_with(kProtectedPrefix)) return std::string(stored);
  const std::optional<std::string> blob = Base64Decode(stored.substr(kProtectedPrefix.size()));
  // Bad base64 and a refusal by the protector both give an empty string.
  if (!blob) return {};
  return protector.Unprotect(*blob).value_or(std::string());
}

}  // namespace karvo
