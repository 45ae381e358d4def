// The text face's texts and choices: code tags, the status panel, the search messages, the code items
// and where the replace question goes.
#include "karvo/viewer/text_face_rules.h"

#include <gtest/gtest.h>

namespace karvo {
namespace {

TEST(TextFaceRules, CaptionTagsFollowTheFileCode) {
  struct Case {
    FileEncoding encoding;
    const char* tag;
    ViewCode view;
  } cases[] = {
      {{ckAscii}, "(SJIS) -", ViewCode::kSjis},
      {{ckBinary}, "(SJIS) -", ViewCode::kSjis},
      {{ckUnsure}, "(SJIS) -", ViewCode::kSjis},
      {{ckSjis}, "(SJIS) -", ViewCode::kSjis},
      {{ckEuc}, "(EUC) -", ViewCode::kEuc},
      {{ckJis83}, "(JIS83) -", ViewCode::kJis},
      {{ckJis78}, "(JIS78) -", ViewCode::kJis},
      {{ckAscii, UnicodeForm::kUtf8}, "(UTF-8) -", ViewCode::kUtf8},
      {{ckAscii, UnicodeForm::kUtf16Be, true}, "(UTF-16) -", ViewCode::kUtf16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodeTag(c.encoding), c.tag);
    EXPECT_EQ(ViewCodeFor(c.encoding), c.view) << c.tag;
  }
  EXPECT_EQ(TextFaceCaption("a.txt", {ckEuc}), "KARVO - a.txt (EUC) -");
}

TEST(TextFaceRules, StatusAndSearchTexts) {
  EXPECT_EQ(CaretStatusText(12, 3), "   12 行:   3 桁");
  EXPECT_EQ(NotFoundMessage("abc"), "検索文字列  ' abc '\r\nは見つかりませんでした。");
  EXPECT_EQ(ReplaceQuestion("a", "b"), " a   を\r\n b   に 置き換えますか？");
}

TEST(TextFaceRules, TheReplaceQuestionStaysOnTheScreen) {
  // Above the line when there is room, below it otherwise, and 4 pixels inside the right edge.
  EXPECT_EQ(PlaceReplaceQuestion(100, 300, 316, 200, 80, 1280, 0).y, 220);
  EXPECT_EQ(PlaceReplaceQuestion(100, 50, 66, 200, 80, 1280, 0).y, 66);
  EXPECT_EQ(PlaceReplaceQuestion(1200, 300, 316, 200, 80, 1280, 0).x, 1076);
  EXPECT_EQ(PlaceReplaceQuestion(100, 300, 316, 200, 80, 1280, 0).x, 100);
}

}  // namespace
}  // namespace karvo
