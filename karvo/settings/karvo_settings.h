// Karvo's stored settings as plain structures: one per section of the settings file or registry subkey,
// each with its section name, its key spellings (as written) and its defaults in one place.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace karvo {

// A colour in the COLORREF layout (0x00BBGGRR), stored as decimal text.
using ColorRef = uint32_t;

// A key followed by a number in decimal ("LIST" and 1 give "LIST1").
std::string IndexedKey(std::string_view key, size_t index);

// Marks a key that is read but never written back.
struct NotWritten {};
inline constexpr NotWritten kNotWritten{};

// Each structure lists its keys through `Fields(self, field)`: `field(key, member)` for a value, with
// `kNotWritten` as a third argument for one that is only read. The same list serves reading and writing.

// ---- The settings file ------------------------------------------------------------------------------

struct MaskSettings {
  static constexpr std::string_view kSection = "MASK";
  std::array<std::string, 8> lists = {
      "*.DOC;*.TXT;*.MAN;*.ME;*.読;*.毒",
      "*.RCP;*.SNG;*.MID",
      "*.BMP;*.JPG;*.JPEG;*.PI;*.MAG;*.Q4;*.PIC;*.P2;*.GIF;*.TIF",
      "*.C;*.CPP;*.H;*.HPP;*.RC;*.DEF;*.PAS;*.DPR;*.INC",
      "*.EXE;*.COM;*.BAT",
      "*.LZH;*.ZOO;*.Z;*.ARC;*.ZP;*.ZIP;*.GZ;*.TGZ;*.GCA;*.7Z;*.RAR",
      "*.*",
      "*.*",
  };

  bool operator==(const MaskSettings&) const = default;

  template <typename Self, typename Field>
  static void Fields(Self& s, Field&& field) {
    for (size_t i = 0; i < s.lists.size(); ++i) field(IndexedKey("LIST", i + 1), s.lists[i]);
  }
};

inline constexpr std::string_view kToolBarSeparator = "-----";

// The tool bar used while the settings give none (COUNT missing or negative).
const std::vector<std::string>& BuiltInToolBar();

struct ToolBarSettings {
  static constexpr std::string_view kSection = "TOOLBAR";
  static constexpr std::string_view kCountKey = "COUNT";
  static constexpr std::string_view kToolKey = "TOOL";  // followed by 1 to COUNT
  static constexpr size_t kMaxEntries = 51;
  std::vector<std::string> tools = BuiltInToolBar();
  bool operator==(const ToolBarSettings&) const = default;
};

struct SetSettings {
  static constexpr std::string_view kSection = "SET";
  bool show_hide = true;
  bool show_system = true;
  bool ext_color_only = false;
  bool copy_default = false;
  int32_t copy_default_mode = 0;
  bool fat_move = false;
  int32_t drive_tool = 0;  // 0: a drive bar in each pane; 1: one common drive tool bar
  std::string edit;        // default: DefaultEditorPath(program folder)
  std::string binary_editor;
  std::string susie_folder;
  std::string viewer;
  bool wheel_moves_cursor = false;
  int32_t copy_break = 40;  // copy buffer, percent of free memory
  int32_t big_file = 30;    // copy buffer limit, megabytes
  bool cd_mode = true;
  bool to_tree = false;
  bool verify_copy = false;  // each copied file is compared with its source

  bool operator==(const SetSettings&) const = default;

  template <typename Self, typename Field>
  static void Fields(Self& s, Field&& field) {
    field("ShowHide", s.show_hide);
    field("ShowSystem", s.show_system);
    field("ExtColorOnly", s.ext_color_only);
    field("DRIVETOOL", s.drive_tool);
    field("EDIT", s.edit);
    field("BEDIT", s.binary_editor);
    field("SUSIE", s.susie_folder);
    field("VIEWER", s.viewer);
    field("CopyDefault", s.copy_default);
    field("CopyDefaultMode", s.copy_default_mode);
    field("FAT_MOVE", s.fat_move);
    field("WHEEL", s.wheel_moves_cursor);
    field("COPYBREAK", s.copy_break);
    field("BigFile", s.big_file);
    field("CdMode", s.cd_mode);
    field("ToTree", s.to_tree);
    field("VerifyCopy", s.verify_copy);
  }
};

