// Secrets at rest (FTP passwords): never stored in the clear. A stored secret is "DPAPI:" followed by
// the base64 of the blob that the protector made for the current user; text without that prefix is an
// old plain value and is read as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace karvo {

class SecretProtector {
 public:
  virtual ~SecretProtector() = default;
  virtual std::optional<std::string> Protect(std::string_view plain) = 0;
  virtual std::optional<std::string> Unprotect(std::string_view blob) = 0;
};

// The current user's protector (DPAPI on Windows).
SecretProtector& UserSecretProtector();

inline constexpr std::string_view kProtectedPrefix = "DPAPI:";

// The stored form; empty when the secret is empty or could not be protected.
std::string EncodeStoredSecret(SecretProtector& protector, std::string_view plain);
// The secret from its stored form; empty when a protected value cannot be opened (another user's).
std::string DecodeStoredSecret(SecretProtector& protector, std::string_view stored);

std::string Base64Encode(std::string_view bytes);
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace karvo
