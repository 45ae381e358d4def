// Every text the FTP client shows the user: status lines, error messages and its own trace notes.
#pragma once

#include <string_view>

namespace karvo::ftp_text {

// Status (the pane's title label and the log).
inline constexpr std::string_view kResolving = "サーバーを探しています: ";
// Like kResolving, this ends in a colon and a blank, so further text can be appended directly.
inline constexpr std::string_view kConnecting = "接続しています: ";
inline constexpr std::string_view kLoggingIn = "ログインしています: ";
inline constexpr std::string_view kConnected = "接続しました: ";
inline constexpr std::string_view kReceiving = "受信しています: ";
inline constexpr std::string_view kSending = "送信しています: ";
// This status and the two after it end without a colon; they are complete on their own.
inline constexpr std::string_view kListing = "一覧を受信しています";
inline constexpr std::string_view kDone = "完了しました";
inline constexpr std::string_view kDisconnected = "切断しました";

// Errors (the error box). Where the server gave a reason, it follows after a line break.
inline constexpr std::string_view kBusy = "ほかの FTP 処理を実行中です。";
inline constexpr std::string_view kNotConnected = "FTP サーバーに接続していません。";
inline constexpr std::string_view kBadName = "名前に改行などの使えない文字があります。";
// The failure texts ending in ": " expect a name to be appended after them.
inline constexpr std::string_view kResolveFailed = "サーバーが見つかりません: ";
inline constexpr std::string_view kConnectFailed = "サーバーに接続できません: ";
inline constexpr std::string_view kGreetingRefused = "サーバーが接続を断りました。";
inline constexpr std::string_view kLoginFailed = "ログインできません。ユーザー名とパスワードを確かめてください。";
inline constexpr std::string_view kRefused = "サーバーが要求を断りました。";
// kTimeout, kConnectionLost and kProtocol also tell the user the connection was closed.
// kDataTimeout and kDataLost report only the data connection.
inline constexpr std::string_view kTimeout = "サーバーの応答がありません (時間切れ)。接続を閉じました。";
inline constexpr std::string_view kDataTimeout = "データが届きません (時間切れ)。";
inline constexpr std::string_view kConnectionLost = "サーバーとの接続が切れました。接続を閉じました。";
inline constexpr std::string_view kDataLost = "転送中にデータ接続が切れました。";
inline constexpr std::string_view kProtocol = "サーバーの応答を理解できません。接続を閉じました。";
// This says a data connection could be opened neither in passive nor in active mode.
inline constexpr std::string_view kNoDataConnection = "データ接続を開けません (パッシブ、アクティブとも)。";
inline constexpr std::string_view kTruncated = "転送が途中で終わりました: ";
inline constexpr std::string_view kCancelled = "中止しました。";
inline constexpr std::string_view kLocalExists = "同じ名前のファイルがあります: ";
inline constexpr std::string_view kLocalOpen = "ファイルを開けません: ";
inline constexpr std::string_view kLocalWrite = "ファイルに書き込めません: ";
inline constexpr std::string_view kLocalRead = "ファイルを読めません: ";
inline constexpr std::string_view kTlsRefused = "サーバーが TLS を受け付けません。";
inline constexpr std::string_view kTlsFailed = "TLS で接続できません。";
inline constexpr std::string_view kCertificate = "サーバーの証明書を確認できません。";
inline constexpr std::string_view kListingTooLarge = "一覧が大きすぎます。";

// Notes of the client in the trace ("* ...").
inline constexpr std::string_view kNotePassive = "* データ接続: パッシブ ";
// Every trace note starts with "* ", which sets it apart from the lines the server sent.
inline constexpr std::string_view kNoteActive = "* データ接続: アクティブ ";
inline constexpr std::string_view kNotePassiveRefused = "* パッシブモードが使えません。アクティブモードに切り替えます";
// This note says the client connects to the control connection's peer instead of the address in
// the PASV reply.
inline constexpr std::string_view kNotePasvAddress = "* PASV の応答のアドレスは使わず、制御接続の相手に接続します: ";
// This note says a data connection from a host other than the control connection's peer was
// refused.
inline constexpr std::string_view kNoteForeignPeer = "* 制御接続の相手以外からのデータ接続を断りました: ";
inline constexpr std::string_view kNoteSkipped = "* 一覧の行を読めません: ";
inline constexpr std::string_view kNoteUnsafe = "* 使えない名前の行を除きました: ";
// Reported as a further note that more lines were also left out.
inline constexpr std::string_view kNoteMoreSkipped = "* ほかにも除いた行があります: ";
inline constexpr std::string_view kNoteAbort = "* 転送を中止します";
inline constexpr std::string_view kNoteTlsControl = "* TLS: 制御接続を暗号化しました";
inline constexpr std::string_view kNoteNames = "* 名前の文字コード: ";

}  // namespace karvo::ftp_text
