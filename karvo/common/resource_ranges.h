// The ranges of resource and control IDs, one per header of IDs: a new dialog takes the next free range.
// A test reads every *_ids.h of the tree and checks each ID against this table, so that two templates
// never share an ID (the linker keeps only one of two resources with the same type and ID).
#pragma once

#include <array>
#include <string_view>

namespace karvo {

struct ResourceRange {
  std::string_view header;  // relative to the source root
  int first;
  int last;
};

inline constexpr std::array kResourceRanges = {
    ResourceRange{"karvo/common/win/exe_dialog_ids.h", 2100, 2199},
    ResourceRange{"karvo/main/win/drive_dialog_ids.h", 2300, 2399},
    ResourceRange{"karvo/main/win/key_assign_ids.h", 2400, 2499},
    ResourceRange{"karvo/main/win/point_dialog_ids.h", 2500, 2599},
    ResourceRange{"karvo/fileops/win/attr_dialog_ids.h", 2600, 2699},
    ResourceRange{"editor/win/editor_dialog_ids.h", 2700, 2729},
    ResourceRange{"karvo/viewer/win/text_face_ids.h", 2730, 2799},
    ResourceRange{"karvo/main/win/menu_dialogs_ids.h", 2800, 2899},
    ResourceRange{"karvo/main/win/menu_ids.h", 3000, 3999},
    ResourceRange{"karvo/fileops/win/conflict_dialog_ids.h", 4100, 4199},
    ResourceRange{"karvo/fileops/win/win_sel_dialog_ids.h", 4200, 4299},
    ResourceRange{"karvo/fileops/win/win_sel_split_ids.h", 4300, 4399},
    ResourceRange{"karvo/navigation/win/navigation_dialogs_ids.h", 4400, 4599},
    ResourceRange{"editor/win/type_settings_ids.h", 4700, 4799},
    ResourceRange{"karvo/archive/win/archive_dialogs_ids.h", 4800, 4899},
    ResourceRange{"karvo/ftp/win/ftp_dialog_ids.h", 4900, 4999},
    ResourceRange{"karvo/settings/settings_dialog_ids.h", 5000, 5399},
    ResourceRange{"karvo/alias/win/alias_dialogs_ids.h", 5400, 5499},
    ResourceRange{"karvo/imaging/win/picture_face_ids.h", 5500, 5599},
    ResourceRange{"editor/win/grep_dialog_ids.h", 5600, 5699},
    ResourceRange{"karvopad/win/pad_ids.h", 5700, 5799},
    ResourceRange{"karvo/main/win/launcher_menu_ids.h", 5800, 5899},
    ResourceRange{"karvo/resident/win/shell_dialogs_ids.h", 5900, 5999},
    ResourceRange{"editor/win/print_dialog_ids.h", 6000, 6099},
};

}  // namespace karvo
