// The texts of find and replace in both programs' editors: the dialogs' captions, the message of a text
// not found, the replace question and where it goes on the screen.
#pragma once

#include <string>
#include <string_view>

namespace karvo {

inline constexpr std::string_view kFindCaption = "検索";
inline constexpr std::string_view kReplaceCaption = "置換";
inline constexpr std::string_view kReplaceQuestionCaption = "置換の確認";

// "検索文字列  ' " + text + " '" + CR LF + "は見つかりませんでした。"
std::string NotFoundMessage(std::string_view text);
// " " + search + " " + "  を" + CR LF + " " + replacement + " " + "  に 置き換えますか？"
std::string ReplaceQuestion(std::string_view search, std::string_view replacement);

// Where the replace question goes: above the caret line, below it when that leaves the screen, moved
// left to stay 4 pixels inside the right edge. Coordinates on the screen.
struct QuestionPlace {
  int x = 0, y = 0;
};
QuestionPlace PlaceReplaceQuestion(int caret_x, int line_top, int line_bottom, int width, int height, int screen_right,
                                   int screen_top);

}  // namespace karvo
