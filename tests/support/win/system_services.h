// The main window's services on this system (files, folders, drives, network, clock, secrets), with the
// test's own prompter, registry store and roles. Header only: it needs the main window's types,
// which the test programs link and the support library does not.
#pragma once

#include "karvo/main/win/main_form.h"

namespace karvo::testing {

inline MainFormServices SystemMainFormServices(Prompter& prompter, ValueStore& registry, MainRoles& roles) {
  return MainFormServices{
      prompter,        SystemFileSystem(), registry, UserSecretProtector(), SystemFolders(), SystemDrives(),
      SystemNetwork(), SystemClock(),      roles};
}

}  // namespace karvo::testing
