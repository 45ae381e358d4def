// Every text of the menus, the tool bar, the tool bar dialog and the version dialog that the code
// refers to by name, in one place (the menu tables hold the other captions).
#pragma once

#include <string_view>

namespace karvo::menu_texts {

// Items of the main menu that run a handler of the menus' own.
inline constexpr std::string_view kToolBarDialogItem = "ツールバー(&T)...";
inline constexpr std::string_view kWebPageItem = "最新バージョンを取得(&W)";
inline constexpr std::string_view kVersionItem = "バージョン情報(&A)...";

// The help file beside the program and the product's web page.
inline constexpr std::string_view kHelpFileMissing = "ヘルプファイルが見つかりません。";
inline constexpr std::string_view kWebPage = "https://karvo.example/";

// The tool bar dialog (Ttoolbardlg).
inline constexpr std::string_view kToolBarDialogCaption = "ﾂｰﾙﾊﾞｰの設定";

// The version dialog (TVersionDlg).
inline constexpr std::string_view kVersionCaption = "バージョン情報";
inline constexpr std::string_view kProductName = "KARVO ";
inline constexpr std::string_view kVersionPrefix = "Ver.";

}  // namespace karvo::menu_texts
