// The current user's secret protector, through DPAPI (see secret.h).
#include <windows.h>
#include <wincrypt.h>

#include "platform/secret.h"
#include "platform/win/handles.h"

namespace karvo {
namespace {

class DpapiProtector final : public SecretProtector {
 public:
  // Encrypts for the current user without ever prompting; the description is stored with the blob.
  // Returns nullopt on failure.
  std::optional<std::string> Protect(std::string_view plain) override {
    DATA_BLOB in{static_cast<DWORD>(plain.size()), reinterpret_cast<BYTE*>(const_cast<char*>(plain.data()))};
    DATA_BLOB out{};
    if (!CryptProtectData(&in, L"KARVO", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
      return std::nullopt;
    // owner takes the system-allocated output buffer, and the string copies it before owner goes
    // out of scope.
    win::UniqueLocal owner(out.pbData);
    return std::string(reinterpret_cast<const char*>(out.pbData), out.cbData);
  }

  std::optional<std::string> Unprotect(std::string_view blob) override {
    DATA_BLOB in{static_cast<DWORD>(blob.size()), reinterpret_cast<BYTE*>(const_cast<char*>(blob.data()))};
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
      return std::nullopt;
    win::UniqueLocal owner(out.pbData);
    std::string plain(reinterpret_cast<const char*>(out.pbData), out.cbData);
    // The decrypted bytes are wiped in the system buffer once copied; SecureZeroMemory is not
    // removed by optimization.
    SecureZeroMemory(out.pbData, out.cbData);
    return plain;
  }
};

}  // namespace

SecretProtector& UserSecretProtector() {
  // One shared instance, created on first use.
  static DpapiProtector instance;
  return instance;
}

}  // namespace karvo
