// The text face's rules that need no window: the caption and its code tag, the status bar texts, the
// messages built from a search, and which save code and view code items go with a file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "editor/find_texts.h"
#include "editor/text_file_codec.h"

namespace karvo {

// "(SJIS) -", "(EUC) -", "(JIS83) -", "(JIS78) -", "(UTF-8) -", "(UTF-16) -".
std::string_view CodeTag(const FileEncoding& encoding);
// "KARVO - " + name + " " + the code tag.
std::string TextFaceCaption(std::string_view name, const FileEncoding& encoding);

// The status bar's caret panel: "%5d 行:%4d 桁", both counted from 1.
std::string CaretStatusText(std::size_t row, std::size_t column);
std::string_view LineEndName(TextLineEnd end);  // "CRLF", "LF", "CR"

// The view codes of the menu "エンコード", in menu order.
enum class ViewCode { kSjis, kEuc, kJis, kUtf8, kUtf16 };
// The view code item checked after loading a file.
ViewCode ViewCodeFor(const FileEncoding& encoding);
// The save code that goes with a view code item.
SaveForm SaveFormForView(ViewCode code);
// The Japanese code kind a view code stands for (ckSjis, ckEuc, ckJis83), ckAscii for the Unicode ones.
CodeKind CodeKindOf(ViewCode code);

}  // namespace karvo
