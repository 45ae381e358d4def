// The running program's subsystems (see program_subsystems.h).
#include "karvo/main/win/program_subsystems.h"

namespace karvo {

void ProgramSubsystems::Attach(TKVFORM& form) {
  keys_ = std::make_unique<MainKeyHandling>(form, files_, prompter_, ProgramKeyFilePaths());
  keys_->RegisterCommands();
  command_line_ = std::make_unique<CommandLineCommands>(form, prompter_);
  command_line_->RegisterCommands(form.Commands());
  // Marking the cursor entry and going to the parent folder; the other marking and navigation commands
  // come with their areas.
  form.Commands().Register("マーク", [&form] { form.ActiveList().ToggleMark(form.Settings().key_info.next_cursor); });
  form.Commands().Register("親フォルダに移動", [&form] { form.ActiveList().GoUp(false); });
}

bool ProgramSubsystems::LoadKeyTable() { return keys_ && keys_->LoadAtFirstShow(); }

bool ProgramSubsystems::PreviewMessage(MSG& message) { return keys_ && keys_->Preview(message); }

int ProgramSubsystems::CallUpHotKeyCount() { return keys_ ? keys_->HotKeyCount() : 0; }

}  // namespace karvo
