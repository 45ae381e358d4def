// Every text of the pane status areas, the drive bars, the drive dialog and the disk-usage view.
#pragma once

#include <string_view>

namespace karvo::status_texts {

// The title label and the boxes above a pane's list.
inline constexpr std::string_view kTitlePrefix = "DIR=";
inline constexpr std::string_view kFolderSize = "<DIR>";
inline constexpr std::string_view kFilesSuffix = " Files";
inline constexpr std::string_view kFileCaption = "FILE";
inline constexpr std::string_view kMarkCaption = "MARK";
inline constexpr std::string_view kNoSize = "---";
inline constexpr std::string_view kNoDate =
    "????"
    "/??"
    "/??";  // split: no trigraphs
inline constexpr std::string_view kNoTime = "??:??:??";
inline constexpr std::string_view kNoAttributes = "----";

// The status line below a pane's list.
inline constexpr std::string_view kWhole = "全体：";
inline constexpr std::string_view kUsed = "使用：";
inline constexpr std::string_view kFree = "空き：";
inline constexpr std::string_view kNoDiskLine = "使用：0KB  空き：0KB(0%)";

// Commands and their menu captions.
inline constexpr std::string_view kDriveChangeCommand = "ドライブ変更";
inline constexpr std::string_view kNearbyComputersCommand = "近くのコンピュータ";
inline constexpr std::string_view kHideDriveCommand = "ドライブ非表示";
inline constexpr std::string_view kDiskUsageCommand = "ディスク使用状況表示";
inline constexpr std::string_view kDiskUsageMenu = "ディスク使用状況表示(&O)...";
inline constexpr std::string_view kConnectNetworkDriveCommand = "ネットワークドライブの割り当て";
inline constexpr std::string_view kDisconnectNetworkDriveCommand = "ネットワークドライブの解除";
inline constexpr std::string_view kDriveUpdateMenu = "ドライブ最新情報に更新";

// The drive dialog.
inline constexpr std::string_view kDriveDialogCaption = "ドライブ変更";
inline constexpr std::string_view kFormatDialogCaption = "フォーマット";
inline constexpr std::string_view kCancel = "ｷｬﾝｾﾙ";

// The disk-usage view.
inline constexpr std::string_view kDiskUsageCaption = "ディスク使用状況";
inline constexpr std::string_view kFolderColumn = "フォルダ";
inline constexpr std::string_view kSizeColumn = "サイズ";
inline constexpr std::string_view kShareColumn = "使用率";

}  // namespace karvo::status_texts
