// The one path by which every command runs, whether it comes from a key, a menu item, a tool button or an
// alias. The owners register their handlers against the command table's entries (or, for menu and tool
// items that are no command of the table, against their captions); the invoke path finds the entry for
// any of a command's names and applies the table's enabling rule before the handler runs.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/common/commands.h"

namespace karvo {

class CommandRouter {
 public:
  using Handler = std::function<void()>;

  // A command of the table (a `command::k…` number). A later registration replaces the earlier one.
  void Register(int command, Handler handler);
  // A menu or tool-bar item that is no command of the table, by its exact caption.
  void RegisterItem(std::string_view caption, Handler handler);
  // The enabling rule of the commands that need entries: whether the active pane has any. Without it
  // every command runs.
  void SetHasEntries(std::function<bool()> has_entries) { has_entries_ = std::move(has_entries); }

  bool Has(int command) const;
  // Whether Invoke knows `name`.
  bool Has(std::string_view name) const;
  // Runs a command by any of its names: the table's name, a menu caption of it ("名前変更(&N)"), another
  // caption of it ("名前の変更"), or an item's caption. A table command that needs entries does nothing
  // while the active pane has none. False when nothing is registered under that name.
  bool Invoke(std::string_view name) const;
  bool Invoke(int command) const;

  // The commands of the table that have no handler yet, in table order ("なし" is no command).
  std::vector<const CommandInfo*> Unbuilt() const;

 private:
  bool Run(const Handler& handler) const;

  std::map<int, Handler> commands_;
  std::map<std::string, Handler, std::less<>> items_;
  std::function<bool()> has_entries_;
};

}  // namespace karvo
