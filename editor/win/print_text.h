// Printing an editor's text through the system's print dialog: the text in the editor's font at the size
// the print settings give, pages cut by what the printer's page holds inside their margins, their header
// and footer centred.
#pragma once

#include <windows.h>

#include <string>

#include "editor/print_settings.h"
#include "platform/edit/win/editor.h"

namespace karvo {

// `title_text` names the print job; `file_path` fills the header's and footer's file fields. False when
// cancelled or the printer failed.
bool PrintEditorText(HWND owner, edit::TEditor& editor, const std::string& title_text, const std::string& file_path,
                     const PrintSettings& settings);

}  // namespace karvo
