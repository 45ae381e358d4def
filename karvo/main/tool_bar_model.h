// The command tool bar as data: the tool captions with their glyphs and actions, the buttons a stored
// list of entries makes (at most 41, a separator counting as one), and the list editing of the tool bar
// dialog (add, remove, separators, order, the captions still available; at most 51 entries).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/main/menu_model.h"

namespace karvo {

inline constexpr std::string_view kToolSeparator = "-----";
inline constexpr size_t kMaxToolEntries = 51;
inline constexpr size_t kMaxToolButtons = 41;
inline constexpr int kToolGlyphCount = 29;
// Sizes at 96 DPI.
inline constexpr int kToolButtonWidth = 27;
inline constexpr int kToolSeparatorWidth = 8;

// One button of a tool: its glyph, what it runs (a command of the table, or the handler registered under
// `item`), and, for the check buttons, the state its down state shows.
struct ToolButtonDef {
  int glyph;
  int command = kByCaption;
  std::string_view item = {};
  MenuState state = MenuState::kPlain;
};

struct ToolDef {
  std::string_view caption;  // as stored in the settings and shown as the hint
  std::span<const ToolButtonDef> buttons;
  bool grouped = false;  // the buttons are one group: one of them is down
  bool checks = false;   // the buttons stay down
};

std::span<const ToolDef> ToolTable();
const ToolDef* FindTool(std::string_view caption);

enum class ToolButtonKind { kSeparator, kPush, kCheck };

struct ToolButton {
  ToolButtonKind kind = ToolButtonKind::kPush;
  std::string hint;
  int glyph = -1;  // -1: none
  int command = kByCaption;
  std::string item;  // with kByCaption: the handler's caption; empty: the button runs nothing
  MenuState state = MenuState::kPlain;
  bool group_start = false;  // the first button of a group of check buttons (one of them down)
  bool grouped = false;
  size_t entry = 0;  // the list entry that made it
};

// The buttons of a list in order. An entry that would take the bar past 41 buttons ends it; a caption
// that is no tool gives a button with that hint, no glyph and no action.
std::vector<ToolButton> ToolBarButtons(const std::vector<std::string>& entries);

// The list as the dialog edits it. Positions are list indexes; -1 means none chosen.
class ToolListEditor {
 public:
  explicit ToolListEditor(std::vector<std::string> entries);

  const std::vector<std::string>& Entries() const { return entries_; }
  // The tool captions of the table not in the list, in table order.
  const std::vector<std::string>& Available() const { return available_; }

  // Puts available caption `available` before entry `before` (at the end when none); the position it
  // took, or -1 when nothing was added (no such caption, or the list is full).
  int Add(int available, int before);
  // Removes the entry; its caption is available again. The position to choose next, or -1.
  int Remove(int index);
  // A separator before `before` (at the end when none); its position, or -1 when the list is full.
  int InsertSeparator(int before);
  // Moves the entry one place; its new position (the same at an end).
  int MoveUp(int index);
  int MoveDown(int index);

 private:
  void RecomputeAvailable();
  int InsertAt(int before, std::string caption);

  std::vector<std::string> entries_;
  std::vector<std::string> available_;
};

// A stored list as the program uses it: at most 51 entries.
std::vector<std::string> LimitToolEntries(std::vector<std::string> entries);

}  // namespace karvo
