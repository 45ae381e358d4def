// The texts of find and replace (see find_texts.h).
#include "editor/find_texts.h"

#include <algorithm>

namespace karvo {
namespace {

// The not-found message is built from these two halves with the searched text between them, so the
// CR LF in the second half puts the closing quote and the sentence on separate lines.
constexpr std::string_view kNotFoundBefore = "検索文字列  ' ";
constexpr std::string_view kNotFoundAfter = " '\r\nは見つかりませんでした。";

}  // namespace

std::string NotFoundMessage(std::string_view text) {
  std::string message(kNotFoundBefore);
  message += text;
  message += kNotFoundAfter;
  return message;
}

std::string ReplaceQuestion(std::string_view search, std::string_view replacement) {
  std::string question = " ";
  question += search;
  question += "   を\r\n ";
  question += replacement;
  question += "   に 置き換えますか？";
  return question;
}

QuestionPlace PlaceReplaceQuestion(int caret_x, int line_top, int line_bottom, int width, int height, int screen_right,
                                   int screen_top) {
  QuestionPlace place;
  // Above the caret line first. For example, line_top 100 and height 80 give y 20, and with
  // screen_top 30 the question moves down to line_bottom.
  place.y = line_top - height;
  if (place.y < screen_top) place.y = line_bottom;
  // For example, screen_right 1024 and width 300 allow x up to 720, so a caret at 900 yields 720.
  place.x = std::min(caret_x, screen_right - 4 - width);
  return place;
}

}  // namespace karvo
