// Every text KarvoPad's window shows, in one place.
#pragma once

#include <string_view>

namespace karvo::pad_texts {

// Appended to the file path, or to kUntitled, to form the caption. While recording, kRecording
// replaces the whole caption.
inline constexpr std::string_view kCaptionSuffix = " - KARVOPAD";
inline constexpr std::string_view kUntitled = "(無題)";
inline constexpr std::string_view kRecording = "記録中";
inline constexpr std::string_view kAskSave = "編集内容が変更されています。保存しますか？";
// Ends with a line break because the failing path is appended below it in the error box;
// kCannotRead is used the same way.
inline constexpr std::string_view kSaveFailed = "保存できませんでした。編集内容はそのままです。\r\n";
inline constexpr std::string_view kCannotRead = "ファイルを読み込めません。\r\n";
inline constexpr std::string_view kAboutCaption = "KarvoPadについて";
inline constexpr std::string_view kAbout = "KarvoPad\r\n\r\n- Version 0.81 -";
// Label and pattern pairs separated by '|'. FilterText turns each '|' into the null separator the
// file dialogs expect, and the open dialog starts on the second pair.
inline constexpr std::string_view kOpenFilter =
    "すべてのファイル (*.*)|*.*|テキストファイル|*.txt;*.log;*.doc;*.htm*;*.cpp;*.c;*.h;*.pas;*.inc;*.dpr;*.毒;*.読|"
    "マクロ|*.mac";
inline constexpr std::string_view kSaveFilter = "テキスト(*.txt)|*.txt|マクロ(*.mac)|*.mac";
// Panel 2 always shows one of these two; panel 1 shows kModified and panel 3 shows kBox only when
// they apply.
inline constexpr std::string_view kInsert = "挿入";
inline constexpr std::string_view kOverwrite = "上書";
inline constexpr std::string_view kModified = "変更";
inline constexpr std::string_view kBox = "矩形";

}  // namespace karvo::pad_texts
