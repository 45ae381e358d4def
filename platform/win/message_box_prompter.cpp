// Message boxes for the prompter interface (see message_box_prompter.h).
#include "platform/win/message_box_prompter.h"

#include "platform/win/wide.h"

namespace karvo::win {
namespace {

// PromptIcon::None, and any value not listed, gives 0: no icon.
UINT IconFlags(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::Information: return MB_ICONINFORMATION;
    case PromptIcon::Question: return MB_ICONQUESTION;
    case PromptIcon::Warning: return MB_ICONWARNING;
    case PromptIcon::Error: return MB_ICONERROR;
    case PromptIcon::None: break;
  }
  return 0;
}

// Ok, and any value not listed, gives MB_OK.
UINT ButtonFlags(PromptButtons buttons) {
  switch (buttons) {
    case PromptButtons::OkCancel: return MB_OKCANCEL;
    case PromptButtons::YesNo: return MB_YESNO;
    case PromptButtons::YesNoCancel: return MB_YESNOCANCEL;
    case PromptButtons::RetryCancel: return MB_RETRYCANCEL;
    case PromptButtons::Ok: break;
  }
  return MB_OK;
}

// Any id other than these four, including IDCANCEL and the 0 that MessageBoxW returns on failure,
// counts as Cancel.
PromptAnswer AnswerOf(int id) {
  switch (id) {
    case IDOK: return PromptAnswer::Ok;
    case IDYES: return PromptAnswer::Yes;
    case IDNO: return PromptAnswer::No;
    case IDRETRY: return PromptAnswer::Retry;
    default: return PromptAnswer::Cancel;
  }
}

}  // namespace

PromptAnswer MessageBoxPrompter::Ask(const Prompt& prompt) {
  // An empty caption falls back to the one given at construction.
  const std::string& caption = prompt.caption.empty() ? default_caption_ : prompt.caption;
  // The wide temporaries live until the end of the full expression, so their c_str() pointers stay
  // valid for the whole call. MB_SETFOREGROUND brings the box to the front.
  const int id = MessageBoxW(owner_, Wide(prompt.text).c_str(), Wide(caption).c_str(),
                             IconFlags(prompt.icon) | ButtonFlags(prompt.buttons) | MB_SETFOREGROUND);
  return AnswerOf(id);
}

}  // namespace karvo::win
