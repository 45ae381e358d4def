// The one-line input dialog's roles: pre-filled command line, show rules, rename parts, refused characters.
#include "karvo/common/exe_dialog_rules.h"

#include <gtest/gtest.h>

namespace karvo::exe_dialog {
namespace {

// CommandLinePrefill quotes the full path. For .exe, .bat and .lnk names, with letter case
// ignored, a trailing blank follows the path so arguments can be typed; for other names a leading
// blank comes first so a program can be typed before it. A folder ending in a backslash gets no
// second one, a bare "exe" counts as no extension, and ".." or an empty name give an empty line.
TEST(ExeDialogRules, CommandLinePrefill) {
  const struct {
    std::string_view folder, name, expected;
  } cases[] = {
      {"C:\\tmp", "setup.exe", "\"C:\\tmp\\setup.exe\" "},
      {"C:\\tmp\\", "Setup.Bat", "\"C:\\tmp\\Setup.Bat\" "},
      {"C:\\tmp", "a.lnk", "\"C:\\tmp\\a.lnk\" "},
      {"C:\\tmp", "readme.txt", " \"C:\\tmp\\readme.txt\""},
      {"C:\\tmp", "exe", " \"C:\\tmp\\exe\""},
      {"C:\\", "setup.exe", "\"C:\\setup.exe\" "},
      {"C:\\tmp", "..", ""},
      {"C:\\tmp", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CommandLinePrefill(c.folder, c.name), c.expected) << c.name;
}

// Each role is named by its caption constant. SelectorOfRole gives the selector its creator
// passes, and PlanShow turns caption, selector and starting text into the input kind, the
// selection, the label's visibility, place and text, and the help button.
TEST(ExeDialogRules, InputAndLabelPerRole) {
  using K = Selection::Kind;
  const struct {
    std::string_view caption;
    RoleSelector selector;
    std::string_view text;
    Input input;
    K selection;
    bool label, left, help;
  } cases[] = {
      {kRun, RoleSelector::kByCaption, " \"C:\\a.txt\"", Input::kDropDown, K::kAll, true, false, false},
      {kCopyTo, RoleSelector::kByCaption, "", Input::kEditField, K::kCaretAtStart, true, true, false},
      {kMoveTo, RoleSelector::kByCaption, "D:\\dest", Input::kEditField, K::kCaretAtEnd, true, true, false},
      {kMergedName, RoleSelector::kByCaption, "big.bin", Input::kDropDown, K::kCaretAtEnd, false, false, false},
      {kChangeExtensions, RoleSelector::kEditField, "txt", Input::kEditField, K::kNone, false, false, false},
      {kMakeFolder, RoleSelector::kEditField, "", Input::kEditField, K::kNone, false, false, false},
      {kJumpName, RoleSelector::kEditField, "", Input::kEditField, K::kNone, false, false, true},
      {kChangePath, RoleSelector::kDropDown, "", Input::kDropDown, K::kNone, false, false, false},
      {kFilter, RoleSelector::kDropDown, "", Input::kDropDown, K::kNone, true, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SelectorOfRole(c.caption), c.selector) << c.caption << ": the selector its creator gives";
    const ShowPlan plan = PlanShow(c.caption, c.selector, c.text);
    EXPECT_EQ(plan.input, c.input) << c.caption;
    EXPECT_EQ(plan.selection.kind, c.selection) << c.caption;
    EXPECT_EQ(plan.label_visible, c.label) << c.caption;
    EXPECT_EQ(plan.label_at_left, c.left) << c.caption;
    // The label text is checked even where the label is hidden: kDestinationHint when it sits at
    // the left, kHistoryHint otherwise.
    EXPECT_EQ(plan.label_text, c.left ? kDestinationHint : kHistoryHint) << c.caption;
    EXPECT_EQ(plan.help_visible, c.help) << c.caption;
  }
}

TEST(ExeDialogRules, RenameSelectsTheNameWithoutItsExtension) {
  // Selection offsets are start and end, so "report.old.txt" selects 0 to 10, "report.old": only
  // the last extension is left out.
  EXPECT_EQ(PlanShow(kRename, RoleSelector::kByCaption, "report.old.txt").selection,
            (Selection{Selection::Kind::kRange, 0, 10}));
  // A text led by a blank keeps the selection of the whole file-name part.
  EXPECT_EQ(PlanShow(kRename, RoleSelector::kByCaption, " C:\\x\\a.txt").selection,
            (Selection{Selection::Kind::kRange, 6, 11}));
  // With no dot the whole name is selected, and a leading dot as in ".profile" starts no
  // extension, so all 8 characters are selected.
  EXPECT_EQ(NameWithoutExtension("README"), (Selection{Selection::Kind::kRange, 0, 6}));
  EXPECT_EQ(NameWithoutExtension(".profile"), (Selection{Selection::Kind::kRange, 0, 8}));
  // Extension selects what follows the last dot, "gz" at 6 to 8. With no extension it gives an
  // empty range at the end, and the dot in the folder part of "d.ir\file" is ignored, giving 9 to
  // 9.
  EXPECT_EQ(Extension("a.tar.gz"), (Selection{Selection::Kind::kRange, 6, 8}));
  EXPECT_EQ(Extension("README"), (Selection{Selection::Kind::kRange, 6, 6}));
  EXPECT_EQ(Extension("d.ir\\file"), (Selection{Selection::Kind::kRange, 9, 9}));
}

// Only the nine characters listed are refused; full-width look-alikes such as the yen sign and
// asterisk pass, as do dots, blanks and hyphens. The message is two lines joined by CRLF, the
// second indented with full-width spaces before the characters.
TEST(ExeDialogRules, FolderNameRefusesTheNineCharacters) {
  for (char32_t ch : std::u32string_view(U"\\/:*?<>\"|")) EXPECT_TRUE(IsRefusedNameChar(ch)) << static_cast<int>(ch);
  for (char32_t ch : {U'a', U'.', U' ', U'￥', U'＊', U'-'}) EXPECT_FALSE(IsRefusedNameChar(ch));
  EXPECT_EQ(RefusedCharsMessage(), "ファイル名に次の文字は、使えません。\r\n　　　　　　　\\/:*?<>\"|");
}

}  // namespace
}  // namespace karvo::exe_dialog
