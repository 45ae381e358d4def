// What the status areas of a pane say: the title label, the cursor-entry box, the totals box and the
// status line, in both number formats (setting "Camma"), and whether the file-operation menu items are
// enabled. The main window draws these texts; the locale's separators and date and time formats come in.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "karvo/panes/kvflist.h"
#include "platform/dos_time.h"
#include "platform/drives.h"
#include "platform/text/number_format.h"

namespace karvo {

// The locale's ways of writing numbers, dates and times.
struct StatusFormats {
  bool comma = true;  // setting "Camma": thousands separators
  NumberStyle numbers;
  std::function<std::string(const DateTimeParts&)> date;  // short date, "1990/01/01"
  std::function<std::string(const DateTimeParts&)> time;  // "12:00:00"
};

struct CursorEntryTexts {
  std::string size;
  std::string attributes;
  std::string date;
  std::string time;
  bool operator==(const CursorEntryTexts&) const = default;
};

struct TotalsTexts {
  std::string total_size;  // "FILE" row
  std::string count;
  std::string marked_size;  // "MARK" row
  std::string marked_count;
  bool operator==(const TotalsTexts&) const = default;
};

struct PaneStatusTexts {
  std::string title;
  CursorEntryTexts cursor;
  TotalsTexts totals;
  std::string status_line;
  bool operator==(const PaneStatusTexts&) const = default;
};

// "DIR=" + ArcName in archive mode; FtpTitle in FTP mode; otherwise "DIR=" + folder + "\" + mask, or at a
// drive root, which ends in "\" already, "DIR=" + folder + mask.
std::string PaneTitle(const TKVFLIST& pane);
// "SHRAD": system, hidden, read-only, archive, folder, each a letter or "-".
std::string AttributeText(uint32_t attributes);
CursorEntryTexts CursorEntryTextsOf(const TKVFLIST& pane, const StatusFormats& formats);
TotalsTexts TotalsTextsOf(const TKVFLIST& pane, const StatusFormats& formats);
// The status line: the disk's size in MB, used and free space in KB and the free share in percent,
// truncated; zeros and 0 % when the pane has no disk or the query failed (`disk` all 0).
std::string StatusLine(bool no_disk, const DiskSpaceFigures& disk, const StatusFormats& formats);
// The status line for a panel too narrow for it: without the whole size (the used and free sizes and
// the percentage say the most) and with single blanks.
std::string ShortStatusLine(std::string_view status_line);
PaneStatusTexts PaneStatusTextsOf(const TKVFLIST& pane, const DiskSpaceFigures& disk, const StatusFormats& formats);

// The file-operation menu items, enabled when the active pane has entries and its cursor is not on
// "..", or when an entry is marked.
inline constexpr std::array<std::string_view, 21> kFileOperationMenuItems = {"ファイルのコピー(&C)",
                                                                             "ファイルの移動(&M)",
                                                                             "ファイルの削除(&D)",
                                                                             "ごみ箱へ削除",
                                                                             "KARVOテキストエディタ",
                                                                             "テキストエディタ",
                                                                             "バイナリエディタ",
                                                                             "ファイル閲覧",
                                                                             "コンテキストメニュー",
                                                                             "名前変更(&N)",
                                                                             "属性変更(&I)",
                                                                             "タイムスタンプ変更",
                                                                             "ファイル名文字コード変換",
                                                                             "拡張子の一括変更",
                                                                             "他アプリへのドロップ(&R)",
                                                                             "ファイル分割(&V)",
                                                                             "ファイル結合(&G)",
                                                                             "ファイル圧縮(&S)",
                                                                             "ファイル解凍(&T)",
                                                                             "自己解凍書庫の作成",
                                                                             "マーク"};
bool FileOperationsEnabled(const TKVFLIST& pane);

}  // namespace karvo
