// The captions of the menu items that a subsystem runs by caption while the main window's menus show them:
// the subsystem registers its handler under the caption, the menu tables name the same text.
#pragma once

#include <string_view>

namespace karvo::menu_items {

// The alias launcher's own items, in the options menu and in the launcher's menu bar. The leave item is
// named as its command, so it shows (and answers) that command's key.
inline constexpr std::string_view kEditAliases = "エイリアス編集(&Z)...";
inline constexpr std::string_view kRecordAlias = "エイリアス記録開始・終了";
inline constexpr std::string_view kToggleLauncherIcons = "アイコン表示切替(&V)";
inline constexpr std::string_view kLeaveLauncher = "エイリアスランチャーから抜ける(&X)";

}  // namespace karvo::menu_items
