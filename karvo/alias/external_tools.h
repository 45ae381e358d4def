// The outside programs started from the menus: the external text and binary editors with their
// parameter, log line and recorded alias commands, the system tools by their item tag, and the
// bottom panel's height rule.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvo {

// The commands these programs are started by: the command table's captions, then the menu and tool bar
// captions that run the same operation.
namespace outside_commands {
inline constexpr std::string_view kCommandLine = "コマンドライン実行";
inline constexpr std::string_view kCommandLineEmpty = "コマンドライン実行（空）";
inline constexpr std::string_view kCommandLineMenu = "コマンドライン実行(&E)";
inline constexpr std::string_view kTextEditor = "テキストエディタ";
inline constexpr std::string_view kBinaryEditor = "バイナリエディタ";
inline constexpr std::string_view kEditTextFileMenu = "テキストファイルの編集(&E)";
inline constexpr std::string_view kEditWithEditorMenu = "エディタで編集";
// By tag: registry editor, control panel, command prompt.
inline constexpr std::string_view kSystemToolMenus[] = {"レジストリエディタ(&R)", "コントロールパネル(&C)",
                                                        "DOSプロンプト(&D)"};
inline constexpr std::string_view kSystemToolButtons[] = {"ﾚｼﾞｽﾄﾘｴﾃﾞｨﾀ", "ｺﾝﾄﾛｰﾙﾊﾟﾈﾙ", "DOSﾌﾟﾛﾝﾌﾟﾄ"};
}  // namespace outside_commands

struct ExternalEditorLaunch {
  std::string parameter;                   // passed to the editor program
  std::string working_folder;              // the active pane's folder
  bool set_current_folder = false;         // marked entries are named relative to the pane's folder
  std::string log_line;                    // "[:編集:] ..."
  std::vector<std::string> recorded;       // alias commands for the recorder
  std::vector<std::string> recorded_echo;  // their log echoes
};

// The cursor entry alone when nothing is marked, else every marked name in pane order.
ExternalEditorLaunch PlanExternalEditor(std::string_view pane_folder, std::string_view cursor_name,
                                        const std::vector<std::string>& marked_names);

// The program a system tool item opens: tag 0 "RegEdit", 1 "Control", 2 "Command".
std::optional<std::string_view> SystemToolProgram(int tag);

// The bottom panel's splitter refuses heights below this.
inline constexpr int kMinCommandBarHeight = 70;
constexpr bool AcceptsCommandBarHeight(int height) { return height >= kMinCommandBarHeight; }

}  // namespace karvo