// The external editor of a new installation: KarvoPad beside the program.
std::string DefaultEditorPath(std::string_view program_folder);

struct ColorSettings {
  static constexpr std::string_view kSection = "COLOR";
  bool real_rev = true;
  ColorRef window = 16777215;        // white
  ColorRef cursor = 16711680;        // blue
  ColorRef folder = 8388608;         // navy
  ColorRef system = 255;             // red
  ColorRef hidden = 8388736;         // purple
  ColorRef read_only = 16711680;     // blue
  ColorRef file = 0;                 // black
  ColorRef archive_back = 16762766;  // light blue
  ColorRef alias_text = 0;
  ColorRef alias_back = 13828095;  // pale yellow
  ColorRef log_text = 0;
  ColorRef log_back = 16777215;
  ColorRef log_success = 16711680;
  ColorRef log_error = 255;
  ColorRef log_title = 32768;  // green
  ColorRef log_recorded = 8388608;

  bool operator==(const ColorSettings&) const = default;

  template <typename Self, typename Field>
  static void Fields(Self& s, Field&& field) {
    field("RealRev", s.real_rev);
    field("WND", s.window);
    field("CSR", s.cursor);
    field("DIR", s.folder);
    field("SYS", s.system);
    field("HID", s.hidden);
    field("READ", s.read_only);
    field("ARC", s.file);
    field("LZH", s.archive_back);
    field("Alias", s.alias_text);
    field("AliasBk", s.alias_back);
    field("Cmd", s.log_text);
    field("CmdBk", s.log_back);
    field("CScs", s.log_success);
    field("CErr", s.log_error);
    field("CTit", s.log_title);
    field("CRec", s.log_recorded);
  }
};

struct StartSettings {
  static constexpr std::string_view kSection = "START";
  bool center = false;
  bool minimised = false;
  std::string left_folder;   // empty: the last folder (registry LEFTDIR)
  std::string right_folder;  // empty: the last folder (registry RIGHTDIR)

  bool operator==(const StartSettings&) const = default;

  template <typename Self, typename Field>
  static void Fields(Self& s, Field&& field) {
    field("CENTER", s.center);
    field("MINI", s.minimised);
    field("LDIR", s.left_folder);
    field("RDIR", s.right_folder);
  }
};

struct JumpEntry {
  std::string name;
  std::string path;
  bool operator==(const JumpEntry&) const = default;
};

struct JumpList {
  static constexpr std::string_view kSection = "JUMP";
  static constexpr std::string_view kCountKey = "COUNT";
  static constexpr std::string_view kNameKey = "NAME";  // followed by 0 to COUNT-1
  static constexpr std::string_view kPathKey = "Path";
  static constexpr size_t kMaxEntries = 50;
  std::vector<JumpEntry> entries;
  bool operator==(const JumpList&) const = default;
};

// ---- The registry key -------------------------------------------------------------------------------

// Subkey INFO, without the values that the first show reads (FirstShowState).
struct InfoSettings {
  static constexpr std::string_view kSection = "INFO";
  bool show_tips = true;
  bool default_sort = false;
  int32_t jump_sort = 1;
  int32_t command_bar_size = 70;
  bool command_bar = true;
  int32_t launcher_width = 180;
  bool launcher_view = true;
  bool launcher_large_icons = false;
  std::array<int32_t, 5> remembered_sort_directions{};  // none, name, extension, size, date
  int32_t tool_bar = 1;
  int32_t drive_bar = 1;
  int32_t split_pos = 3;
  int32_t split_size_kb = 1423;
  int32_t comma = 1;
  int32_t form_left = 0;  // 0 centres the window; FORM_TOP is then not read
  int32_t form_top = 0;
  int32_t form_width = 900;
  int32_t form_height = 650;
  std::string font_name = "ＭＳ Ｐゴシック";
  int32_t font_size = 9;
  std::string path_font_name = "ＭＳ Ｐゴシック";
  int32_t path_font_size = 10;
  int32_t file_disp = 0;
  int32_t left_sort = 0;
  int32_t right_sort = 0;
  int32_t left_sort_direction = 1;
  int32_t right_sort_direction = 1;
  int32_t small_icon = 0;
  std::string kanren = "hlp;url";
  bool kanren_reversed = false;
  std::string no_drop;
  std::string view_mode;
  int32_t gyoukan = 0;
  int32_t kf_mode = 1;
  int32_t gray_disp = 1;
  int32_t exit_check = 1;
  std::string version;  // the version text of the program that last closed
  int32_t split_step = 25;
  int32_t split_base = 50;
  int32_t wide_active = 0;
  int32_t edge_delay_ms = 500;

