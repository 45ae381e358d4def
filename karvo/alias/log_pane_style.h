// The log pane's fixed view settings and colours: plain text in "Cmd" on "CmdBk", the seven bracket
// pairs in their order and styles, and the red reserved word "ファイルが見つかりません。".
#pragma once

#include "karvo/settings/karvo_settings.h"
#include "platform/edit/editor_prop.h"

namespace karvo {

edit::TEditorProp LogPaneViewSettings(const ColorSettings& colors);

}  // namespace karvo
