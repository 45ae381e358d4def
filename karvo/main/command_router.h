// The one path by which every command runs: by its name, whether it comes from a key, a menu item, a
// tool button or an alias. The owners of the commands register them; the main window invokes them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace karvo {

class CommandRouter {
 public:
  using Handler = std::function<void()>;

  // A later registration of the same name replaces the earlier one.
  void Register(std::string_view name, Handler handler);
  bool Has(std::string_view name) const;
  // Runs the command; false when no command has that name.
  bool Invoke(std::string_view name) const;

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace karvo
