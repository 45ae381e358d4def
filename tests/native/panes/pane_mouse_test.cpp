// The mouse gestures of a pane against a fake folder: presses with and without Shift and Ctrl, the
// clear-on-release, drag-marking with its auto-scroll, ".." never marked, and the double click.
#include "karvo/panes/pane_mouse.h"

#include <gtest/gtest.h>

#include "tests/support/fake_folder_tree.h"
#include "tests/support/fake_network.h"
#include "tests/support/fake_services.h"
#include "tests/support/pane_names.h"
#include "tests/support/scripted_prompter.h"

namespace karvo {
namespace {

using Names = std::vector<std::string>;

class CountingEvents final : public PaneEvents {
 public:
  void OnMarkChange(TKVFLIST&) override { ++mark_changes; }
  void OnChangeFolda(TKVFLIST&) override { ++folder_changes; }
  int mark_changes = 0;
  int folder_changes = 0;
};

constexpr int kLine = 17;
constexpr int kArea = 5 * kLine;  // five rows
constexpr int kText = 40;         // an x right of the icon column
constexpr int kIcon = 5;          // an x inside it

class PaneMouseTest : public ::testing::Test {
 protected:
  PaneMouseTest() {
    pane.SetEvents(&events);
    pane.SetFontHeight(12);
    pane.SetLineArea(kArea);
    pane.Initialising = false;
    tree.AddFolder("C:\\W\\sub");
    tree.AddFile("C:\\W\\sub\\inner.txt");
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt", "g.txt", "pack.zip"})
      tree.AddFile(std::string("C:\\W\\") + name);
    testing::Load(pane, "C:\\W");  // "..", sub, a ... g, pack.zip
  }
  static int Y(int row) { return row * kLine + 3; }
  MousePress At(int row, int x = kText, MouseButton button = MouseButton::Left) { return {x, Y(row), button}; }
  Names Marked() const { return testing::MarkedNames(pane); }

