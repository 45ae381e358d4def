// Reads a dialog template (DIALOGEX) of the test binary's resources: the controls it declares with their
// IDs, window classes and captions, and the access key a caption gives its control.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvo::testing {

struct TemplateControl {
  int id;
  std::string window_class;  // "Button", "Edit", "Static", … for the predefined classes
  DWORD style;
  std::string caption;  // UTF-8, with its "&"
};

// The controls of the template with that resource ID, in template order; none when it is missing.
std::vector<TemplateControl> DialogTemplateControls(int template_id);

// The access key of a caption: the letter after a single "&", upper-cased; none without one ("&&" is a
// plain "&").
std::optional<wchar_t> AccessKey(std::string_view caption);

}  // namespace karvo::testing
