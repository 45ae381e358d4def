// The user's registry key as a value store: each section is a subkey of the root, every value is a
// string value (REG_SZ). Keys are opened for each call and closed at once.
#pragma once

#include <memory>
#include <string>

#include "platform/settings/value_store.h"

namespace karvo {

// A store over HKEY_CURRENT_USER\<root> (Windows only).
std::unique_ptr<ValueStore> OpenUserRegistryStore(std::string root);

}  // namespace karvo
