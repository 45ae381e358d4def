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

// The resource IDs of every dialog template of the test binary (the programs' templates, linked in).
std::vector<int> DialogTemplateIds();

// Each pair of controls that give the same access key, as a sentence naming both captions and the key;
// statics that show "&" as it is (SS_NOPREFIX) give none.
std::vector<std::string> AccessKeyClashes(const std::vector<TemplateControl>& controls);

}  // namespace karvo::testing
