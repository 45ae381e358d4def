// Scripted prompter for tests (see scripted_prompter.h).
#include "tests/support/scripted_prompter.h"

namespace karvo::testing {

// Every prompt is recorded, answered or not; scripted answers are used in the order Then added
// them.
PromptAnswer ScriptedPrompter::Ask(const Prompt& prompt) {
  asked_.push_back(prompt);
  if (!answers_.empty()) {
    const PromptAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  // Past the script: Yes for yes/no boxes, Retry for retry/cancel, Ok for any other box.
  ++unscripted_;
  switch (prompt.buttons) {
    case PromptButtons::YesNo:
    case PromptButtons::YesNoCancel: return PromptAnswer::Yes;
    case PromptButtons::RetryCancel: return PromptAnswer::Retry;
    default: return PromptAnswer::Ok;
  }
}

}  // namespace karvo::testing
