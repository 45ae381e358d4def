// The running program's subsystems (see program_subsystems.h).
#include "karvo/main/win/program_subsystems.h"

#include "karvo/fileops/win/shell_file_op.h"
#include "karvo/main/key_bindings.h"

namespace karvo {
namespace {

// The folder tree answers the key of "Tree表示切替" and the second Enter key as the key table has them.
FolderTree::Keys TreeKeysOf(const KeySlots& slots) {
  // The single menu entry only serves to look up the toggle's chord in the key slots; without one
  // the toggle fields keep Keys' defaults.
  FolderTree::Keys keys;
  std::vector<MenuShortcutItem> toggle{{"Tree表示切替", 1, std::nullopt}};
  AssignMenuShortcuts(toggle, slots);
  if (const std::optional<KeyChord>& chord = toggle.front().shortcut) {
    keys.toggle = chord->code;
    keys.toggle_shift = chord->shift;
    keys.toggle_ctrl = chord->ctrl;
    keys.toggle_text = ShortcutText(*chord);
  }
  // Without an Enter substitute the second Enter key is 0.
  keys.second_enter = EnterSubstitute(slots).value_or(0);
  return keys;
}

}  // namespace

// Members are built in their declaration order; the lambdas capture this and reach members built
// later, such as archive_panes_, so they must not run during construction. The resident's busy
// check reads roles.file_operations, which the body below sets.
ProgramSubsystems::ProgramSubsystems(TKVFORM& form, MainRoles& roles, FileSystem& files, Prompter& prompter,
                                     DriveService& drives, FolderService& folders, FileOpsService& file_ops,
                                     Clock& clock)
    : unbuilt_(form),
      ftp_(form, prompter, clock, CreateSystemFtpClient()),
      resident_(form, folders, prompter, [&roles] { return roles.file_operations->OperationBusy(); }),
      status_(form, roles, drives, folders),
      keys_(form, roles, files, prompter, ProgramKeyFilePaths()),
      command_line_(form, prompter),
      file_ops_(form, ftp_, resident_, prompter, file_ops, clock),
      file_operations_(form, file_ops_, resident_, prompter, file_ops, clock),
      split_(form, prompter, file_operations_.Engine(), status_),
      navigation_(form, ftp_, prompter, folders,
                  {.record_drive_folder = [this](const std::string& folder) { status_.RecordDriveLastFolder(folder); },
                   .open_ftp = [this] { ftp_.FtpOpen(); },
                   .pane_window = [&form](TKVFLIST& pane) { return form.ListWindow(pane).hwnd(); },
                   .enter_in_archive = [this] { return archive_panes_.EnterInArchivePane(); },
                   .tree_keys = [this] { return TreeKeysOf(keys_.Bindings().Slots()); }}),
      selection_(form, prompter, folders),
      text_face_(form, form, prompter, files),
      picture_face_(form, form, prompter, files),
      archive_panes_(
          form, prompter, folders, status_, clock,
          {.shell_file_op =
               [&form](std::string_view target, const std::vector<std::string>& sources, int flags, int function) {
                 // The int function code is cast to ShellFunction, and only the success flag is
                 // passed back.
                 return ShellFileOp(form.OwnerWindow(), target, sources, flags, static_cast<ShellFunction>(function))
                     .succeeded;
               },
           .ask_dest_path = [this](int kind) { return file_operations_.AskDestPath(kind); },
           .select_in_tree = [this] { return navigation_.SelectInTree(); },
           .begin_progress = [this](int steps) { return file_operations_.Engine().BeginOperation(steps, 0); },
           .progress_step = [this](std::string_view name,
                                   int position) { file_operations_.Engine().ShowStep(name, position); },
           .end_progress = [this] { file_operations_.Engine().EndOperation(""); }}),
      menus_(form, roles, keys_, prompter),
      alias_links_(form, roles, file_operations_, file_ops_, text_face_, archive_panes_),
      aliases_(form, command_line_, alias_links_, prompter, files),
      launcher_(form, aliases_, prompter, files,
                {.relayout = [&form] { form.RelayoutAreas(); },
                 .second_enter = [this] { return unsigned{keys_.Bindings().EnterSubstituteCode().value_or(0)}; }}) {
  // FillRoles runs first, so the assignments below take precedence over anything it put in the
  // same roles.
  unbuilt_.FillRoles(roles);
  roles.drive_bars = &status_;
  roles.keys = &keys_;
  roles.file_operations = &file_operations_;
  roles.resident = &resident_;
  roles.text_face = &text_face_;
  roles.picture_face = &picture_face_;
  // picture_browsing is set only for the duration of OpenCursorItem, so alias_links_ sees that the
  // open comes from picture browsing.
  picture_face_.open_archive_entry = [this] {
    alias_links_.picture_browsing = true;
    aliases_.OpenCursorItem();
    alias_links_.picture_browsing = false;
  };
  roles.tool_bar = &menus_;
  roles.navigation = &navigation_;
  roles.archive_panes = &archive_panes_;
  // Set here and not in the initializer because archive_panes_ and navigation_ are built after
  // file_operations_.
  file_operations_.archive_panes = &archive_panes_;
  file_operations_.select_in_tree = [this] { return navigation_.SelectInTree(); };
  roles.aliases = &aliases_;
  roles.launcher = &launcher_;
  roles.ftp = &ftp_;
  // Every subsystem adds its commands to the form's table here, before form.Create() as the header
  // requires.
  command_line_.RegisterCommands(form.Commands());
  file_ops_.RegisterCommands(form.Commands());
  file_operations_.RegisterCommands(form.Commands());
  split_.RegisterCommands(form.Commands());
  navigation_.RegisterCommands(form.Commands());
  selection_.RegisterCommands(form.Commands());
  text_face_.RegisterCommands(form.Commands());
  aliases_.RegisterCommands(form.Commands());
  launcher_.RegisterCommands(form.Commands());
  archive_panes_.RegisterCommands(form.Commands());
}

}  // namespace karvo
