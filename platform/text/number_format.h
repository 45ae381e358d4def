// Numbers as the status texts show them: whole numbers with thousands separators ("%.0n") and numbers
// with two decimals ("%n"), in the separators of a locale.
#pragma once

#include <cstdint>
#include <string>

namespace karvo {

struct NumberStyle {
  std::string thousands = ",";
  std::string decimal = ".";
};

// 1234567 -> "1,234,567": groups of three digits.
std::string GroupedNumber(uint64_t value, const NumberStyle& style = {});
// A value in hundredths with grouped whole part and two decimals: 123456 -> "1,234.56".
std::string GroupedHundredths(uint64_t hundredths, const NumberStyle& style = {});
// A value in hundredths with two decimals and no grouping, padded with blanks on the left to at least
// `width` characters ("%5.2f"): 50 -> " 0.50".
std::string PaddedHundredths(uint64_t hundredths, int width, const NumberStyle& style = {});

}  // namespace karvo
