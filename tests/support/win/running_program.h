// The program as karvo.exe wires it, for tests: the main window with every subsystem of
// ProgramSubsystems, the test's prompter and registry key, the given start folders, created and shown.
// Header only: it needs the main window's types, which the test programs link and the support library
// does not.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "karvo/main/win/main_form.h"
#include "karvo/main/win/program_subsystems.h"
#include "tests/support/win/message_pump.h"
#include "tests/support/win/system_services.h"

namespace karvo::testing {

class RunningProgram {
 public:
  RunningProgram(Prompter& prompter, ValueStore& registry, std::vector<std::string> start_folders) {
    MainFormOptions options;
    options.arguments = std::move(start_folders);
    options.quit_on_destroy = false;
    form_ = std::make_unique<TKVFORM>(SystemMainFormServices(prompter, registry, roles_), std::move(options));
    subsystems_ = std::make_unique<ProgramSubsystems>(*form_, roles_, SystemFileSystem(), prompter, SystemDrives(),
                                                      SystemFolders(), SystemFileOps(), SystemClock());
    created_ = form_->Create();
    if (!created_) return;
    form_->Show(SW_SHOWNORMAL);
    PumpMessages(150, Preview());
  }
  ~RunningProgram() {
    form_.reset();  // the window goes before the subsystems it calls
    subsystems_.reset();
  }

  bool created() const { return created_; }
  TKVFORM& form() { return *form_; }
  MainRoles& roles() { return roles_; }
  ProgramSubsystems& subsystems() { return *subsystems_; }
  // The program's key preview, for pumping messages as its loop does.
  MessagePreview Preview() {
    return [this](MSG& message) { return form_->PreviewMessage(message); };
  }

 private:
  MainRoles roles_;
  std::unique_ptr<TKVFORM> form_;
  std::unique_ptr<ProgramSubsystems> subsystems_;
  bool created_ = false;
};

}  // namespace karvo::testing
