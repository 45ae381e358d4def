// Code detection and decoding on real Japanese documents that Debian installs: the vim tutor, the GnuPG
// help texts and the Japanese message catalogs of the installed programs. Each document is turned into
// Shift-JIS, EUC-JP and ISO-2022-JP by iconv (lines with a character one of them lacks are left out);
// the loader must decide each file's code and give back iconv's Shift-JIS text byte for byte.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "editor/text_file_codec.h"

namespace karvo {
namespace {

// Converts UTF-8 text to the named code with iconv and gives nullopt if that code cannot be opened
// or the conversion fails, for example on a character the target code lacks or when the output
// buffer runs out.
std::optional<std::string> Iconv(const char* to, const std::string& utf8) {
  iconv_t cd = iconv_open(to, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Four bytes out per byte in, plus 16, leaves room for the shift escapes a stateful code such as
  // ISO-2022-JP adds; a buffer too small makes iconv fail, which gives nullopt.
  std::string out(utf8.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t in_left = utf8.size();
  char* o = out.data();
  size_t out_left = out.size();
  // The second call, with no input, writes the code's return to its initial shift state, so
  // ISO-2022-JP text that ends in kanji gets its closing escape.
  const bool ok = iconv(cd, &in, &in_left, &o, &out_left) != static_cast<size_t>(-1) &&
                  iconv(cd, nullptr, nullptr, &o, &out_left) != static_cast<size_t>(-1);
  iconv_close(cd);
  if (!ok) return std::nullopt;
  // Only the bytes iconv wrote are kept: out_left is what remained unused.
  out.resize(out.size() - out_left);
  return out;
}

// A file that cannot be opened reads as an empty string, because the stream iterator then equals
// the end iterator at once.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The translated texts of a gettext catalog (.mo), one after another.
std::string CatalogText(const std::string& mo) {
  // Reads a 32-bit word in host byte order; a read past the end gives 0, so a short file fails the
  // magic check below or yields no entries.
  auto word = [&](size_t at) -> uint32_t {
    if (at + 4 > mo.size()) return 0;
    uint32_t v;
    std::memcpy(&v, mo.data() + at, 4);
    return v;
  };
  // The gettext magic in host order; a catalog written in the other byte order fails this check
  // and adds no text.
  if (word(0) != 0x950412de) return {};
  // In the .mo header the word at 8 is the number of strings and the word at 16 is where the table
  // of translations starts; each table entry is a length word followed by an offset word, 8 bytes
  // in all.
  const uint32_t count = word(8), translations = word(16);
  std::string text;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t length = word(translations + 8 * i), offset = word(translations + 8 * i + 4);
    // Entries that would reach past the end of the file are skipped.
    if (offset + length > mo.size() || i == 0) continue;  // entry 0 is the catalog's header
    text.append(mo, offset, length);
    text += '\n';
  }
  return text;
}

struct Document {
  std::string name;
  std::string utf8;
};

// The two fixed documents are used only when present; the error code makes a missing locale
// directory yield no catalogs instead of throwing.
std::vector<Document> Corpus() {
  std::vector<Document> documents;
  for (const char* file : {"/usr/share/vim/vim90/tutor/tutor.ja.utf-8", "/usr/share/gnupg/help.ja.txt"}) {
    if (std::filesystem::exists(file)) documents.push_back({file, ReadAll(file)});
  }
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/share/locale/ja/LC_MESSAGES", error)) {
    if (entry.path().extension() != ".mo") continue;
    std::string text = CatalogText(ReadAll(entry.path()));
    if (!text.empty()) documents.push_back({entry.path().string(), std::move(text)});
  }
  return documents;
}

TEST(JapaneseCorpus, EveryDocumentIsDecidedAndDecodedAsIconvDoes) {
  const std::vector<Document> documents = Corpus();
  ASSERT_GE(documents.size(), 2u) << "the corpus packages (vim-runtime, gnupg-l10n) are missing";
  int files = 0, agreed = 0;
  size_t lines_kept = 0, lines_left_out = 0;
  for (const Document& document : documents) {
    std::string utf8;
    size_t start = 0;
    // Splits on LF; a final LF adds no empty line, since the loop stops once start reaches the
    // size.
    while (start < document.utf8.size()) {
      size_t end = document.utf8.find('\n', start);
      if (end == std::string::npos) end = document.utf8.size();
      const std::string line = document.utf8.substr(start, end - start);
      start = end + 1;
      // A line is kept only if all three codes can express it, so the three files made below carry
      // the same text; kept lines are joined with CR LF.
      if (Iconv("SHIFT_JIS", line) && Iconv("EUC-JP", line) && Iconv("ISO-2022-JP", line)) {
        utf8 += line + "\r\n";
        ++lines_kept;
      } else {
        ++lines_left_out;
      }
    }
    const std::optional<std::string> sjis = Iconv("SHIFT_JIS", utf8);
    if (!sjis) continue;
    // A document whose kept text has no byte of 0x80 or above is pure ASCII and gives the detector
    // nothing to decide.
    if (std::none_of(sjis->begin(), sjis->end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
      continue;  // nothing Japanese left
    struct Form {
      const char* code;
      CodeKind expected;
    } forms[] = {{"SHIFT_JIS", ckSjis}, {"EUC-JP", ckEuc}, {"ISO-2022-JP", ckJis83}};
    // Each document counts as three files, one per code; every one must be judged as its expected
    // code and decode to exactly iconv's Shift-JIS bytes.
    for (const Form& form : forms) {
      ++files;
      const LoadedText loaded = DecodeTextFile(*Iconv(form.code, utf8));
      const bool ok = loaded.encoding.code == form.expected && loaded.sjis == *sjis;
      // The index of the first differing byte; the message then shows up to 40 expected bytes
      // starting 20 before it.
      size_t differs = 0;
      while (differs < loaded.sjis.size() && differs < sjis->size() && loaded.sjis[differs] == (*sjis)[differs])
        ++differs;
      EXPECT_TRUE(ok) << document.name << " as " << form.code << ": code " << loaded.encoding.code
                      << ", text differs at byte " << differs << ": \""
                      << sjis->substr(differs > 20 ? differs - 20 : 0, 40) << "\"";
      agreed += ok;
    }
  }
  std::printf(
      "Japanese corpus: %zu documents, %d files in three codes, %d agree with iconv (%zu lines, %zu left out)\n",
      documents.size(), files, agreed, lines_kept, lines_left_out);
  // Fails unless every file of every document agreed.
  EXPECT_EQ(agreed, files);
}

}  // namespace
}  // namespace karvo
