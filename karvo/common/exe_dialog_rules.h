// What the one-line input dialog `TExeDlg` does for each role: its captions and texts, which input it
// shows and where the caret or selection goes, the command line's pre-filled text, the rename
// selections of Home and End, and the characters a new folder's name refuses.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace karvo::exe_dialog {

// The caption is the role.
inline constexpr std::string_view kDefaultCaption = "ﾌｧｲﾙの実行";
inline constexpr std::string_view kRun = "ファイルの実行";
inline constexpr std::string_view kCopyTo = "コピー先";
inline constexpr std::string_view kMoveTo = "移動先";
inline constexpr std::string_view kPackTo = "圧縮先";
inline constexpr std::string_view kExtractTo = "解凍先";
// The destination captions of AskDestPath (copy, move, compress, extract): the same edit field and lists.
inline bool IsDestinationCaption(std::string_view caption) {
  return caption == kCopyTo || caption == kMoveTo || caption == kPackTo || caption == kExtractTo;
}
inline constexpr std::string_view kRename = "名前の変更";
inline constexpr std::string_view kMergedName = "結合後の名称";
inline constexpr std::string_view kChangeExtensions = "拡張子一括変更";
inline constexpr std::string_view kMakeFolder = "フォルダの作成";
inline constexpr std::string_view kCompress = "ファイルの圧縮";
inline constexpr std::string_view kJumpName = "ジャンプ名入力";
inline constexpr std::string_view kJumpRename = "ジャンプ名変更";
inline constexpr std::string_view kChangePath = "パス変更";
inline constexpr std::string_view kFilter = "ファイルフィルタ";

inline constexpr std::string_view kHistoryHint = "↑キーで履歴表示";
inline constexpr std::string_view kDestinationHint = "↑キーで履歴表示／↓キーでジャンプフォルダ";
inline constexpr std::string_view kOk = "OK";
inline constexpr std::string_view kCancel = "ｷｬﾝｾﾙ";
// The OK button of the jump name role.
inline constexpr std::string_view kRegister = "登録";

// Captions of the history list dialog `TComHistory`.
inline constexpr std::string_view kCommandHistoryCaption = "コマンド履歴";
inline constexpr std::string_view kCopyHistoryCaption = "コピー履歴";
inline constexpr std::string_view kJumpFoldersCaption = "ジャンプ登録フォルダ";

// The help text of the jump name role, and its words drawn blue and bold.
inline constexpr std::string_view kJumpHelpLines[] = {
    "フォルダジャンプは頭文字でジャンプできます",
    "ジャンプ名の頭にショートカットキーを割当て",
    "ると便利です。",
    "例）ジャンプ名［F KARVOフォルダ］",
};
inline constexpr std::string_view kJumpHelpWords[] = {"ジャンプ", "フォルダジャンプ", "頭文字"};

// The role selector given by the dialog's creator.
enum class RoleSelector { kByCaption = 0, kEditField = 1, kDropDown = 2 };

enum class Input { kEditField, kDropDown };

// Where the caret goes in the active input, or what it selects. Offsets are UTF-8 bytes of its text.
struct Selection {
  enum class Kind { kNone, kCaretAtStart, kCaretAtEnd, kRange, kAll };
  Kind kind = Kind::kNone;
  size_t from = 0;
  size_t to = 0;
  friend bool operator==(const Selection&, const Selection&) = default;
};

struct ShowPlan {
  Input input = Input::kDropDown;
  Selection selection;
  bool label_visible = true;
  bool label_at_left = false;  // moved to x 32 with the destination hint
  std::string_view label_text = kHistoryHint;
  bool help_visible = false;  // the jump name help below the field, the dialog made taller
  friend bool operator==(const ShowPlan&, const ShowPlan&) = default;
};

// The role selector a role's creator gives: the edit field for the extension change, a new folder and a
// jump name, the drop-down for the path change and the filter, the caption's choice for the others.
RoleSelector SelectorOfRole(std::string_view caption);

// The dialog's state when shown, from its caption, role selector and the edit field's text.
ShowPlan PlanShow(std::string_view caption, RoleSelector selector, std::string_view edit_text);

// The byte ranges of a name's parts: the name without its extension (from the last backslash to
// the last dot, or to the end when there is no dot or the only dot leads the name), and the
// extension (after that dot to the end; empty when there is none).
Selection NameWithoutExtension(std::string_view text);
Selection Extension(std::string_view text);
Selection FileNamePartRange(std::string_view text);

// The command line's pre-filled text for the cursor entry `name` of the pane folder `folder`: a
// program ("EXE", "COM", "BAT", "LNK", "PIF") as a quoted path followed by a blank; any other entry
// as a blank followed by the quoted path, so that a program name can be typed in front. ".." gives
// an empty text.
std::string CommandLinePrefill(std::string_view folder, std::string_view name);

// Characters a folder name cannot hold, refused as they are typed in "フォルダの作成".
bool IsRefusedNameChar(char32_t ch);
// "ファイル名に次の文字は、使えません。", a line break, seven ideographic spaces and the nine characters.
std::string RefusedCharsMessage();

}  // namespace karvo::exe_dialog
