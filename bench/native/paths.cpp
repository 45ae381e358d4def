// Benchmark of the UTF-8/UTF-16 conversion every Win32 call goes through: a folder's worth of names
// converted both ways, against a plain byte copy of the same text.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/text/utf.h"

int main() {
  std::vector<std::string> names;
  for (int i = 0; i < 100000; ++i) names.push_back("フォルダ_" + std::to_string(i) + "_document.txt");
  using Clock = std::chrono::steady_clock;
  size_t sink = 0;
  const auto t0 = Clock::now();
  for (const std::string& name : names) sink += karvo::Utf16ToUtf8(karvo::Utf8ToUtf16(name)).size();
  const auto t1 = Clock::now();
  for (const std::string& name : names) sink += std::string(name).size();
  const auto t2 = Clock::now();
  const double convert_ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
  const double copy_ms = std::chrono::duration<double, std::milli>(t2 - t1).count();
  std::printf("utf_roundtrip_100k_names_ms %.2f\n", convert_ms);
  std::printf("utf_roundtrip_vs_copy_ratio %.2f\n", convert_ms / (copy_ms > 0 ? copy_ms : 1e-9));
  return sink == 0;
}
