// The registry value store over HKEY_CURRENT_USER (see registry_store.h).
#include <windows.h>

#include "platform/settings/registry_store.h"
#include "platform/win/handles.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

class RegistryStore final : public ValueStore {
 public:
  explicit RegistryStore(std::string root) : root_(std::move(root)) {}

  // Returns nullopt when the section key or the value is missing, or when the value holds a type
  // other than a string or a DWORD. The first query learns only the type and the byte size.
  std::optional<std::string> Read(std::string_view section, std::string_view key) override {
    win::UniqueRegKey hkey;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SubKey(section).c_str(), 0, KEY_QUERY_VALUE, hkey.put()) != ERROR_SUCCESS)
      return std::nullopt;
    const std::wstring name = win::Wide(key);
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(hkey.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
      return std::nullopt;
    if (type == REG_DWORD) {  // tolerated on read, never written
      DWORD number = 0;
      size = sizeof number;
      if (RegQueryValueExW(hkey.get(), name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size) !=
          ERROR_SUCCESS)
        return std::nullopt;
      // The DWORD is read as signed, so 0xFFFFFFFF comes back as "-1".
      return std::to_string(static_cast<int32_t>(number));
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    // One character beyond the reported size guards against a stored string lacking its
    // terminator. The size is then reset to the buffer's capacity in bytes, and trailing zeros are
    // trimmed after the read.
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegQueryValueExW(hkey.get(), name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()), &size) !=
        ERROR_SUCCESS)
      return std::nullopt;
    text.resize(size / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    return win::Utf8(text);
  }

  void Write(std::string_view section, std::string_view key, std::string_view value) override {
    win::UniqueRegKey hkey;
    // Creates the section key when it is absent. Any failure clears ok_, which Commit reports.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, SubKey(section).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, hkey.put(),
                        nullptr) != ERROR_SUCCESS) {
      ok_ = false;
      return;
    }
    const std::wstring text = win::Wide(value);
    // The byte count includes the terminator: "abc" is 4 wide characters, 8 bytes.
    const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    if (RegSetValueExW(hkey.get(), win::Wide(key).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       bytes) != ERROR_SUCCESS)
      ok_ = false;
  }

  void Remove(std::string_view section, std::string_view key) override {
    win::UniqueRegKey hkey;
    // A failure to open or delete is ignored, so removing a missing value does nothing.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SubKey(section).c_str(), 0, KEY_SET_VALUE, hkey.put()) == ERROR_SUCCESS)
      RegDeleteValueW(hkey.get(), win::Wide(key).c_str());
  }

  // Returns whether every Write since the last Commit succeeded, and resets the flag to true.
  bool Commit() override { return std::exchange(ok_, true); }

 private:
  std::wstring SubKey(std::string_view section) const {
    std::wstring path = win::Wide(root_);
    // An empty section addresses the root key itself; otherwise the path is root\section.
    if (!section.empty()) path += L"\\" + win::Wide(section);
    return path;
  }

  std::string root_;
  bool ok_ = true;
};

}  // namespace

std::unique_ptr<ValueStore> OpenUserRegistryStore(std::string root) {
  return std::make_unique<RegistryStore>(std::move(root));
}

}  // namespace karvo
