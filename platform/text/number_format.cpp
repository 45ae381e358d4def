// Numbers with thousands separators and two decimals (see number_format.h).
#include "platform/text/number_format.h"

namespace karvo {
namespace {

// Always two digits with the leading zero kept, taken only from the last two decimal digits:
// 123456 gives cents 56 and "56", and 5 gives "05". The whole part is left to the caller.
std::string TwoDecimals(uint64_t hundredths) {
  const auto cents = static_cast<unsigned>(hundredths % 100);
  return {static_cast<char>('0' + cents / 10), static_cast<char>('0' + cents % 10)};
}

}  // namespace

std::string GroupedNumber(uint64_t value, const NumberStyle& style) {
  const std::string digits = std::to_string(value);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes before digit i when the digits from i onward form whole groups of three:
    // for "1234567" (size 7), i=1 and i=4 leave 6 and 3 digits, which gives "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) text += style.thousands;
    text += digits[i];
  }
  return text;
}

std::string GroupedHundredths(uint64_t hundredths, const NumberStyle& style) {
  return GroupedNumber(hundredths / 100, style) + style.decimal + TwoDecimals(hundredths);
}

std::string PaddedHundredths(uint64_t hundredths, int width, const NumberStyle& style) {
  std::string text = std::to_string(hundredths / 100) + style.decimal + TwoDecimals(hundredths);
  // Width counts bytes, so a multi-byte decimal separator counts more than once, and a longer text
  // comes back unpadded: 50 gives "0.50", and width 5 makes it " 0.50".
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

}  // namespace karvo
