// Every text the text face (viewer and editor) shows, in one place.
#pragma once

#include <string_view>

namespace karvo::viewer_texts {

// The labels for the view and edit modes; the hint tells how to switch from viewing to editing.
inline constexpr std::string_view kViewLabel = "- 閲覧 -";
inline constexpr std::string_view kEditLabel = "- 編集 -";
inline constexpr std::string_view kViewHint = "'E'キー・編集で内容を編集できます。";
// A new file has no name to put after the prefix, so it gets this caption in full.
inline constexpr std::string_view kNewFileCaption = "KARVO - 新規ファイル -";
inline constexpr std::string_view kGrepCaption = "KARVO GREP";
// The trailing space separates the prefix from the file name that TextFaceCaption appends.
inline constexpr std::string_view kCaptionPrefix = "KARVO - ";
inline constexpr std::string_view kCannotOpen = "ファイルが開けません。";
inline constexpr std::string_view kEditLogPrefix = "[:編集:] ";
inline constexpr std::string_view kNewLogLine = "[新規作成] ";
inline constexpr std::string_view kReadyLogLine = "Ready.";
// The "\r\n" pairs break these messages into lines.
inline constexpr std::string_view kFirstTimeHint =
    "「Enter」キー又は「ダブルクリック」でビュアーを解除します\r\n「Ｅ」キーで編集できます。";
inline constexpr std::string_view kAskSave = "編集内容が変更されています。保存しますか？";
inline constexpr std::string_view kAskReturn = "ファイラーへ戻りますか？";
inline constexpr std::string_view kSaveFailed = "保存できませんでした。元のファイルはそのままです。\r\n";
inline constexpr std::string_view kChangedOnDisk =
    "このファイルは開いた後で他のプログラムに変更されています。\r\n上書きしますか？";
inline constexpr std::string_view kNotShiftJis =
    "このファイルには Shift-JIS で表せない文字が含まれています。\r\n"
    "表せない文字は「?」で表示しています。内容を失わないよう、読み取り専用で開きました。";
inline constexpr std::string_view kCannotEditLossy = "Shift-JIS で表せない文字を含むファイルなので編集できません。";
// Asked before saving in a code that cannot hold every character, since those characters are
// written as "?".
inline constexpr std::string_view kLossySaveForm =
    "この文字コードでは表せない文字があります。\r\n表せない文字は「?」になります。保存しますか？";

// The status bar.
inline constexpr std::string_view kModified = "変更";
inline constexpr std::string_view kOverwrite = "上書";
inline constexpr std::string_view kInsert = "挿入";
inline constexpr std::string_view kBoxSelection = "矩形選択";

// The replace question and the dialogs.
inline constexpr std::string_view kSaveAsCaption = "名前をつけて保存";
// Label and pattern alternate, separated by "|", the same form as the filter of FileChoice.
inline constexpr std::string_view kTextFilter = "テキストファイル (*.txt)|*.txt|すべてのファイル (*.*)|*.*";

}  // namespace karvo::viewer_texts
