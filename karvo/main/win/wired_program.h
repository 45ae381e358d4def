// The main window with every subsystem of the running program, over the system's own services: what
// karvo.exe runs, and what the tests and benchmarks run as "the program".
#pragma once

#include <memory>

#include "karvo/fileops/file_ops_service.h"
#include "karvo/main/win/main_form.h"
#include "karvo/main/win/program_subsystems.h"
#include "platform/secret.h"

namespace karvo {

class WiredProgram {
 public:
  // The form is built, not created: call form().Create() after this.
  WiredProgram(Prompter& prompter, ValueStore& registry, MainFormOptions options)
      : form_(std::make_unique<TKVFORM>(
            MainFormServices{prompter, SystemFileSystem(), registry, UserSecretProtector(), SystemFolders(),
                             SystemDrives(), SystemNetwork(), SystemClock(), roles_},
            std::move(options))),
        subsystems_(std::make_unique<ProgramSubsystems>(*form_, roles_, SystemFileSystem(), prompter, SystemDrives(),
                                                        SystemFolders(), SystemFileOps(), SystemClock())) {}
  ~WiredProgram() {
    form_.reset();  // the window goes before the subsystems it calls
    subsystems_.reset();
  }
  WiredProgram(const WiredProgram&) = delete;
  WiredProgram& operator=(const WiredProgram&) = delete;

  TKVFORM& form() { return *form_; }
  MainRoles& roles() { return roles_; }
  ProgramSubsystems& subsystems() { return *subsystems_; }

 private:
  MainRoles roles_;
  std::unique_ptr<TKVFORM> form_;
  std::unique_ptr<ProgramSubsystems> subsystems_;
};

}  // namespace karvo
