// Commands by name (see command_router.h).
#include "karvo/main/command_router.h"

namespace karvo {

void CommandRouter::Register(std::string_view name, Handler handler) {
  handlers_.insert_or_assign(std::string(name), std::move(handler));
}

bool CommandRouter::Has(std::string_view name) const { return handlers_.contains(name); }

bool CommandRouter::Invoke(std::string_view name) const {
  const auto found = handlers_.find(name);
  if (found == handlers_.end() || !found->second) return false;
  const Handler handler = found->second;  // a command may register commands while it runs
  handler();
  return true;
}

}  // namespace karvo
