// Characters without a Shift-JIS form keep their identity as escapes; the rest converts as before.
#include "platform/text/sjis_escape.h"

#include <gtest/gtest.h>

#include "platform/text/codepage.h"

namespace karvo {
namespace {

TEST(SjisEscape, CharactersWithoutAShiftJisFormBecomeTheirCodeAsAnEscape) {
  struct Case {
    std::string_view utf8;
    std::string_view shown;  // the Shift-JIS result read back as UTF-8
  };
  const Case cases[] = {
      {"C:\\日本語\\a.txt", "C:\\日本語\\a.txt"},
      {"\\??party??.png", "\\??party??.png"},  // real question marks stay
      {"🎉party🎉.png", "&#x1F389;party&#x1F389;.png"},
      {"한국어 😀.txt", "&#xD55C;&#xAD6D;&#xC5B4; &#x1F600;.txt"},
      {"ｷｬﾝｾﾙ", "ｷｬﾝｾﾙ"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SjisToUtf8(Utf8ToSjisEscaped(c.utf8)), c.shown) << c.utf8;
}

}  // namespace
}  // namespace karvo
