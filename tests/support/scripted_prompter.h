// A prompter for tests: records every prompt and answers from a script; once the script runs out it
// answers with the first button of the box and counts the prompt as unscripted.
#pragma once

#include <deque>
#include <vector>

#include "platform/prompter.h"

namespace karvo::testing {

class ScriptedPrompter final : public Prompter {
 public:
  ScriptedPrompter& Then(PromptAnswer answer) {
    answers_.push_back(answer);
    return *this;
  }
  PromptAnswer Ask(const Prompt& prompt) override;

  const std::vector<Prompt>& asked() const { return asked_; }
  // Prompts that came when the script had no answer left.
  size_t unscripted() const { return unscripted_; }

 private:
  std::deque<PromptAnswer> answers_;
  std::vector<Prompt> asked_;
  size_t unscripted_ = 0;
};

}  // namespace karvo::testing
