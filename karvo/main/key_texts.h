// Every text the key handling and the key dialog show or store, in one place.
#pragma once

#include <string_view>

namespace karvo::key_texts {

inline constexpr std::string_view kKeyFileName = "KFKey.Dat";
inline constexpr std::string_view kUserKeyFileName = "UserKey.def";
inline constexpr std::string_view kDefaultKeyFileExtension = ".def";

// The three key menu commands and their questions.
inline constexpr std::string_view kLoadDefaultKeysMenu = "デフォルトキー設定読み込み";
inline constexpr std::string_view kLoadUserKeysMenu = "ユーザーデフォルトキー読み込み";
inline constexpr std::string_view kSaveUserKeysMenu = "ユーザーデフォルトキー作成";
inline constexpr std::string_view kKeyAssignMenu = "キー割り当て(&K)...";
inline constexpr std::string_view kDefaultKeysRestored = "キー設定をデフォルトに戻します。";
inline constexpr std::string_view kUserKeysRestored = "キー設定をユーザーデフォルトに戻します。";
inline constexpr std::string_view kAskSaveUserKeys = "ユーザーデフォルトキーを保存しますか？";

// The first show, when the key file must be rebuilt.
inline constexpr std::string_view kAskLoadUserKeys =
    "ユーザーキー設定が見つかりました。\r\nユーザーキー設定を読み込みますか？。\r\n読み込まないと正常に動作しません";
inline constexpr std::string_view kAskLoadDefaultKeys =
    "デフォルトキー設定を読み込みますか？。\r\n読み込まないと正常に動作しません";

// The log line of a name started by Shift+Enter while an alias is recorded.
inline constexpr std::string_view kAliasLogPrefix = "[:ALIAS:] ... ";

// The key dialog.
inline constexpr std::string_view kDialogCaption = "キー設定";
inline constexpr std::string_view kKeyColumn = "キー";
inline constexpr std::string_view kBindingColumn = "現在の設定";
inline constexpr std::string_view kShift = "Shift";
inline constexpr std::string_view kCtrl = "Ctrl";
inline constexpr std::string_view kNumericDrive = "数字キーでドライブアクセス(&N)";
inline constexpr std::string_view kInitialSearch = "頭文字でファイル選択(&I)";
inline constexpr std::string_view kInitialSearchPlus = "頭文字＋";
inline constexpr std::string_view kNameSearch = "ファイル名入力で選択";
inline constexpr std::string_view kPlus = "＋";
inline constexpr std::string_view kCtrlUpper = "CTRL";
inline constexpr std::string_view kShiftUpper = "SHIFT";
inline constexpr std::string_view kOk = "OK";
inline constexpr std::string_view kCancel = "ｷｬﾝｾﾙ";

}  // namespace karvo::key_texts
