// The stored forms of the aliases: alias files and "lanch.dat" read and written back byte for byte, the
// launcher's tabs and groups, the entries the edit dialog changes, the names an alias may carry, the
// registration contents and the recorder's start lines and compaction.
#include "karvo/alias/alias_files.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/text/codepage.h"

namespace karvo::alias {
namespace {

using Lines = std::vector<std::string>;

// Builds an AliasExists predicate over a fixed set of names. The set is moved into the lambda, so
// the predicate owns its copy and outlives the caller's set. Lookup is an exact, case-sensitive
// string match.
AliasExists Existing(std::set<std::string> names) {
  return [names = std::move(names)](const std::string& name) { return names.contains(name); };
}

TEST(AliasFiles, AnAliasFileIsReadAndWrittenBackByteForByte) {
  // The text is converted to Shift JIS first, so the round trip is checked on the stored code
  // page, with a multi-byte folder name inside the quotes.
  const std::string bytes = Utf8ToSjis("9\r\n\"C:\\ツール\\ed.exe\" -n\r\ncd \"D:\\x\";allmark\r\n");
  const AliasFile file = ParseAliasFile(bytes);
  EXPECT_EQ(file.kind_line, "9");
  EXPECT_EQ(file.commands, (Lines{"\"C:\\ツール\\ed.exe\" -n", "cd \"D:\\x\";allmark"}));
  EXPECT_EQ(ProgramOfAlias(file), "\"C:\\ツール\\ed.exe\" -n");  // quotes that do not surround it stay
  // Writing back with the kind read from the first line must give the input exactly, CRLF line
  // ends included.
  EXPECT_EQ(AliasFileBytes(EditingKind(file.kind_line), file.commands), bytes);

  // Blank lines are never written; no kind gives an empty first line.
  EXPECT_EQ(AliasFileBytes(-1, {"allmark", "   ", "", "filemark"}), "\r\nallmark\r\nfilemark\r\n");
  // Unlike the case above, these quotes surround the whole program path, so ProgramOfAlias strips
  // them: "C:\a b\e.exe" comes back unquoted.
  EXPECT_EQ(ProgramOfAlias(ParseAliasFile("9\r\n\"C:\\a b\\e.exe\"\r\n")), "C:\\a b\\e.exe");
}

TEST(AliasFiles, MissingBrokenAndHugeFilesGiveNothingAndSayWhy) {
  // An empty file counts as missing: no kind, no commands and no problem text, unlike the broken
  // files below.
  const AliasFile missing = ParseAliasFile("");
  EXPECT_TRUE(missing.kind_line.empty());
  EXPECT_TRUE(missing.commands.empty());
  EXPECT_TRUE(missing.problem.empty());
  // Each bad file has a valid kind line. Its command part has a lone double-byte lead byte, a
  // control character, or a single 70000-byte line. In every case all commands are dropped, none
  // kept partially.
  for (const std::string& bad :
       {std::string("0\r\ncd \x81"), std::string("0\r\n\x01x"), "0\r\n" + std::string(70000, 'a')}) {
    const AliasFile file = ParseAliasFile(bad);
    // Only the first 8 bytes are printed, so the huge case keeps the failure message short.
    EXPECT_FALSE(file.problem.empty()) << bad.substr(0, 8);
    EXPECT_TRUE(file.commands.empty());
  }
}

TEST(AliasFiles, TheKindOfTheFirstLine) {
  struct Case {
    std::string line;
    int editing;
    char launcher;
  };
  // Traced: "0" and "9" are valid for both readers. "" gives -1 and 'A'. "abcd" gives editing kind
  // 0 but launcher 'A'. "12" is refused by both. "x" is no editing kind, yet the launcher keeps
  // the letter.
  for (const Case& c : {Case{"0", 0, '0'}, Case{"9", 9, '9'}, Case{"", -1, 'A'}, Case{"abcd", 0, 'A'},
                        Case{"12", -1, 'A'}, Case{"x", -1, 'x'}}) {
    EXPECT_EQ(EditingKind(c.line), c.editing) << c.line;
    EXPECT_EQ(LauncherKindOf(c.line), c.launcher) << c.line;
  }
  EXPECT_EQ(LauncherKindOf(std::nullopt), 'A');  // no file
}

TEST(AliasFiles, NamesThatAreNoFileNameOfTheAliasFolderAreRefused) {
  // Accepted names include multi-byte text, inner dots and blanks. Device-like names outside the
  // reserved set, such as con2 and COM0, are also allowed.
  for (std::string_view good : {"tools", "ed", "メール", "a.b", "my tool", "con2", "COM0"})
    EXPECT_TRUE(ValidAliasName(good)) << good;
  // Refused names: empty and dot-only names, path separators and wildcard characters, a trailing
  // dot or blank, reserved device names in any letter case and with an extension, a tab, and an
  // emoji.
  for (std::string_view bad : {"",   ".",  "..",  "a:b", "..\\x",   "a/b", "a*",  "q?",   "\"x\"", "<",         "|",
                               "a.", "a ", "CON", "con", "nul.txt", "Aux", "PRN", "COM1", "lpt9",  "tab\tname", "😀"})
    EXPECT_FALSE(ValidAliasName(bad)) << bad;
}

TEST(AliasFiles, TheLauncherFileIsReadAndWrittenBackByteForByte) {
  // Each launcher line is a name followed by a one-character kind.
  const std::string bytes = Utf8ToSjis("tools0\r\nNetA\r\nftpup6\r\nメール9\r\n");
  const LauncherFile file = ParseLauncherFile(bytes);
  EXPECT_TRUE(file.problem.empty());
  EXPECT_EQ(file.lines, (Lines{"tools0", "NetA", "ftpup6", "メール9"}));
  // The kind is the last character and the name is everything before it. The multi-byte name stays
  // whole.
  EXPECT_EQ(LauncherName(file.lines[3]), "メール");
  EXPECT_EQ(LauncherKind(file.lines[3]), '9');
  EXPECT_EQ(LauncherFileBytes(file.lines), bytes);
  EXPECT_EQ(ParseLauncherFile("a1\nb2").lines, (Lines{"a1", "b2"}));  // LF only, no last line end
}

TEST(AliasFiles, ABrokenLauncherFileSaysWhyAndKeepsWhatItCan) {
  // An incomplete double-byte sequence gives a problem and no lines at all. By contrast, an
  // over-long line only loses that line.
  EXPECT_FALSE(ParseLauncherFile("tools0\r\nx\x81\r\n").problem.empty());
  EXPECT_TRUE(ParseLauncherFile("tools0\r\nx\x81\r\n").lines.empty());
  // The 5000-byte line is reported and dropped, while the lines around it are kept.
  const LauncherFile huge = ParseLauncherFile("tools0\r\n" + std::string(5000, 'a') + "\r\nmail9\r\n");
  EXPECT_FALSE(huge.problem.empty());
  EXPECT_EQ(huge.lines, (Lines{"tools0", "mail9"}));
  // A 2 MiB file (2 << 20 bytes) with no line end also gives a problem.
  EXPECT_FALSE(ParseLauncherFile(std::string(2 << 20, 'a')).problem.empty());
}

TEST(AliasFiles, GroupsAndTabsFollowTheHeaders) {
  const Lines lines{"tools0", "NetA", "ftpup6", "mail9"};
  // "Net" is not among the existing names, and "NetA" becomes the "Net" tab. Lines before it form
  // the "ルート" root tab.
  const AliasExists exists = Existing({"tools", "ftpup", "mail"});
  EXPECT_EQ(LauncherTabs(lines, exists), (Lines{"ルート", "Net"}));
  // The root group holds only the lines before the first header.
  const std::vector<LauncherItem> root = LauncherGroup(lines, kRootTab, exists);
  ASSERT_EQ(root.size(), 1u);
  EXPECT_EQ(root[0].name, "tools");
  // The image of a digit kind is that digit as a number: '0' gives 0 and '6' gives 6.
  EXPECT_EQ(root[0].image, 0);
  const std::vector<LauncherItem> net = LauncherGroup(lines, "Net", exists);
  ASSERT_EQ(net.size(), 2u);
  EXPECT_EQ(net[0].name, "ftpup");
  EXPECT_EQ(net[0].image, 6);
  EXPECT_EQ(net[1].name, "mail");
  // Kind '9' maps to kProgramKind rather than to the digit.
  EXPECT_EQ(net[1].image, kProgramKind);

  // A first line that is a header: no "ルート" tab; a single tab.
  EXPECT_EQ(LauncherTabs({"NetA", "ftpup6"}, exists), (Lines{"Net"}));
  // With no header at all, every line falls into the single root tab. An empty file gives no tabs.
  EXPECT_EQ(LauncherTabs({"tools0", "mail9"}, exists), (Lines{"ルート"}));
  EXPECT_TRUE(LauncherTabs({}, exists).empty());
  // "A" and the name "***" have no picture.
  const std::vector<LauncherItem> plain = LauncherGroup({"toolsA", "***3"}, kRootTab, Existing({"tools", "***"}));
  // Kind 'A' on an existing alias gives image -1, and so does the name "***" even with the digit
  // kind '3'.
  EXPECT_EQ(plain[0].image, -1);
  EXPECT_EQ(plain[1].image, -1);
}

TEST(AliasFiles, TheEditDialogsChangesOfTheLauncherLines) {
  const AliasExists exists = Existing({"tools", "ftpup", "mail", "ed"});
  // "mail" appears twice: once in the root part and once under the "Net" header.
  Lines lines{"tools0", "mail9", "NetA", "ftpup6", "mail9"};
  // Deleting an alias that appears twice removes only its first entry.
  EXPECT_TRUE(RemoveFirstEntry(lines, "mail"));
  EXPECT_EQ(lines, (Lines{"tools0", "NetA", "ftpup6", "mail9"}));
  EXPECT_FALSE(RemoveFirstEntry(lines, "nothing"));
  // Only the name part changes and the kind character stays: "ftpup6" becomes "upload6".
  RenameEntries(lines, "ftpup", "upload");
  EXPECT_EQ(lines, (Lines{"tools0", "NetA", "upload6", "mail9"}));
  // A drop goes right after the selected tab's header, or to the top.
  InsertIntoGroup(lines, "Net", "ed9");
  // Trace: "ed9" went right after "NetA". "home1" goes to the very top, since the root tab has no
  // header line.
  InsertIntoGroup(lines, kRootTab, "home1");
  EXPECT_EQ(lines, (Lines{"home1", "tools0", "NetA", "ed9", "upload6", "mail9"}));
}

TEST(AliasFiles, RegistrationContents) {
  // The content is the quoted full path followed by one blank. A root folder's own backslash is
  // not doubled.
  EXPECT_EQ(CursorEntryContent("C:\\a", "x.txt"), "\"C:\\a\\x.txt\" ");
  EXPECT_EQ(CursorEntryContent("C:\\", "x.txt"), "\"C:\\x.txt\" ");
  // The name ".." stands for the folder itself, so only the folder path is quoted.
  EXPECT_EQ(CursorEntryContent("C:\\a", ".."), "\"C:\\a\" ");
  const std::vector<MarkedEntry> marked{{"x.txt", false}, {"sub", true}};
  // The choices are the two folders, then each marked name, with a marked folder written as
  // "sub\*.*".
  EXPECT_EQ(RegistrationChoices("C:\\a", "D:\\b", marked), (Lines{"C:\\a", "D:\\b", "x.txt", "sub\\*.*"}));
  // Each marked entry becomes one copy line into the destination folder with a trailing backslash.
  // A folder is copied by its plain name here, without "*.*".
  EXPECT_EQ(CopyLines("C:\\a", "D:\\b", marked),
            (Lines{"copy \"C:\\a\\x.txt\" \"D:\\b\\\"", "copy \"C:\\a\\sub\" \"D:\\b\\\""}));
  // A root destination keeps a single backslash.
  EXPECT_EQ(CopyLines("C:\\a", "D:\\", {{"x", false}}), (Lines{"copy \"C:\\a\\x\" \"D:\\\""}));
  EXPECT_EQ(MarkedLines(marked), (Lines{"\"x.txt\"", "\"sub\""}));
  EXPECT_TRUE(CopyLines("C:\\a", "D:\\b", {}).empty());

  // A dropped file becomes a program alias whose command is the quoted path.
  const NewAlias program = DroppedAlias("C:\\Tools\\Editor.exe", false);
  EXPECT_EQ(program.kind, kProgramKind);
  EXPECT_EQ(program.command, "\"C:\\Tools\\Editor.exe\"");
  // A dropped folder becomes a jump alias that changes to it with cd.
  const NewAlias folder = DroppedAlias("C:\\Tools", true);
  EXPECT_EQ(folder.kind, kJumpKind);
  EXPECT_EQ(folder.command, "cd \"C:\\Tools\"");
}

TEST(AliasFiles, TheRecordingStartsWithTheFoldersAndKeepsTheLastCdOfARun) {
  // With false, the right pane is set first and the left pane last.
  EXPECT_EQ(RecordingStartLines("C:\\l", "D:\\r", false),
            (Lines{"BackupFolda all", "rightwindow", "cd \"D:\\r\"", "leftwindow", "cd \"C:\\l\""}));
  // With true, the order swaps, so the right pane is set last.
  EXPECT_EQ(RecordingStartLines("C:\\l", "D:\\r", true),
            (Lines{"BackupFolda all", "leftwindow", "cd \"C:\\l\"", "rightwindow", "cd \"D:\\r\""}));

  // The run of four consecutive cd lines collapses to its last one, "cd \"d\"".
  EXPECT_EQ(CompactRecording(
                {"BackupFolda all", "cd \"a\"", "cd \"b\"", "cd \"c\"", "cd \"d\"", "allmark", "RestoreFolda all"}),
            (Lines{"BackupFolda all", "cd \"d\"", "allmark", "RestoreFolda all"}));
  // The first line stays whatever it is; runs elsewhere keep their last line; a program named cd… is
  // no "cd" command.
  EXPECT_EQ(CompactRecording({"cd \"x\"", "cd \"y\"", "mark \"a\"", "cd \"p\"", "cdplayer.exe", "cd \"q\""}),
            (Lines{"cd \"x\"", "cd \"y\"", "mark \"a\"", "cd \"p\"", "cdplayer.exe", "cd \"q\""}));
  // A window switch ends a run: the lone "cd \"r\"" stays, while "cd \"l\"" and "cd \"m\"" after
  // leftwindow collapse to "cd \"m\"".
  EXPECT_EQ(CompactRecording({"BackupFolda all", "rightwindow", "cd \"r\"", "leftwindow", "cd \"l\"", "cd \"m\""}),
            (Lines{"BackupFolda all", "rightwindow", "cd \"r\"", "leftwindow", "cd \"m\""}));
  // An empty recording stays empty.
  EXPECT_TRUE(CompactRecording({}).empty());
}

}  // namespace
}  // namespace karvo::alias
