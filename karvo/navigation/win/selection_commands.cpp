// The mark, sort and reading commands of the active pane (see selection_commands.h).
#include "karvo/navigation/win/selection_commands.h"

#include "karvo/panes/kvflist.h"
#include "karvo/settings/karvo_settings.h"

namespace karvo {

void SelectionCommands::RegisterCommands(CommandRouter& router) {
  router.Register(command::kMark, [this] { form_.ActiveList().ToggleMark(form_.Settings().key_info.next_cursor); });
  router.Register(command::kParentFolder, [this] { form_.ActiveList().GoUp(false); });
}

}  // namespace karvo
