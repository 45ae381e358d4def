// The text the editor and viewer benchmarks open: lines of Japanese prose, code and URLs repeated up to
// a size, written in 1 MB pieces so that making it does not raise the peak working set.
#pragma once

#include <windows.h>

#include <iterator>
#include <string>

#include "editor/jconvert.h"
#include "platform/text/codepage.h"
#include "platform/win/handles.h"
#include "platform/win/wide.h"

namespace karvo::bench {

// Writes at least `size` bytes of the sample as Shift-JIS, or EUC-JP when `euc`.
inline bool WriteSampleText(const std::string& path, size_t size, bool euc = false) {
  const std::string lines[] = {
      "[:複写:] 報告書_2024年度.txt ... [完了]",
      "    件数 := 件数 + 1;  // 日本語のコメントと ASCII text mixed together",
      "int main(int argc, char** argv) { return run(argc, argv); }",
      "ｶﾀｶﾅ と かな と 漢字、それに http://www.example.jp/path を含む行です。",
      "",
  };
  std::string encoded[std::size(lines)];
  for (size_t i = 0; i < std::size(lines); ++i) {
    encoded[i] = Utf8ToSjis(lines[i]);
    if (euc) encoded[i] = SjisToEuc(encoded[i]);
  }
  win::UniqueFile file(CreateFileW(win::WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  std::string chunk;
  size_t written = 0, n = 0;
  while (written < size) {
    chunk.clear();
    while (chunk.size() < (1u << 20)) {
      chunk += encoded[n++ % std::size(encoded)];
      chunk += "\r\n";
    }
    DWORD done = 0;
    if (!WriteFile(file.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &done, nullptr)) return false;
    written += done;
  }
  return true;
}

}  // namespace karvo::bench
