// Every message box and modal question goes through a prompter: the Win32 one shows the real box,
// tests install a scripted one that records what was asked and gives the answers.
#pragma once

#include <string>

namespace karvo {

enum class PromptIcon { None, Information, Question, Warning, Error };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No, Retry };

struct Prompt {
  std::string text;     // UTF-8, line breaks as "\r\n"
  std::string caption;  // UTF-8; empty means the application title
  PromptIcon icon = PromptIcon::None;
  PromptButtons buttons = PromptButtons::Ok;

  bool operator==(const Prompt&) const = default;
};

class Prompter {
 public:
  virtual ~Prompter() = default;
  virtual PromptAnswer Ask(const Prompt& prompt) = 0;

  // Shorthands for the common boxes.
  void Inform(const std::string& text, const std::string& caption = {}) {
    Ask({text, caption, PromptIcon::Information, PromptButtons::Ok});
  }
  bool Confirm(const std::string& text, const std::string& caption = {}) {
    return Ask({text, caption, PromptIcon::Question, PromptButtons::OkCancel}) == PromptAnswer::Ok;
  }
};

}  // namespace karvo
