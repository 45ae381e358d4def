// Every text the main window, the splash window and the tips dialog show, in one place.
#pragma once

#include <string_view>

namespace karvo::main_texts {

inline constexpr std::string_view kAppTitle = "KARVO";
inline constexpr std::string_view kCaptionPrefix = "KARVO - ";
inline constexpr std::string_view kPlaceLabel = "場所";
inline constexpr std::string_view kCloseEditorFirst = "エディタを閉じてください。";
inline constexpr std::string_view kConfirmExit = "KARVOを終了しますか？";
inline constexpr std::string_view kViewerLabel = "- 閲覧 -";

inline constexpr std::string_view kConfirmShutdown = "Ｗｉｎｄｏｗｓを終了します。よろしいですか？";

// The display toggle of the bottom panel (the log pane): a menu item, no command of the table.
inline constexpr std::string_view kLogPaneToggle = "状況表示";

// The splash window.
inline constexpr std::string_view kSplashSubtitle = "ファイルマネージャ";
inline constexpr std::string_view kSplashLoading = "起動しています...";

// The tips dialog.
inline constexpr std::string_view kTipsCaption = "ワンポイント";
inline constexpr std::string_view kTipsNext = "次を表示（&N)";
inline constexpr std::string_view kTipsPrevious = "前を表示(&P)";
inline constexpr std::string_view kTipsShowNextTime = "次回起動時も表示";
inline constexpr std::string_view kTipsClose = "閉じる";

}  // namespace karvo::main_texts
