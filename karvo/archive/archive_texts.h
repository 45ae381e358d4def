// Every text the archives in the panes show: dialog captions and choices, questions and messages.
#pragma once

#include <string_view>

namespace karvo::archive_texts {

inline constexpr std::string_view kExtractCaption = "ファイルの展開";
inline constexpr std::string_view kCompressCaption = "ファイルの圧縮";
inline constexpr std::string_view kToOpposite = "反対のウィンドウ";
inline constexpr std::string_view kToActive = "現在のウィンドウ";
inline constexpr std::string_view kTypedPath = "パス入力";
inline constexpr std::string_view kTreeSelect = "TREE選択";
inline constexpr std::string_view kTreeShow = "TREE表示";
inline constexpr std::string_view kDeleteQuestion = "ファイルを削除します。よろしいですか？";
inline constexpr std::string_view kCannotOpen = "書庫ファイルを開けませんでした。";
// A TAR, TGZ, CAB or YZ1 archive would be written anew with only the new files.
inline constexpr std::string_view kCannotAdd = "この形式の書庫にはファイルを追加できません。";
inline constexpr std::string_view kCannotRemove = "この形式の書庫ではファイルの削除をサポートしておりません。";
// After an entry's or an archive's name.
inline constexpr std::string_view kEntryNotExtracted = " の展開に失敗しました。";
inline constexpr std::string_view kNotWritten = " への書き込みに失敗しました。";
inline constexpr std::string_view kArchiveNotExtracted = " の解凍に失敗しました。";
inline constexpr std::string_view kNotMade = " の作成に失敗しました。";

}  // namespace karvo::archive_texts
