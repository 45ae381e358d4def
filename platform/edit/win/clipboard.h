// The Windows clipboard for the editing control: Shift-JIS text in and out as Unicode text, with a mark
// of our own that says the text was a box selection.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace karvo::edit {

bool PutClipboardText(HWND owner, std::string_view sjis, bool box);
// The clipboard's text in Shift-JIS (characters Shift-JIS lacks become '?'); nullopt when it holds none.
std::optional<std::string> GetClipboardText(HWND owner, bool* box);

}  // namespace karvo::edit
