// Wildcard matching of file names, as archives and masks use it.
#pragma once

#include <string_view>

namespace karvo {

// Case-insensitive (ASCII) wildcard match: '*' any run, '?' one character (a UTF-8 sequence), "[...]"
// a set ("[[]" is a literal '['). '/' and '\\' compare equal. "*.*" matches every name, and "name.*"
// also matches "name".
bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace karvo
