// What a pane draws: the column texts and layout, the row colours of both cursor styles and of the
// inactive pane, the glyph of each kind of entry, and the shell-icon caches.
#include <gtest/gtest.h>

#include "karvo/panes/icon_jobs.h"
#include "karvo/panes/pane_columns.h"
#include "karvo/panes/row_style.h"
#include "platform/directory.h"
#include "platform/dos_time.h"

namespace karvo {
namespace {

// Builds a file entry with a zero time; FileInfo takes name, size, attribute and time in that
// order, as the dated entry below shows, and the archive attribute is the default so the entry
// counts as an ordinary file.
FileInfo File(std::string_view name, uint32_t attr = kAttrArchive, uint64_t size = 0) {
  return FileInfo(name, size, attr, 0);
}
// Size and time stay zero; callers may OR extra attributes onto the folder flag, as the read-only
// folder case does.
FileInfo Folder(std::string_view name, uint32_t attr = kAttrFolder) { return FileInfo(name, 0, attr, 0); }

TEST(PaneColumnsTest, SizeTextGroupsThousandsOnlyWithComma) {
  struct Case {
    uint64_t size;
    bool comma;
    std::string expected;
  } cases[] = {
      {1234567, true, "1,234,567"},
      {1234567, false, "1234567"},
      {999, true, "999"},
      {1000, true, "1,000"},
      {0, true, "0"},
      {18446744073709551615ull, true, "18,446,744,073,709,551,615"},
  };
  // The largest uint64_t value checks that grouping holds across all twenty digits; streaming the
  // size names the failing case.
  for (const Case& c : cases) EXPECT_EQ(SizeText(File("a.bin", kAttrArchive, c.size), c.comma), c.expected) << c.size;
  EXPECT_EQ(SizeText(Folder("sub"), true), "<DIR>");
  // The first NumberStyle string is the one placed between groups, since 1234567 comes out as
  // 1.234.567.
  EXPECT_EQ(SizeText(File("a.bin", kAttrArchive, 1234567), true, NumberStyle{".", ","}), "1.234.567");
}

TEST(PaneColumnsTest, ZeroTimeShowsNineteenNinetyAndIsKept) {
  FileInfo entry = File("old.txt");
  ASSERT_EQ(entry.Time, 0);
  const int32_t shown = ShownTime(entry);
  EXPECT_EQ(UnpackDosTime(shown), (DateTimeParts{1990, 1, 1, 12, 0, 0}));
  // ShownTime writes the substituted 1990-01-01 12:00:00 back into the entry, so the entry's time
  // is no longer zero afterwards.
  EXPECT_EQ(entry.Time, shown);
  // An even second is used because DOS times keep seconds in two-second steps, so 10 survives the
  // pack and unpack exactly.
  FileInfo dated("new.txt", 0, kAttrArchive, PackDosTime({2024, 5, 6, 7, 8, 10}));
  EXPECT_EQ(UnpackDosTime(ShownTime(dated)), (DateTimeParts{2024, 5, 6, 7, 8, 10}));
}

TEST(PaneColumnsTest, AttributeAndExtensionTexts) {
  // Letters come out in S, H, R, A order whatever the order of the flags, and only set flags give
  // a letter.
  EXPECT_EQ(AttrText(kAttrSystem | kAttrHidden | kAttrReadOnly | kAttrArchive), "SHRA");
  EXPECT_EQ(AttrText(kAttrArchive | kAttrReadOnly), "RA");
  EXPECT_EQ(AttrText(kAttrFolder), "");
  EXPECT_EQ(ExtText(Folder("sub")), "");
  // Only the text after the last dot counts, so "a.tar.gz" gives "gz"; a folder has no extension.
  EXPECT_EQ(ExtText(File("a.tar.gz")), "gz");
}

TEST(PaneColumnsTest, SpansFollowTheSectionsAndAHiddenColumnShowsNothing) {
  ColumnLayout layout;  // 140 48 60 70 70 40
  EXPECT_EQ(layout.Total(), 428);
  const ColumnSpan name = layout.Span(kNameColumn);
  // The name text starts 18 pixels into its 0..140 section and ends 2 short of the section's end.
  EXPECT_EQ(name.left, 18);
  EXPECT_EQ(name.right, 138);
  const ColumnSpan ext = layout.Span(kExtColumn);
  EXPECT_EQ(ext.left, 140);
  EXPECT_EQ(ext.right, 185);
  const ColumnSpan size = layout.Span(kSizeColumn);
  EXPECT_TRUE(size.right_aligned);
  // Sections run 140..188 for the extension and 188..248 for the size, so the right-aligned size
  // text ends at 245, 3 short of its edge.
  EXPECT_EQ(size.right, 245);
  // The fifth section spans 318..388 and the last 388..428, giving the right edges 385 and 425.
  EXPECT_EQ(layout.Span(kTimeColumn).right, 385);
  EXPECT_EQ(layout.Span(kAttrColumn).right, 425);

  layout.SetWidth(kExtColumn, 0);
  EXPECT_TRUE(layout.Span(kExtColumn).empty());
  EXPECT_EQ(layout.Span(kNameColumn).right, 138);  // the name stops before the next shown column
  // With the extension hidden the sections shift left by 48: name 0..140, size 140..200 and so on
  // up to a total of 380.
  EXPECT_EQ(layout.Span(kSizeColumn).left, 140);

  EXPECT_EQ(layout.SectionAt(0), kNameColumn);
  // Pixel 140 lands in the size section because the zero-width extension section is skipped.
  EXPECT_EQ(layout.SectionAt(140), kSizeColumn);
  EXPECT_EQ(layout.SectionAt(379), kAttrColumn);
  // 379 is the last pixel of the 340..380 section; 380 is past the total, so no section is found.
  EXPECT_EQ(layout.SectionAt(380), -1);
  // The scroll limit is total minus view width, 380 - 300 = 80, clamped to 0 when the view is
  // wider.
  EXPECT_EQ(layout.MaxScroll(300), 80);
  EXPECT_EQ(layout.MaxScroll(500), 0);
}

TEST(PaneColumnsTest, FitColumnsSizesNameAndExtensionButKeepsHiddenOnes) {
  ColumnLayout layout;
  layout.Fit(200, 20);
  // With these arguments Fit adds 26 to the first value for the name (200 gives 226) and 10 to the
  // second for the extension (20 gives 30).
  EXPECT_EQ(layout.Width(kNameColumn), 226);
  EXPECT_EQ(layout.Width(kExtColumn), 30);
  layout.SetWidth(kExtColumn, 0);
  layout.Fit(50, 40);
  EXPECT_EQ(layout.Width(kNameColumn), 76);
  // A hidden extension column keeps its zero width through Fit.
  EXPECT_EQ(layout.Width(kExtColumn), 0);
}

// Colours chosen so that every XOR is easy to check.
PaneLook Look(bool kf_mode, bool real_rev = false) {
  PaneLook look;
  // Going by the cases below, 0x000080 is the window fill, 0x00FFFF the highlight fill and
  // 0xFFFFFF the plain file text.
  look.colors = {0x000080, 0x00FFFF, 0x808000, 0x0000FF, 0xFF00FF, 0x00FF00, 0xFFFFFF, 0x008000};
  look.kf_mode = kf_mode;
  look.real_rev = real_rev;
  return look;
}

TEST(PaneRowStyleTest, KindColourTakesTheLastMatchingAttribute) {
  const PaneColors colors = Look(true).colors;
  EXPECT_EQ(KindColor(File("a"), colors), colors.file);
  EXPECT_EQ(KindColor(Folder("d"), colors), colors.folder);
  // The attributes rank folder, read-only, hidden, system, and the highest one present picks the
  // colour whatever the order of the flags.
  EXPECT_EQ(KindColor(Folder("d", kAttrFolder | kAttrReadOnly), colors), colors.read_only);
  EXPECT_EQ(KindColor(File("a", kAttrReadOnly | kAttrHidden), colors), colors.hidden);
  EXPECT_EQ(KindColor(File("a", kAttrHidden | kAttrSystem | kAttrReadOnly), colors), colors.system);
}

TEST(PaneRowStyleTest, BothCursorStylesActiveAndInactive) {
  const FileInfo file = File("a.txt");
  // Highlighted text is the file colour XORed with the highlight fill and the window fill:
  // 0xFFFFFF ^ 0x00FFFF ^ 0x000080 = 0xFF0080.
  const PaneColor xored = (0xFFFFFF ^ 0x00FFFF ^ 0x000080);
  struct Case {
    const char* what;
    bool kf_mode;
    RowState state;
    PaneColor fill;
    PaneColor text;
    bool mark_glyph;
    bool full_width;
  } cases[] = {
      {"bar: plain row", true, {true, false, false, false}, 0x000080, 0xFFFFFF, false, true},
      {"bar: cursor row", true, {true, false, true, false}, 0x00FFFF, xored, false, true},
      {"bar: highlight flag", true, {true, false, false, true}, 0x00FFFF, xored, false, true},
      {"bar: marked file shows the mark glyph", true, {true, true, false, false}, 0x000080, 0xFFFFFF, true, true},
      {"bar: inactive cursor row is not drawn", true, {false, false, true, false}, 0x000080, kGrey, false, true},
      {"bar: inactive marked row keeps its glyph", true, {false, true, false, false}, 0x000080, kGrey, true, true},
      {"underline: marked row is highlighted", false, {true, true, false, false}, 0x00FFFF, xored, false, false},
      {"underline: cursor row is not filled", false, {true, false, true, false}, 0x000080, 0xFFFFFF, false, false},
      {"underline: inactive marked row", false, {false, true, false, false}, kGrey, kWhite, false, false},
      {"underline: inactive plain row", false, {false, false, false, false}, 0x000080, kGrey, false, false},
  };
  // Going by the case names, RowState reads active, marked, cursor, highlight; the bar style marks
  // with a glyph, the underline style with a highlight fill.
  for (const Case& c : cases) {
    const RowStyle style = StyleRow(file, c.state, Look(c.kf_mode));
    EXPECT_EQ(style.fill, c.fill) << c.what;
    EXPECT_EQ(style.text, c.text) << c.what;
    EXPECT_EQ(style.ext_text, c.text) << c.what;
    EXPECT_EQ(style.mark_glyph, c.mark_glyph) << c.what;
    EXPECT_EQ(style.full_width, c.full_width) << c.what;
    // Glyphs are greyed exactly when the pane is inactive, under the default look.
    EXPECT_EQ(style.gray_glyphs, !c.state.active) << c.what;
  }
}

TEST(PaneRowStyleTest, InactivePaneWithoutGrayDispKeepsItsColours) {
  PaneLook look = Look(true);
  look.gray_disp = false;
  // The cursor row of an inactive pane is still left unfilled, and the folder keeps its kind
  // colour.
  const RowStyle style = StyleRow(Folder("d"), {false, false, true, false}, look);
  EXPECT_EQ(style.text, look.colors.folder);
  EXPECT_FALSE(style.gray_glyphs);
  EXPECT_EQ(style.fill, look.colors.window);
}

TEST(PaneRowStyleTest, RealRevPutsTheKindColourBehindBackgroundColouredText) {
  PaneLook look = Look(true, true);
  const RowStyle bar = StyleRow(Folder("d"), {true, false, true, false}, look);
  // With real_rev the kind colour becomes the fill and the window colour the text.
  EXPECT_EQ(bar.fill, look.colors.folder);
  EXPECT_EQ(bar.text, look.colors.window);
  look.kf_mode = false;
  look.ext_colors = {{"TXT", 0x123456}};
  const RowStyle underline = StyleRow(File("a.txt"), {true, true, false, false}, look);
  // In the underline style the extension colour takes the place of the kind colour as the fill of
  // a marked row.
  EXPECT_EQ(underline.fill, 0x123456u);
  EXPECT_EQ(underline.text, look.colors.window);
}

TEST(PaneRowStyleTest, ExtensionColourForTheRowOrOnlyItsExtension) {
  PaneLook look = Look(true);
  look.ext_colors = {{"doc", 0x111111}, {"TXT", 0x222222}};
  // Extensions match without regard to case, so ".Txt" finds the "TXT" entry.
  RowStyle style = StyleRow(File("read.Txt"), {}, look);
  EXPECT_EQ(style.text, 0x222222u);
  EXPECT_EQ(style.ext_text, 0x222222u);
  look.ext_color_only = true;
  style = StyleRow(File("read.txt"), {}, look);
  // ext_color_only leaves the row in its kind colour and colours only the extension text.
  EXPECT_EQ(style.text, look.colors.file);
  EXPECT_EQ(style.ext_text, 0x222222u);
  // The grey of the inactive pane wins over the extension colour.
  style = StyleRow(File("read.txt"), {false, false, false, false}, look);
  EXPECT_EQ(style.ext_text, kGrey);
  // An extension with no entry falls back to the kind colour.
  EXPECT_EQ(StyleRow(File("x.bin"), {}, look).ext_text, look.colors.file);
}

TEST(PaneRowStyleTest, ArchiveBackgroundAndNoDiskColours) {
  const PaneLook look = Look(true);
  // The fifth RowState field selects the archive background as the fill.
  EXPECT_EQ(StyleRow(File("a"), {true, false, false, false, true}, look).fill, look.colors.archive_back);
  EXPECT_EQ(NoDiskColor(look, true, false), 0xFFFF7Fu);
  EXPECT_EQ(NoDiskColor(look, false, false), kSilver);
}

TEST(PaneGlyphTest, EachKindGetsItsGlyphFirstMatchWinning) {
  const std::vector<std::string> images = {"jpg", "BMP"};
  struct Case {
    FileInfo entry;
    int glyph;
  } cases[] = {
      {Folder("sub"), 0},   {Folder(".."), 0},    {File("k.DLL"), 5},  {File("a.sys"), 5},  {File("old.bak"), 2},
      {File("p.JPG"), 4},   {File("p.bmp"), 4},   {File("m.txt"), 8},  {File("x.cpp"), 8},  {File("read.me"), 8},
      {File("s.mid"), 11},  {File("run.exe"), 3}, {File("c.COM"), 3},  {File("h.hlp"), 6},  {File("k.ini"), 7},
      {File("go.bat"), 9},  {File("w.wav"), 10},  {File("m.mp3"), 10}, {File("a.lzh"), 12}, {File("a.ZIP"), 12},
      {File("v.mpeg"), 13}, {File("d.iso"), 14},  {File("noext"), 1},  {File("x.xyz"), 1},  {File("jpg"), 1},
  };
  // The image extensions match without regard to case; ".." is a folder, and a name without a dot,
  // even "jpg", has no extension and gets the plain glyph 1.
  for (const Case& c : cases) EXPECT_EQ(GlyphIndex(c.entry, images, LooksLikeArchive), c.glyph) << c.entry.Name();
  // Without an archive test an archive is an ordinary file.
  EXPECT_EQ(GlyphIndex(File("a.zip"), images, nullptr), 1);
}

TEST(PaneIconCacheTest, MoreThanTwoHundredExtensionsStillGetIconsButOnlyTwoHundredAreKept) {
  IconCache cache;
  int image = 0;
  for (int i = 0; i < 250; ++i) {
    const std::string ext = "e" + std::to_string(i);
    ASSERT_FALSE(cache.Find("f." + ext, ext)) << ext;
    // The view fetches and draws an icon for every missing one, cached or not.
    if (cache.PlaceFor(ext)) cache.Store("f." + ext, ext, image++);
  }
  EXPECT_EQ(cache.ExtensionCount(), IconCache::kExtensionLimit);
  // The extension lookup ignores case.
  EXPECT_EQ(cache.Find("other.E5", "E5"), 5);
  EXPECT_FALSE(cache.PlaceFor("e249"));
  // Programs and shortcuts are kept by name whatever the extension cache holds.
  cache.Store("Tool.exe", "exe", 900);
  cache.Store("link.LNK", "LNK", 901);
  // exe and lnk entries are kept per file name, matched without regard to case, so another exe
  // finds nothing.
  EXPECT_EQ(cache.Find("TOOL.EXE", "EXE"), 900);
  EXPECT_FALSE(cache.Find("other.exe", "exe"));
  EXPECT_EQ(cache.Find("link.lnk", "lnk"), 901);
  cache.Clear();
  // Clear empties both the extension and the per-file entries.
  EXPECT_EQ(cache.ExtensionCount() + cache.FileCount(), 0u);
}

TEST(PaneIconCacheTest, AJobQueueHandsOutItsJobsOnceAndDropsTheRest) {
  IconJobQueue queue;
  queue.Queue({"a.txt", "txt", 0});
  queue.Queue({"b.doc", "doc", 1});
  queue.Queue({"c.exe", "exe", 2});
  // Jobs come out in the order they were queued, each taken job leaving the queue.
  EXPECT_EQ(queue.Next()->name, "a.txt");
  EXPECT_EQ(queue.Size(), 2u);
  queue.Drop();
  EXPECT_TRUE(queue.Empty());
  // Drop discards every job still waiting, and Next on an empty queue returns nothing.
  EXPECT_FALSE(queue.Next());
}

}  // namespace
}  // namespace karvo
