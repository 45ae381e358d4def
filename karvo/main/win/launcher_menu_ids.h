// The command IDs of the launcher's menu bar (AliasMenu): its items numbered on from the first in menu
// order (FlattenMenu).
#pragma once

#define IDM_LAUNCHER_FIRST 5800  // at most 100 items
