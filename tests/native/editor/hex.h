// Byte strings for the code conversion tests, written as hexadecimal digits ("82a0").
#pragma once

#include <string>
#include <string_view>

namespace karvo::test {

inline std::string Hex(std::string_view digits) {
  auto value = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  std::string bytes;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
    bytes += static_cast<char>(value(digits[i]) * 16 + value(digits[i + 1]));
  return bytes;
}

}  // namespace karvo::test
