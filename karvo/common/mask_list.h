// The splitting of separated lists and the turning of typed mask entries into a pane's mask string,
// shared by the filter dialog and the alias command "mask".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace karvo {

// Splits `text` at `separator`. Callers append one separator to the text first: the last piece is
// the rest of the text less its last character (a one-character remainder is dropped). A NUL ends its
// piece (the text goes on after the next separator); a NUL at the start of a piece ends the splitting.
// Empty pieces are removed.
std::vector<std::string> SplitList(std::string_view text, char separator);

// Typed mask entries as a mask string: each entry loses every "*"; an empty entry or one without "."
// gets "*.*" appended; any other gets "*" in front when it begins with "." and "*" at its end. Each is
// followed by ";". No entries give "*.*". ("*.txt" gives "*.txt*;", "abc" gives "abc*.*;".)
std::string NormaliseMasks(const std::vector<std::string>& entries);

}  // namespace karvo
