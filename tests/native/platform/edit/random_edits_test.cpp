// Random edits against a plain byte string as the model: after every step the document holds exactly
// the model's bytes, and undoing everything gives back the loaded bytes (mixed line ends and broken
// Shift-JIS included), redoing everything the final ones.
#include <gtest/gtest.h>

#include <random>

#include "platform/edit/edit_view.h"
#include "platform/text/codepage.h"

namespace karvo::edit {
namespace {

size_t Offset(const Document& doc, TextPos p) {
  size_t offset = 0;
  for (size_t r = 0; r < p.row; ++r) offset += doc.Line(r).size() + LineEndBytes(doc.lines().EndOf(r)).size();
  return offset + p.col;
}

TEST(Document, RandomEditsMatchAByteModelAndUndoRedoRestoreEveryByte) {
  const std::string loaded = "head\r\nmixed\nends\rhere\x81\r\n" + Utf8ToSjis("日本語の行\r\n") + "\xFF\xFE tail";
  const std::string pieces[] = {"a", "xyz", Utf8ToSjis("漢字"), "\r\n", "\n", Utf8ToSjis("行\r\n次"), "\t", ""};
  std::mt19937 random(20241213);
  for (int round = 0; round < 20; ++round) {
    Document doc;
    doc.Load(loaded);
    EditView view(doc);
    std::string model = loaded;
    for (int step = 0; step < 60; ++step) {
      std::uniform_int_distribution<size_t> row_of(0, doc.LineCount() - 1);
      const size_t row = row_of(random);
      std::uniform_int_distribution<size_t> col_of(0, doc.Line(row).size());
      view.MoveTo({row, col_of(random)});
      const TextPos at = view.caret();
      if (random() % 3 == 0) {
        const size_t row2 = std::min(doc.LineCount() - 1, at.row + random() % 3);
        std::uniform_int_distribution<size_t> col2_of(0, doc.Line(row2).size());
        view.MoveTo({row2, col2_of(random)}, true);
        const size_t a = Offset(doc, view.SelectionStart()), b = Offset(doc, view.SelectionEnd());
        view.DeleteSelection();
        model.erase(a, b - a);
      } else {
        const std::string& text = pieces[random() % std::size(pieces)];
        const size_t a = Offset(doc, at);
        if (random() % 2)
          view.TypeText(text);
        else
          view.Paste(text);
        model.insert(a, text);
      }
      ASSERT_EQ(doc.Save(), model) << "round " << round << " step " << step;
    }
    while (view.Undo()) {
    }
    ASSERT_EQ(doc.Save(), loaded) << "round " << round;
    while (view.Redo()) {
    }
    ASSERT_EQ(doc.Save(), model) << "round " << round;
  }
}

}  // namespace
}  // namespace karvo::edit
