// The real prompter: a Windows message box with the exact text, icon and buttons.
#pragma once

#include <windows.h>

#include "platform/prompter.h"

namespace karvo::win {

class MessageBoxPrompter final : public Prompter {
 public:
  explicit MessageBoxPrompter(HWND owner = nullptr, std::string default_caption = "KARVO")
      : owner_(owner), default_caption_(std::move(default_caption)) {}
  void SetOwner(HWND owner) { owner_ = owner; }
  PromptAnswer Ask(const Prompt& prompt) override;

 private:
  HWND owner_;
  std::string default_caption_;
};

}  // namespace karvo::win
