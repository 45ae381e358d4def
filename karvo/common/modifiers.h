// The modifier keys held with a key.
#pragma once

namespace karvo {

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool operator==(const Modifiers&) const = default;
};

}  // namespace karvo