  testing::FakeFolderTree tree;
  testing::FakeDrives drives{"C"};
  testing::FakeNetwork network;
  testing::ScriptedPrompter prompter;
  testing::FixedClock clock{0};
  NetworkStatus network_status;
  CountingEvents events;
  TKVFLIST pane{{tree, drives, network, prompter, clock, network_status}};
  PaneMouse mouse{pane};
};

TEST_F(PaneMouseTest, PlainPressMovesTheCursorAndShiftMarksARangeLeavingTheCursor) {
  mouse.Press(At(3));
  EXPECT_EQ(pane.Cursor, 3);
  MousePress shifted = At(5);
  shifted.shift = true;
  mouse.Press(shifted);
  EXPECT_EQ(Marked(), (Names{"b.txt", "c.txt", "d.txt"}));
  EXPECT_EQ(pane.Cursor, 3) << "Shift leaves the cursor where it was";
  EXPECT_EQ(pane.MarkFiles, 3);

  // A Shift range up to ".." marks everything but "..".
  shifted = At(0);
  shifted.shift = true;
  mouse.Press(shifted);
  EXPECT_EQ(Marked(), (Names{"sub", "a.txt", "b.txt"}));
  EXPECT_EQ(events.mark_changes, 3);
}

TEST_F(PaneMouseTest, CtrlPressFlipsOneMarkButNeverOnParent) {
  MousePress ctrl = At(2);
  ctrl.ctrl = true;
  mouse.Press(ctrl);
  EXPECT_EQ(Marked(), (Names{"a.txt"}));
  mouse.Press(ctrl);
  EXPECT_EQ(Marked(), Names{});
  ctrl = At(0);
  ctrl.ctrl = true;
  mouse.Press(ctrl);
  EXPECT_EQ(Marked(), Names{});
  EXPECT_EQ(pane.Cursor, 0);
  // Drag-marking from the icon column does not mark ".." either.
  mouse.Press(At(0, kIcon));
  EXPECT_EQ(Marked(), Names{});
}

TEST_F(PaneMouseTest, PressOnAMarkedRowClearsAtTheReleaseAndOnAnUnmarkedRowAtOnce) {
  pane.MarkRange(2, 3);
  mouse.Press(At(3));
  EXPECT_EQ(Marked(), (Names{"a.txt", "b.txt"})) << "kept for a drag";
  mouse.Release();
  EXPECT_EQ(Marked(), Names{});

  pane.MarkRange(2, 3);
  mouse.Press(At(3, kText, MouseButton::Right));
  EXPECT_TRUE(mouse.ClearPending());
  mouse.Press(At(6, kText, MouseButton::Right));  // a right press on an unmarked row cancels it
  EXPECT_FALSE(mouse.ClearPending());
  EXPECT_EQ(Marked(), Names{});
}

TEST_F(PaneMouseTest, DragMarkingFromTheIconColumnMarksTheRangeAndAutoScrolls) {
  EXPECT_TRUE(mouse.Press(At(1, kIcon)));
  EXPECT_EQ(Marked(), (Names{"sub"}));
  mouse.Move(Y(3), kArea);
  EXPECT_EQ(Marked(), (Names{"sub", "a.txt", "b.txt"}));
  mouse.Move(Y(40), kArea);  // outside the area: nothing changes
  EXPECT_EQ(Marked(), (Names{"sub", "a.txt", "b.txt"}));
  mouse.Move(Y(4), kArea);
  EXPECT_EQ(Marked(), (Names{"sub", "a.txt", "b.txt", "c.txt"}));

  // Below the area the next hidden row is marked and the view moves one line.
  EXPECT_EQ(mouse.Tick(kArea + 5, kArea), AutoScrollStep::Down);
  EXPECT_EQ(pane.TopLine, 1);
  EXPECT_EQ(Marked(), (Names{"sub", "a.txt", "b.txt", "c.txt", "d.txt"}));
  for (int i = 0; i < 10; ++i) mouse.Tick(kArea + 5, kArea);
  EXPECT_EQ(pane.TopLine, pane.MaxTopLine()) << "stops at the last entry";
  EXPECT_EQ(mouse.Tick(kArea + 5, kArea), AutoScrollStep::None);

  // Above the area the row above the first visible one is marked while the view is not at the top.
  pane.ClearMarks();
  EXPECT_EQ(mouse.Tick(-4, kArea), AutoScrollStep::Up);
  EXPECT_EQ(pane.TopLine, pane.MaxTopLine() - 1);
  EXPECT_TRUE(pane.Marked(pane.TopLine));
  mouse.Release();
  EXPECT_FALSE(mouse.DragMarking());
  EXPECT_EQ(mouse.Tick(-4, kArea), AutoScrollStep::None);
}

TEST_F(PaneMouseTest, DoubleClickEntersAFolderAtTheReleaseButNotAnArchive) {
  mouse.Press(At(1));
  mouse.DoubleClick();
  EXPECT_EQ(pane.Directory(), "C:\\W");
  mouse.Release();
  EXPECT_EQ(pane.Directory(), "C:\\W\\sub");
  EXPECT_EQ(testing::ListedNames(pane), (Names{"..", "inner.txt"}));

  testing::Load(pane, "C:\\W");
  const int folder_changes = events.folder_changes;
  mouse.Press(At(9));
  ASSERT_EQ(pane.CursorItem()->Name(), "pack.zip");
  mouse.DoubleClick();
  mouse.Release();
  EXPECT_EQ(pane.Directory(), "C:\\W");
  EXPECT_EQ(events.folder_changes, folder_changes) << "an archive is left to the main window";

  pane.ArcMode = true;  // inside an archive the owner enters folders
  mouse.Press(At(1));
  mouse.DoubleClick();
  mouse.Release();
  EXPECT_EQ(pane.Directory(), "C:\\W");
}

}  // namespace
}  // namespace karvo