  bool CentreOnScreen() const { return form_left == 0; }

  bool operator==(const InfoSettings&) const = default;

  template <typename Self, typename Field>
  static void Fields(Self& s, Field&& field) {
    field("POINT", s.show_tips);
    field("DEFAULTSORT", s.default_sort);
    field("JUMPSORT", s.jump_sort);
    field("COMMANDBARSIZE", s.command_bar_size);
    field("COMMANDBAR", s.command_bar);
    field("LANCH", s.launcher_width);
    field("LANCHVIEW", s.launcher_view);
    field("LANCHVIEWICON", s.launcher_large_icons);
    for (size_t i = 0; i < s.remembered_sort_directions.size(); ++i)
      field(IndexedKey("RECSORTDIREC", i), s.remembered_sort_directions[i]);
    field("ToolBar", s.tool_bar);
    field("DrvBar", s.drive_bar);
    field("SplitPos", s.split_pos);
    field("SplitNum", s.split_size_kb);
    field("Camma", s.comma);
    field("FORM_LEFT", s.form_left);
    field("FORM_TOP", s.form_top);
    field("FORM_WIDTH", s.form_width);
    field("FORM_HEIGHT", s.form_height);
    field("FONT_NAME", s.font_name);
    field("FONT_SIZE", s.font_size);
    field("PathFont_Name", s.path_font_name, kNotWritten);
    field("PathFONT_SIZE", s.path_font_size, kNotWritten);
    field("Filedisp", s.file_disp);
    field("LEFT_SORT", s.left_sort);
    field("RIGHT_SORT", s.right_sort);
    field("LEFT_SORTDIREC", s.left_sort_direction);
    field("RIGHT_SORTDIREC", s.right_sort_direction);
    field("SmallICON", s.small_icon);
    field("KANREN", s.kanren);
    field("KANREN_REV", s.kanren_reversed);
    field("NODROP", s.no_drop);
    field("VIEWMODE", s.view_mode);
    field("GYOUKAN", s.gyoukan);
    field("KFMODE", s.kf_mode);
    field("GRAYDisp", s.gray_disp);
    field("ExitChk", s.exit_check);
    field("VerNo", s.version);
    field("SpRitu", s.split_step);
    field("SpBase", s.split_base);
    field("WBMODE", s.wide_active);
    field("DTIME", s.edge_delay_ms);
  }
};

inline constexpr std::string_view kNoFolder = "No";  // LEFTDIR / RIGHTDIR never stored

// The INFO values that the main window reads again when it first shows.
struct FirstShowState {
  static constexpr std::string_view kSection = "INFO";
  int32_t start_flag = 0;  // 1 first start done, 2 text viewer hint shown, 4 picture viewer hint shown
  int32_t scroll_bars = 1;
  int32_t resident = 0;
  int32_t folders_up = 1;
  std::string left_folder{kNoFolder};
  std::string right_folder{kNoFolder};

  bool operator==(const FirstShowState&) const = default;

  template <typename Self, typename Field>
  static void Fields(Self& s, Field&& field) {
    field("StartFlag", s.start_flag);
    field("ScBar", s.scroll_bars);
    field("Parmanent", s.resident);
    field("FOLDAUP", s.folders_up);
    field("LEFTDIR", s.left_folder);
    field("RIGHTDIR", s.right_folder);
  }
};

