// The line store, undo and redo, and the editing commands of a view: double-byte aware caret moves and
// deletes, grouped undo, box selection.
#include <gtest/gtest.h>

#include "platform/edit/edit_view.h"
#include "platform/text/codepage.h"

namespace karvo::edit {
namespace {

// Columns below are byte offsets into Shift-JIS, where each full-width character spans two bytes.
std::string S(std::string_view utf8) { return Utf8ToSjis(utf8); }

// Bare CR, CRLF and LF ends, lone lead bytes, a NUL (kept by the explicit length) and a missing
// final line end must all survive Assign then Serialize unchanged.
TEST(TextLines, GivesBackTheLoadedBytesExactly) {
  const std::string cases[] = {
      "",
      "one line",
      "a\r\nb\r\n",
      "mixed\nends\r\nhere\rlast",
      "\x81\r\n\xFF\xFE\x80\xA0 broken lead at end\x9F",
      "\r\n\r\n\n\r",
      std::string("nul\0inside\r\n", 12),
  };
  for (const std::string& bytes : cases) {
    TextLines lines;
    lines.Assign(bytes);
    EXPECT_EQ(lines.Serialize(), bytes);
    EXPECT_EQ(lines.ByteSize(), bytes.size());
  }
}

TEST(TextLines, SplitsAtEveryKindOfLineEnd) {
  TextLines lines;
  lines.Assign("a\r\nb\nc\rd");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines.Line(2), "c");
  EXPECT_EQ(lines.EndOf(0), LineEnd::kCrLf);
  EXPECT_EQ(lines.EndOf(1), LineEnd::kLf);
  EXPECT_EQ(lines.EndOf(2), LineEnd::kCr);
  EXPECT_EQ(lines.EndOf(3), LineEnd::kNone);
  // Ends travel with their lines: "B" keeps its LF, "new" takes the CRLF it is given, and index 3,
  // shifted from 2 by the insert, is "c" with its CR.
  lines.SetLine(1, "B");
  lines.InsertLine(1, "new", LineEnd::kCrLf);
  lines.EraseLines(3, 1);
  EXPECT_EQ(lines.Serialize(), "a\r\nnew\r\nB\nd");
}

TEST(EditView, CaretMovesAndDeletesWholeDoubleByteCharacters) {
  Document doc;
  doc.Load(S("aあ\\い"));  // 'い' is 0x82 0xA2; the backslash stands alone after 'あ'
  EditView view(doc);
  std::vector<size_t> stops;
  for (int i = 0; i < 5; ++i) {
    view.MoveRight(false);
    stops.push_back(view.caret().col);
  }
  // Stops follow byte widths: 'a' to 1, 'あ' to 3, the backslash to 4, 'い' to 6; at the line end a
  // fifth move stays put.
  EXPECT_EQ(stops, (std::vector<size_t>{1, 3, 4, 6, 6}));
  view.MoveLeft(false);
  EXPECT_EQ(view.caret().col, 4u);
  view.Backspace();  // removes the backslash
  view.Backspace();  // removes 'あ' whole
  EXPECT_EQ(doc.Line(0), S("aい"));
  view.DeleteForward();
  EXPECT_EQ(doc.Line(0), "a");
  // A column inside a character snaps to its start.
  doc.Load(S("漢字"));
  // Column 3 is the second byte of '字' (bytes 2 and 3), so it snaps to 2.
  view.MoveTo({0, 3});
  EXPECT_EQ(view.caret().col, 2u);
}

TEST(EditView, TypingUndoesAsOneStepAndMixedEditsUndoAndRedoInOrder) {
  Document doc;
  EditView view(doc);
  // Typed characters merge into one undo step, so the last undo below goes from "abc" straight to
  // empty.
  for (const char* ch : {"a", "b", "c"}) view.TypeText(ch);
  view.NewLine();
  view.TypeText(S("日本"));
  view.MoveLeft(false);
  view.Backspace();
  ASSERT_EQ(doc.Save(), S("abc\r\n本"));
  view.SelectAll();
  view.Paste("X");
  EXPECT_EQ(doc.Save(), "X");
  // Newest first: undo reverses the paste, the Backspace, '日本', NewLine and the merged typing in
  // turn.
  const std::string states[] = {S("abc\r\n本"), S("abc\r\n日本"), "abc\r\n", "abc", ""};
  for (const std::string& expected : states) {
    ASSERT_TRUE(view.Undo());
    EXPECT_EQ(doc.Save(), expected);
  }
  EXPECT_FALSE(view.Undo());
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(view.Redo());
  EXPECT_EQ(doc.Save(), "X");
  EXPECT_FALSE(view.Redo());
  EXPECT_TRUE(doc.modified());
}

TEST(EditView, OverwriteReplacesCharactersButNotTheLineEnd) {
  Document doc;
  doc.Load(S("あいう\r\nx"));
  EditView view(doc);
  view.overwrite = true;
  view.TypeText("ab");
  EXPECT_EQ(doc.Line(0), S("abう"));  // one character for one, whatever its width
  view.MoveRowEnd(false);
  view.TypeText("z");
  EXPECT_EQ(doc.Save(), S("abうz\r\nx"));
}

TEST(EditView, ReadOnlyRefusesEveryEdit) {
  Document doc;
  doc.Load("keep");
  EditView view(doc);
  view.read_only = true;
  view.SelectAll();
  EXPECT_FALSE(view.TypeText("x"));
  EXPECT_FALSE(view.Backspace());
  EXPECT_FALSE(view.Paste("y"));
  EXPECT_FALSE(view.ReplaceSelection("z"));
  EXPECT_EQ(doc.Save(), "keep");
  EXPECT_FALSE(doc.modified());
}

TEST(EditView, BoxSelectionCopiesCutsAndPastesColumns) {
  Document doc;
  doc.Load(S("abcdef\r\nあいうえ\r\nxy\r\n123456"));
  EditView view(doc);
  view.SetSelectionMode(SelectionMode::kBox);
  view.MoveTo({0, 2});
  view.MoveTo({3, 4}, true);  // columns 2..4 over four rows
  // Columns 2 to 4, end exclusive: "cd", the two bytes of 'い', nothing from the two-byte "xy", and
  // "34", joined with CRLF.
  EXPECT_EQ(view.SelectedText(), S("cd\r\nい\r\n\r\n34"));
  const std::string box = view.SelectedText();
  ASSERT_TRUE(view.DeleteSelection());
  EXPECT_EQ(doc.Save(), S("abef\r\nあうえ\r\nxy\r\n1256"));
  // Pasting the box at column 0 of row 1 puts one piece on each row, padding the short row.
  view.SetSelectionMode(SelectionMode::kBox);
  view.MoveTo({1, 0});
  // The fourth piece falls below the last row, so "34" becomes a new appended line; Undo removes
  // all of it in one step.
  ASSERT_TRUE(view.Paste(box));
  EXPECT_EQ(doc.Save(), S("abef\r\ncdあうえ\r\nいxy\r\n1256\r\n34"));
  ASSERT_TRUE(view.Undo());
  EXPECT_EQ(doc.Save(), S("abef\r\nあうえ\r\nxy\r\n1256"));
}

TEST(EditView, AnEditInOneViewKeepsTheOtherViewsCaretOnItsText) {
  Document doc;
  doc.Load("one\r\ntwo\r\nthree");
  EditView upper(doc), lower(doc);
  lower.MoveTo({2, 3});
  upper.MoveTo({0, 0});
  upper.TypeText("zero\r\n");
  // Inserting a line above moves the other view's caret down one row with its column unchanged;
  // deleting its text collapses it to the deletion's start.
  EXPECT_EQ(lower.caret(), (TextPos{3, 3}));
  upper.SelectAll();
  upper.DeleteSelection();
  EXPECT_EQ(lower.caret(), (TextPos{0, 0}));
}

TEST(EditView, WordSelectionFollowsCharacterClasses) {
  Document doc;
  doc.Load(S("foo_bar 漢字カナ.txt"));
  EditView view(doc);
  view.SelectWordAt({0, 2});
  EXPECT_EQ(view.SelectedText(), "foo_bar");
  // "foo_bar " is 8 bytes, so column 8 starts '漢' and 12 starts 'カ'; kanji and katakana are
  // separate classes.
  view.SelectWordAt({0, 8});
  EXPECT_EQ(view.SelectedText(), S("漢字"));
  view.SelectWordAt({0, 12});
  EXPECT_EQ(view.SelectedText(), S("カナ"));
}

}  // namespace
}  // namespace karvo::edit
