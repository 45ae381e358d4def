// Every text the FTP panes and the connection dialog show the user.
#pragma once

#include <string_view>

namespace karvo::ftp_pane_text {

inline constexpr std::string_view kDialogCaption = "FTP接続設定";
inline constexpr std::string_view kAddSite = "を追加しますか？";     // after the host
inline constexpr std::string_view kDeleteSite = "を削除しますか？";  // after the host
inline constexpr std::string_view kSiteTableFull = "これ以上サイトを登録できません (20 件まで)。";
inline constexpr std::string_view kBadPort = "PORT は 1 から 65535 までの数で指定してください。";
inline constexpr std::string_view kNoHost = "HOST を指定してください。";
inline constexpr std::string_view kFolderCopyNotYet = "フォルダコピーは、まだ未対応です。";
inline constexpr std::string_view kConfirmDelete = "ファイルを削除します。よろしいですか？";
inline constexpr std::string_view kNotLocalName = "この名前は Windows のファイル名にできないため、受信しません: ";
inline constexpr std::string_view kTrustCertificate =
    "\r\n\r\nこの証明書の SHA-256 を確かめてください。この証明書を信頼して接続しますか？";
inline constexpr std::string_view kConnectionClosed = "FTP の接続が切れたため、ローカルのフォルダに戻りました。";

}  // namespace karvo::ftp_pane_text
