// The roles of the one-line input dialog.
#include "karvo/common/exe_dialog_rules.h"

#include <algorithm>
#include <array>

#include "platform/text/ascii_case.h"
#include "platform/text/paths.h"

namespace karvo::exe_dialog {
namespace {

// In this order in the refusal message.
constexpr std::string_view kRefusedChars = "\\/:*?<>\"|";

// PlanShow hides the hint label for exactly these captions.
constexpr std::array<std::string_view, 8> kCaptionsWithoutHint = {
    kRename, kMergedName, kMakeFolder, kChangeExtensions, kCompress, kJumpName, kJumpRename, kChangePath};

// Upper case, because CommandLinePrefill compares them with the extension after AsciiUppered, so
// "run.exe" counts.
constexpr std::array<std::string_view, 5> kProgramExtensions = {"EXE", "COM", "BAT", "LNK", "PIF"};

// Offset just past the last backslash, or 0 when there is none. For "dir\a.txt" this gives 4.
size_t NameStart(std::string_view text) {
  const size_t yen = text.rfind('\\');
  return yen == std::string_view::npos ? 0 : yen + 1;
}

// The dot that starts the extension, or npos.
size_t ExtensionDot(std::string_view text) {
  const size_t start = NameStart(text);
  const size_t dot = text.rfind('.');
  // The dot must lie after NameStart. A leading dot (".profile") or a dot only in a folder part
  // ("a.b\c") means there is no extension.
  if (dot == std::string_view::npos || dot <= start) return std::string_view::npos;
  return dot;
}

Selection Range(size_t from, size_t to) { return {Selection::Kind::kRange, from, to}; }

}  // namespace

Selection FileNamePartRange(std::string_view text) { return Range(NameStart(text), text.size()); }

Selection NameWithoutExtension(std::string_view text) {
  const size_t dot = ExtensionDot(text);
  // "dir\a.txt" gives [4,5), just "a". Without an extension the range runs to the end.
  return Range(NameStart(text), dot == std::string_view::npos ? text.size() : dot);
}

Selection Extension(std::string_view text) {
  const size_t dot = ExtensionDot(text);
  // Without an extension this is an empty range at the end, which puts the caret after the text.
  return dot == std::string_view::npos ? Range(text.size(), text.size()) : Range(dot + 1, text.size());
}

RoleSelector SelectorOfRole(std::string_view caption) {
  if (caption == kChangeExtensions || caption == kMakeFolder || caption == kJumpName) return RoleSelector::kEditField;
  if (caption == kChangePath || caption == kFilter) return RoleSelector::kDropDown;
  return RoleSelector::kByCaption;
}

// The steps run in order and a later one overrides an earlier one: first the destination defaults,
// then the selector's choice, then the label visibility.
ShowPlan PlanShow(std::string_view caption, RoleSelector selector, std::string_view edit_text) {
  ShowPlan plan;
  if (IsDestinationCaption(caption)) {
    plan.input = Input::kEditField;
    plan.selection = {Selection::Kind::kCaretAtStart};
    plan.label_at_left = true;
    plan.label_text = kDestinationHint;
  }
  if (caption == kJumpName) plan.help_visible = true;
  switch (selector) {
    case RoleSelector::kByCaption:
      if (caption == kRename) {
        plan.input = Input::kEditField;
        // Rename first selects the whole file part. For empty text this is [0,0), which stays.
        plan.selection = FileNamePartRange(edit_text);
      }
      // A text that starts with a blank keeps the earlier selection; that is the form
      // CommandLinePrefill gives non-programs. Any other non-empty text moves the caret to the
      // end, even for a destination caption. For rename it selects the base name instead, so
      // "a.txt" gives [0,1).
      if (!edit_text.empty() && edit_text.front() != ' ') {
        plan.selection = caption == kRename ? NameWithoutExtension(edit_text) : Selection{Selection::Kind::kCaretAtEnd};
      }
      // Checked last, so the run role always shows the drop-down with all of its text selected.
      if (caption == kRun) {
        plan.input = Input::kDropDown;
        plan.selection = {Selection::Kind::kAll};
      }
      break;
    // These two selectors set only the input and leave the selection as the earlier steps made it.
    case RoleSelector::kEditField: plan.input = Input::kEditField; break;
    case RoleSelector::kDropDown: plan.input = Input::kDropDown; break;
  }
  plan.label_visible =
      std::find(kCaptionsWithoutHint.begin(), kCaptionsWithoutHint.end(), caption) == kCaptionsWithoutHint.end();
  return plan;
}

std::string CommandLinePrefill(std::string_view folder, std::string_view name) {
  // Empty names and ".." give an empty text.
  if (name.empty() || name == "..") return {};
  const std::string path = JoinPath(folder, name);
  // Only the part after the last dot counts: "a.tar.gz" gives "GZ". A name without a dot gives an
  // empty extension, which matches no program.
  const size_t dot = name.rfind('.');
  const std::string extension = dot == std::string_view::npos ? std::string() : AsciiUppered(name.substr(dot + 1));
  const bool program =
      std::find(kProgramExtensions.begin(), kProgramExtensions.end(), extension) != kProgramExtensions.end();
  // "run.exe" yields `"<path>" ` with a trailing blank, while "notes.txt" yields ` "<path>"` with
  // a leading blank.
  return program ? "\"" + path + "\" " : " \"" + path + "\"";
}

bool IsRefusedNameChar(char32_t ch) {
  // Only code points below 0x80 are looked up, which keeps the char cast lossless, so no non-ASCII
  // character is ever refused.
  return ch < 0x80 && kRefusedChars.find(static_cast<char>(ch)) != std::string_view::npos;
}

std::string RefusedCharsMessage() {
  std::string text = "ファイル名に次の文字は、使えません。\r\n";
  // Seven ideographic spaces indent the character list on the second line.
  for (int i = 0; i < 7; ++i) text += "　";
  text += kRefusedChars;
  return text;
}

}  // namespace karvo::exe_dialog
