// What a pane lists, as names, for the tests of the pane model.
#pragma once

#include <string>
#include <vector>

#include "karvo/panes/kvflist.h"

namespace karvo::testing {

inline std::vector<std::string> ListedNames(const TKVFLIST& pane) {
  std::vector<std::string> names;
  for (int i = 0; i < pane.Count(); ++i) names.emplace_back(pane.Item(i).Name());
  return names;
}

inline std::vector<std::string> MarkedNames(const TKVFLIST& pane) {
  std::vector<std::string> names;
  for (int i = 0; i < pane.Count(); ++i) {
    if (pane.Marked(i)) names.emplace_back(pane.Item(i).Name());
  }
  return names;
}

// SetDirectory then LoadDirectory, as callers change a pane's folder.
inline void Load(TKVFLIST& pane, std::string_view path) {
  pane.SetDirectory(path);
  pane.LoadDirectory();
}

}  // namespace karvo::testing