struct KeyInfoSettings {
  static constexpr std::string_view kSection = "KEYINFO";
  bool next_cursor = true;
  bool clear_marks = true;
  bool double_click_runs = false;
  bool enter_new_folder = true;
  bool enter_starts_viewer = true;
  std::array<bool, 8> screen_edges{};  // ULB, UB, URB, LB, RB, DLB, DB, DRB
  bool context_menu = true;
  bool shell_delete = true;
  bool enter_moves_down = false;
  bool edge_goes_up = false;

  bool operator==(const KeyInfoSettings&) const = default;

  template <typename Self, typename Field>
  static void Fields(Self& s, Field&& field) {
    static constexpr std::array<std::string_view, 8> kEdgeKeys = {"ULB", "UB", "URB", "LB", "RB", "DLB", "DB", "DRB"};
    field("NextCsl", s.next_cursor);
    field("MarkDel", s.clear_marks);
    field("Mouseexe", s.double_click_runs);
    field("FoldaMove", s.enter_new_folder);
    field("VIEWERMD", s.enter_starts_viewer);
    for (size_t i = 0; i < kEdgeKeys.size(); ++i) field(kEdgeKeys[i], s.screen_edges[i]);
    field("Context", s.context_menu);
    field("APIDEL", s.shell_delete);
    field("RETCDOWN", s.enter_moves_down);
    field("OUTFOLDAUP", s.edge_goes_up);
  }
};

struct GraphSettings {
  static constexpr std::string_view kSection = "GRAPH";
  bool fit = false;

  bool operator==(const GraphSettings&) const = default;

  template <typename Self, typename Field>
  static void Fields(Self& s, Field&& field) {
    field("FIT", s.fit);
  }
};

// Column widths of one pane, in pixels (subkeys LEFT_WND and RIGHT_WND).
struct ColumnWidths {
  static constexpr std::string_view kLeftSection = "LEFT_WND";
  static constexpr std::string_view kRightSection = "RIGHT_WND";
  int32_t name = 140;
  int32_t extension = 48;
  int32_t size = 60;
  int32_t date = 70;
  int32_t time = 70;
  int32_t attributes = 40;

  bool operator==(const ColumnWidths&) const = default;

  template <typename Self, typename Field>
  static void Fields(Self& s, Field&& field) {
    field("NAMEW", s.name);
    field("EXTW", s.extension);
    field("SIZEW", s.size);
    field("DATEW", s.date);
    field("TIMEW", s.time);
    field("ATTRW", s.attributes);
  }
};

struct ExtColor {
  std::string extension;  // as the user typed it
  ColorRef color = 0;
  bool operator==(const ExtColor&) const = default;
};

// Per-extension colours shared by both panes (registry subkey COLOR).
struct ExtColorList {
  static constexpr std::string_view kSection = "COLOR";
  static constexpr std::string_view kCountKey = "ExtCount";
  static constexpr std::string_view kExtensionKey = "ExtN";  // followed by 0 to ExtCount-1
  static constexpr std::string_view kColorKey = "ExtC";
  static constexpr size_t kMaxEntries = 1000;  // a guard against a broken count
  std::vector<ExtColor> entries;
  bool operator==(const ExtColorList&) const = default;
};

struct DriveSettings {
  static constexpr std::string_view kSection = "DRIVE";
  std::string hidden;  // "D:;E:;"

  bool operator==(const DriveSettings&) const = default;

  template <typename Self, typename Field>
  static void Fields(Self& s, Field&& field) {
    field("HIDE", s.hidden);
  }
};

// Everything LoadSettings fills, SaveSettings (group 0) and SaveWindowState write.
struct KarvoSettings {
  // the settings file
  MaskSettings mask;
  ToolBarSettings tool_bar;
  SetSettings set;
  ColorSettings colors;
  StartSettings start;
  JumpList jump;
  // the registry key
  InfoSettings info;
  FirstShowState first_show;
  KeyInfoSettings key_info;
  GraphSettings graph;
  ColumnWidths left_columns;
  ColumnWidths right_columns;
  ExtColorList ext_colors;
  DriveSettings drive;

  bool operator==(const KarvoSettings&) const = default;
};

// The defaults of a program installed in `program_folder`.
KarvoSettings DefaultSettings(std::string_view program_folder);

}  // namespace karvo
