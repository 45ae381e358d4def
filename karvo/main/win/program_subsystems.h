// The subsystems of the running program, owned in one place and wired into the main window's roles: each
// area that lands adds its object here and takes its role out of UnbuiltAreas.
#pragma once

#include "karvo/alias/win/alias_launcher.h"
#include "karvo/alias/win/alias_subsystem.h"
#include "karvo/alias/win/command_line_commands.h"
#include "karvo/archive/win/archive_panes.h"
#include "karvo/fileops/win/file_operation.h"
#include "karvo/fileops/win/file_ops_commands.h"
#include "karvo/fileops/win/split_commands.h"
#include "karvo/ftp/win/ftp_subsystem.h"
#include "karvo/imaging/win/picture_face.h"
#include "karvo/main/win/alias_links.h"
#include "karvo/main/win/command_menus.h"
#include "karvo/main/win/key_handling.h"
#include "karvo/main/win/main_form.h"
#include "karvo/main/win/main_roles.h"
#include "karvo/main/win/status_subsystem.h"
#include "karvo/main/win/unbuilt_areas.h"
#include "karvo/navigation/win/navigation_commands.h"
#include "karvo/navigation/win/selection_commands.h"
#include "karvo/resident/win/resident_subsystem.h"
#include "karvo/resident/win/shell_subsystem.h"
#include "karvo/viewer/win/text_face.h"

namespace karvo {

class ProgramSubsystems {
 public:
  // Builds every subsystem around `form`, registers their commands and fills `roles` (the roles the form
  // was constructed with). Call before form.Create().
  ProgramSubsystems(TKVFORM& form, MainRoles& roles, FileSystem& files, Prompter& prompter, DriveService& drives,
                    FolderService& folders, FileOpsService& file_ops, Clock& clock);

  MainKeyHandling& Keys() { return keys_; }
  StatusSubsystem& Status() { return status_; }
  ResidentSubsystem& Resident() { return resident_; }
  TextFace& Text() { return text_face_; }
  CommandMenus& Menus() { return menus_; }
  SplitCommands& Split() { return split_; }
  NavigationCommands& Navigation() { return navigation_; }
  AliasSubsystem& Aliases() { return aliases_; }
  AliasLauncher& Launcher() { return launcher_; }
  FtpSubsystem& Ftp() { return ftp_; }
  ArchivePanes& Archives() { return archive_panes_; }
  PictureFace& Pictures() { return picture_face_; }
  ShellSubsystem& Shell() { return shell_; }

 private:
  UnbuiltAreas unbuilt_;
  FtpSubsystem ftp_;
  ResidentSubsystem resident_;
  StatusSubsystem status_;
  MainKeyHandling keys_;
  CommandLineCommands command_line_;
  FileOpsCommands file_ops_;
  FileOperationCommands file_operations_;
  SplitCommands split_;
  NavigationCommands navigation_;
  SelectionCommands selection_;
  TextFace text_face_;
  PictureFace picture_face_;
  ArchivePanes archive_panes_;
  CommandMenus menus_;
  AliasLinks alias_links_;
  AliasSubsystem aliases_;
  AliasLauncher launcher_;
  ShellSubsystem shell_;
};

}  // namespace karvo
