// Commands by table entry and by name (see command_router.h).
#include "karvo/common/command_router.h"

namespace karvo {

// A second registration under the same number replaces the first handler.
void CommandRouter::Register(int command, Handler handler) {
  commands_.insert_or_assign(Command(command).number, std::move(handler));
}

void CommandRouter::RegisterItem(std::string_view caption, Handler handler) {
  items_.insert_or_assign(std::string(caption), std::move(handler));
}

// An entry holding an empty handler counts as absent.
bool CommandRouter::Has(int command) const {
  const auto found = commands_.find(command);
  return found != commands_.end() && found->second;
}

// A caption that names a table command is checked first, but it only counts when that command has
// a handler; otherwise the item map with the same caption decides.
bool CommandRouter::Has(std::string_view name) const {
  if (const CommandInfo* info = CommandOfCaption(name); info && Has(info->number)) return true;
  const auto item = items_.find(name);
  return item != items_.end() && item->second;
}

bool CommandRouter::Invoke(int command) const {
  const auto found = commands_.find(command);
  if (found == commands_.end() || !found->second) return false;
  // A command that needs entries answers true without running when has_entries_ reports none, so
  // the caller treats it as handled; without has_entries_ the check is skipped.
  if (Command(command).needs_entries && has_entries_ && !has_entries_()) return true;  // nothing to act on
  return Run(found->second);
}

bool CommandRouter::Invoke(std::string_view name) const {
  if (const CommandInfo* info = CommandOfCaption(name); info && Has(info->number)) return Invoke(info->number);
  const auto item = items_.find(name);
  if (item == items_.end() || !item->second) return false;
  return Run(item->second);
}

// Answers true every time the handler has run; the handler's own outcome is not reported.
bool CommandRouter::Run(const Handler& handler) const {
  const Handler copy = handler;  // a command may register commands while it runs
  copy();
  return true;
}

// Table commands other than command::kNone with no working handler, in table order.
std::vector<const CommandInfo*> CommandRouter::Unbuilt() const {
  std::vector<const CommandInfo*> unbuilt;
  for (const CommandInfo& info : CommandTable())
    if (info.number != command::kNone && !Has(info.number)) unbuilt.push_back(&info);
  return unbuilt;
}

}  // namespace karvo
