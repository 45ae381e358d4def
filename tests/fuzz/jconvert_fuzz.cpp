// Fuzz target of the Japanese code detection and conversion (clang libFuzzer with AddressSanitizer):
// arbitrary bytes through detection, every conversion and the block-wise decoder, and round trips
// of valid Shift-JIS text. Built and run by tests/fuzz/run_jconvert.sh.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/jconvert.h"
#include "editor/jconvert_text.h"

namespace {

using namespace karvo;

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "jconvert fuzz: %s\n", what);
  std::abort();
}

// Every line function on a copy of `line` in a heap block of exactly its size, so that reading one
// byte past the line is caught.
void RunLineFunctions(std::string_view line) {
  const std::unique_ptr<char[]> copy(new char[line.size() ? line.size() : 1]);
  std::memcpy(copy.get(), line.data(), line.size());
  const std::string_view exact(copy.get(), line.size());

  const CodeKind verdict = DetectLineCode(exact);
  Require(verdict >= ckAscii && verdict <= ckUnsure, "verdict out of range");
  for (auto convert : {JisToSjis, JisToEuc, EucToSjis, SjisToEuc, SjisToJis, EucToJis}) convert(exact);
  for (int target = ckAscii; target <= ckUnsure; ++target) ConvertLine(exact, static_cast<CodeKind>(target));
}

std::vector<std::string> DecodeInBlocks(std::string_view bytes, std::size_t block, CodeKind& code) {
  std::vector<std::string> lines;
  TextDecoder decoder([&lines](std::string_view line) { lines.emplace_back(line); });
  for (std::size_t i = 0; i < bytes.size(); i += block) decoder.Feed(bytes.substr(i, block));
  decoder.Finish();
  code = decoder.FileCode();
  return lines;
}

// The decoder gives the same lines whatever the block size, and its lines can be encoded.
void CheckDecoder(std::string_view bytes) {
  const std::size_t block = bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes[0]) % 16;
  CodeKind whole_code, block_code;
  const std::vector<std::string> whole = DecodeInBlocks(bytes, bytes.size() + 1, whole_code);
  const std::vector<std::string> blocks = DecodeInBlocks(bytes, block, block_code);
  Require(whole == blocks && whole_code == block_code, "block size changed the decoded text");
  for (SaveCode code : {SaveCode::kSjis, SaveCode::kEuc, SaveCode::kJis}) EncodeLines(whole, code);
}

// Shift-JIS text built from the input: printable ASCII and JIS X 0208 characters (lead bytes
// 0x81-0x9F and 0xE0-0xEF, every trail byte), with half-width katakana when `kana` is set.
std::string ValidSjis(std::string_view bytes, bool kana) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      text += static_cast<char>(0x20 + b % 0x5F);
    } else if (kana && b >= 0xA1 && b <= 0xDF) {
      text += static_cast<char>(b);
    } else if (i + 1 < bytes.size()) {
      const int lead_index = b % 47;
      int trail = 0x40 + static_cast<unsigned char>(bytes[++i]) % 188;
      if (trail >= 0x7F) ++trail;
      text += static_cast<char>(lead_index < 31 ? 0x81 + lead_index : 0xE0 + lead_index - 31);
      text += static_cast<char>(trail);
    }
  }
  return text;
}

void CheckRoundTrips(std::string_view bytes) {
  const std::string sjis = ValidSjis(bytes, false);
  const std::string euc = SjisToEuc(sjis);
  const std::string jis = SjisToJis(sjis);
  Require(EucToSjis(euc) == sjis, "Shift-JIS -> EUC -> Shift-JIS changed the text");
  Require(JisToSjis(jis) == sjis, "Shift-JIS -> JIS -> Shift-JIS changed the text");
  Require(EucToJis(euc) == jis, "EUC -> JIS differs from Shift-JIS -> JIS");
  Require(JisToEuc(jis) == euc, "JIS -> EUC differs from Shift-JIS -> EUC");

  const std::string with_kana = ValidSjis(bytes, true);
  Require(EucToSjis(SjisToEuc(with_kana)) == with_kana, "half-width katakana did not survive EUC");
  Require(EucToJis(SjisToEuc(with_kana)) == SjisToJis(with_kana), "EUC -> JIS differs for katakana");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  RunLineFunctions(bytes);
  LineSplitter splitter([](std::string_view line) { RunLineFunctions(line); });
  splitter.Feed(bytes);
  splitter.Finish();
  CheckDecoder(bytes);
  CheckRoundTrips(bytes);
  return 0;
}
