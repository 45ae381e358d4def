// The alias language's rules: splitting and quoting, masks, alias files and alias names inside texts,
// the folder variables, the internal commands' argument forms, the copy options, the saved folders, the
// program search of an outside part and what opening the cursor entry decides.
#include "karvo/alias/alias_language.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/text/codepage.h"

namespace karvo::alias {
namespace {

using Words = std::vector<std::string>;

TEST(AliasLanguage, QuotedWordsAreJoinedWithOneBlank) {
  // Two blanks inside quotes become one. A backslash does not escape the quote after it: `"c d\"`
  // closes there, and "e" is a word of its own.
  EXPECT_EQ(SplitWords("copy \"a  b\" \"c d\\\" e"), (Words{"copy", "\"a b\"", "\"c d\\\"", "e"}));
  EXPECT_EQ(SplitWords("cd \"C:\\Program Files"), (Words{"cd", "\"C:\\Program Files"}));  // never closed
  EXPECT_EQ(SplitWords("x \" y"), (Words{"x", "\" y"}));                                  // a lone quote opens
  // Quotes are stripped only when both ends are quotes. A lone leading quote stays.
  EXPECT_EQ(Unquoted("\"a b\""), "a b");
  EXPECT_EQ(Unquoted("\"a"), "\"a");
}

TEST(AliasLanguage, MasksAreNormalised) {
  // Masks are normalised as follows. A mask with a dot gets "*" appended. One without a dot gets
  // "*.*". A leading dot gets a "*" in front, and a bare "*" becomes "*.*". Each mask ends in ";".
  // An empty list gives "*.*" with no semicolon.
  EXPECT_EQ(NormaliseMasks({"*.txt"}), "*.txt*;");
  EXPECT_EQ(NormaliseMasks({"abc"}), "abc*.*;");
  EXPECT_EQ(NormaliseMasks({"a.c"}), "a.c*;");
  EXPECT_EQ(NormaliseMasks({".c", "*"}), "*.c*;*.*;");
  EXPECT_EQ(NormaliseMasks({}), "*.*");
  // An argument holds several masks separated by "/".
  EXPECT_EQ(MaskOfArgument("*.txt/*.doc"), "*.txt*;*.doc*;");
}

TEST(AliasLanguage, AliasFilesGiveTheirCommandsOrAProblem) {
  // Command lines are joined with ";", and a ";" inside a command becomes "/". The blank line is
  // dropped.
  const AliasText good = AliasTextOfFile(Utf8ToSjis("0\r\ncd C:\\;x\r\n   \r\nallmark\r\n"));
  EXPECT_EQ(good.text, "cd C:\\/x;allmark");
  EXPECT_TRUE(good.problem.empty());
  // A last line without CRLF still counts, and kind "1" is accepted.
  EXPECT_EQ(AliasTextOfFile(Utf8ToSjis("1\r\ncd \"D:\\表\"")).text, "cd \"D:\\表\"");

  // The bad files are: empty, a kind line with no commands, a lone lead byte, a 0xFF byte, an
  // embedded NUL, and a command text of exactly kMaxCommandText bytes. The NUL case gives the
  // length 6 explicitly, so the NUL stays in the string. The last case shows the limit is
  // exclusive.
  for (const std::string& bad :
       {std::string(), std::string("0\r\n"), std::string("0\r\ncd \x81"), std::string("0\r\ncd \xFF"),
        std::string("0\r\na\0b", 6), "0\r\n" + std::string(kMaxCommandText, 'a')}) {
    const AliasText text = AliasTextOfFile(bad);
    EXPECT_TRUE(text.text.empty());
    EXPECT_FALSE(text.problem.empty()) << bad.size();
  }
}

// Fake alias store. Names lists the map keys in sorted order. The loader looks each name up with
// texts.at, which throws for a name missing from the map, and reports an empty text as the problem
// "empty".
class Aliases {
 public:
  std::map<std::string, std::string> texts;
  Words Names() const {
    Words names;
    for (const auto& [name, text] : texts) names.push_back(name);
    return names;
  }
  AliasExpansion Expand(std::string_view text) const {
    return ExpandAliases(text, Names(), [this](const std::string& name) {
      const std::string& text = texts.at(name);
      return text.empty() ? AliasText{{}, "empty"} : AliasText{text, {}};
    });
  }
};

TEST(AliasLanguage, AliasNamesInsideTextsAreReplaced) {
  Aliases aliases;
  aliases.texts = {{"a", "cd C:\\;allmark"}, {"up", "a;clearmark"}, {"ab", "mask *.c"}};
  // The replacement's ";" splits the text into parts. The words around the alias join the first
  // and last parts.
  EXPECT_EQ(aliases.Expand("x a y").parts, (Words{"x cd C:\\", "allmark y"}));
  EXPECT_EQ(aliases.Expand("a").parts, (Words{"cd C:\\", "allmark"}));
  EXPECT_EQ(aliases.Expand("up").parts, (Words{"cd C:\\", "allmark", "clearmark"}));  // nested
  EXPECT_EQ(aliases.Expand("cd \"a\"").parts, (Words{"cd \"cd C:\\", "allmark\""}));  // after a quote
  // Not a word of its own: "ab" holds "a", "xa" and "C:\a" do not count; "ab" itself is replaced.
  EXPECT_EQ(aliases.Expand("ab;xa;cd C:\\a").parts, (Words{"mask *.c", "xa", "cd C:\\a"}));
  EXPECT_EQ(aliases.Expand("A").parts, (Words{"A"}));  // names keep their case
}

TEST(AliasLanguage, AnAliasThatNeverEndsOrGivesNothingRunsNothing) {
  Aliases aliases;
  // "loop" names itself, and "ping" and "pong" name each other. "empty" gives a problem. Each must
  // give no parts at all, even when another part such as "cd x" is fine.
  aliases.texts = {{"loop", "allmark;loop"}, {"ping", "pong"}, {"pong", "x ping"}, {"empty", ""}};
  for (const char* text : {"loop", "ping", "cd x;empty", "empty"}) {
    const AliasExpansion expansion = aliases.Expand(text);
    EXPECT_TRUE(expansion.parts.empty()) << text;
    EXPECT_FALSE(expansion.problem.empty()) << text;
  }
  // Together the expansion passes 80000 characters, and a problem is expected.
  aliases.texts = {{"big", std::string(40000, 'x') + " big2"}, {"big2", std::string(40000, 'y')}};
  EXPECT_FALSE(aliases.Expand("big").problem.empty());
}

TEST(AliasLanguage, VariablesTakeThePanesFolders) {
  // The cases use the values in this order: the Karvo folder, the left pane, the right pane, and
  // false for the right pane being active.
  const FolderValues root{"C:\\Karvo", "C:\\", "D:\\work", false};
  struct Case {
    std::string word;
    std::string expected;
  };
  // Names match in any letter case. The Y forms end in a backslash, while plain FOLDA drops a
  // trailing one ("C:\" becomes "C:"). Y adds one even before an existing backslash
  // ("D:\work\\x"). With the left pane active, ACTFOLDA is the left pane and DSTFOLDA the right.
  const Case cases[] = {
      {"%LFOLDAY", "C:\\"},
      {"%LFOLDA", "C:"},
      {"%rfolday\\x", "D:\\work\\\\x"},
      {"%KARVOFOLDA", "C:\\Karvo\\"},
      {"%ACTFOLDA\\%ACTFOLDA", "C:\\%ACTFOLDA"},  // only the first occurrence of a variable
      {"%DSTFOLDA", "D:\\work"},
      {"%LFOLDA;%RFOLDA", "C:;D:\\work"},
      {"plain", "plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(SubstituteVariables(c.word, root), c.expected) << c.word;
  FolderValues right_active = root;
  right_active.right_active = true;
  // With the right pane active they swap: ACTFOLDA is "D:\work" and DSTFOLDA is "C:".
  EXPECT_EQ(SubstituteVariables("%ACTFOLDA>%DSTFOLDA", right_active), "D:\\work>C:");

  // Quotes are added for a blank or a ";" and never doubled on an already quoted path.
  EXPECT_EQ(QuotedIfNeeded("C:\\a b\\x.txt"), "\"C:\\a b\\x.txt\"");
  EXPECT_EQ(QuotedIfNeeded("C:\\a;b"), "\"C:\\a;b\"");
  EXPECT_EQ(QuotedIfNeeded("C:\\ab"), "C:\\ab");
  EXPECT_EQ(QuotedIfNeeded("\"C:\\a b\""), "\"C:\\a b\"");
}

TEST(AliasLanguage, InternalCommandsNeedTheirArguments) {
  struct Case {
    std::string part;
    Command expected;
  };
  // Names match in any letter case. A command missing its required arguments gives kNone, as does
  // an unknown word such as notepad.
  const Case cases[] = {
      {"cd", Command::kNone},  // "cd" alone goes to the outside programs
      {"CD C:\\", Command::kCd},
      {"copy a", Command::kNone},
      {"copy a b", Command::kCopy},
      {"Move a b", Command::kMove},
      {"del *.bak", Command::kDel},
      {"ren a", Command::kNone},
      {"ren a b", Command::kRen},
      {"mkdir x", Command::kMkdir},
      {"mark *.c", Command::kMark},
      {"ALLMARK", Command::kAllMark},
      {"filemark", Command::kFileMark},
      {"clearmark", Command::kClearMark},
      {"NoMarkToCurrentMark", Command::kNoMarkToCurrentMark},
      {"mask", Command::kNone},
      {"mask *.txt", Command::kMask},
      {"pack x.zip", Command::kPack},
      {"edit a.txt", Command::kEdit},
      {"karvoedit a.txt", Command::kKarvoEdit},
      {"leftwindow", Command::kLeftWindow},
      {"rightwindow", Command::kRightWindow},
      {"backupfolda", Command::kNone},
      {"backupfolda right", Command::kBackupFolda},
      {"restorefolda ALL", Command::kRestoreFolda},
      {"hidecommand", Command::kHideCommand},
      {"notepad a.txt", Command::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(InternalCommand(SplitWords(c.part)), c.expected) << c.part;
  // Only the first word is checked, so HIDECOMMAND as an argument does not count.
  EXPECT_TRUE(HidesCommand({"HideCommand"}));
  EXPECT_FALSE(HidesCommand({"cd", "HIDECOMMAND"}));
}

TEST(AliasLanguage, CopyOptionsAndTheirWordCounts) {
  // After the options, exactly two words, the source and the destination, must remain.
  EXPECT_EQ(ParseCopyArguments(SplitWords("copy -over a")), std::nullopt);       // three words with an option
  EXPECT_EQ(ParseCopyArguments(SplitWords("copy -new -over a")), std::nullopt);  // no destination left

  const auto over = ParseCopyArguments(SplitWords("copy -over a b"));
  ASSERT_TRUE(over);
  EXPECT_EQ(over->preset, 1);
  EXPECT_EQ(over->source, "a");
  // The destination gets a trailing backslash added.
  EXPECT_EQ(over->destination, "b\\");

  // The -t: value takes the following word too, which gives "2003/01/01 12:00". No -n: option
  // leaves exclude empty.
  const auto dated = ParseCopyArguments(SplitWords("copy -t:2003/01/01 12:00 *.txt D:\\x"));
  ASSERT_TRUE(dated);
  EXPECT_EQ(dated->date_filter, "2003/01/01 12:00");
  EXPECT_EQ(dated->source, "*.txt");
  EXPECT_EQ(dated->destination, "D:\\x\\");
  EXPECT_EQ(dated->exclude, std::nullopt);

  // -over gives preset 1 and -NO gives preset 4. -n:exe/obj becomes "exe;obj". An unquoted
  // destination that already ends in a backslash is not given another.
  const auto all = ParseCopyArguments(SplitWords("move -NO -n:exe/obj -rename \"MarkFiles\" \"D:\\a b\\\""));
  ASSERT_TRUE(all);
  EXPECT_EQ(all->preset, 4);
  EXPECT_EQ(all->exclude, "exe;obj");
  EXPECT_TRUE(IsMarkFiles(all->source));
  EXPECT_EQ(all->destination, "D:\\a b\\");
  EXPECT_EQ(ParseCopyArguments(SplitWords("copy a -t:x"))->source, "a");  // options only come first
  // Options with no source and destination left give nullopt.
  EXPECT_EQ(ParseCopyArguments(SplitWords("copy -x -t:1/1/1")), std::nullopt);
}

TEST(AliasLanguage, SavedFoldersCrossTheirSlots) {
  SavedFolders saved;
  EXPECT_EQ(saved.Restoring("all").left, std::nullopt);  // never filled: nothing to restore
  // Backing up "right" fills one slot. Restoring "right" gives the left pane's saved folder and
  // leaves the right pane alone.
  EXPECT_TRUE(saved.Backup("right", "C:\\L", "D:\\R"));
  SavedFolders::Restore restore = saved.Restoring("Right");
  EXPECT_EQ(restore.left, "C:\\L");  // "right" brings the LEFT pane back
  EXPECT_EQ(restore.right, std::nullopt);
  EXPECT_EQ(saved.Restoring("left").right, std::nullopt);
  // "LEFT" fills the other slot. "all" then gives the left folder from the first backup and the
  // right folder from this one.
  EXPECT_TRUE(saved.Backup("LEFT", "C:\\L2", "D:\\R2"));
  restore = saved.Restoring("all");
  EXPECT_EQ(restore.left, "C:\\L");
  EXPECT_EQ(restore.right, "D:\\R2");
  // "both" is no slot name: the backup is refused and changes nothing, and restoring "both" gives
  // nothing.
  EXPECT_FALSE(saved.Backup("both", "x", "y"));
  EXPECT_EQ(saved.Restoring("all").left, "C:\\L");
  EXPECT_EQ(saved.Restoring("both").left, std::nullopt);
}

TEST(AliasLanguage, RenameTargets) {
  // The target is unquoted, and only its last path component is kept.
  EXPECT_EQ(RenameTargetOf("\"D:\\x\\new.txt\"").name, "new.txt");
  // "*.bak" switches to extension mode with the name "bak".
  const RenameTarget ext = RenameTargetOf("*.bak");
  EXPECT_TRUE(ext.extension_mode);
  EXPECT_EQ(ext.name, "bak");
  // The base is cut at the first dot, so "a.txt.txt" gives "a".
  EXPECT_EQ(RenameBase("a.txt"), "a");
  EXPECT_EQ(RenameBase("a.txt.txt"), "a");
  EXPECT_EQ(RenameBase("readme"), "readme");
}

TEST(AliasLanguage, TheProgramIsTheShortestLeadingRunThatIsOne) {
  // This stub accepts exactly two candidates.
  const auto is_program = [](const std::string& candidate) {
    return candidate == "notepad" || candidate == "\"C:\\Program Files\\x.exe\"";
  };
  auto found = FindProgram("notepad a b.txt", is_program);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->program, "notepad");
  EXPECT_EQ(found->parameters, "a b.txt");
  found = FindProgram("\"C:\\Program Files\\x.exe\" -y", is_program);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->program, "\"C:\\Program Files\\x.exe\"");
  EXPECT_EQ(found->parameters, "-y");
  // The .LNK candidate is taken although the stub refuses it, and the words after it are dropped.
  found = FindProgram("\"D:\\my link.LNK\" ignored", is_program);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->program, "\"D:\\my link.LNK\"");
  EXPECT_EQ(found->parameters, "");
  // Without any leading run the stub accepts, there is no program.
  EXPECT_EQ(FindProgram("nothing here", is_program), std::nullopt);
  // The parameters are capped at 255 bytes.
  EXPECT_EQ(FindProgram("notepad " + std::string(300, 'p'), is_program)->parameters.size(), 255u);
}

TEST(AliasLanguage, OpeningDecisions) {
  // The extension is matched against the ";" list in any letter case. A true third argument
  // inverts the result: listed extensions are then refused and others accepted.
  EXPECT_TRUE(OpensByAssociation("HLP", "hlp;url", false));
  EXPECT_FALSE(OpensByAssociation("txt", "hlp;url", false));
  EXPECT_TRUE(OpensByAssociation("txt", "hlp;url", true));
  EXPECT_FALSE(OpensByAssociation("url", "hlp;url", true));
  // The 48 bytes are all zero, so there is no mark.
  std::string head(48, '\0');
  EXPECT_FALSE(IsSelfExtracting(head));
  // "s SFX" at offset 40 marks the file as self-extracting.
  head.replace(40, 5, "s SFX");
  EXPECT_TRUE(IsSelfExtracting(head));
  // A 44-byte head cannot hold the mark, because 40 + 5 = 45 bytes are needed.
  EXPECT_FALSE(IsSelfExtracting(head.substr(0, 44)));

  using A = OpenAction;
  using S = SfxAnswer;
  struct Case {
    const char* what;
    OpenFacts facts;
    OpenAction expected;
  };
  // The braces fill OpenFacts in field order, and omitted fields keep their defaults. {"txt"}
  // views the file. A false fifth field runs it directly. A true third field makes an archive open
  // in the viewer. A true fourth field gives kRunCommandLine even for a folder.
  const Case cases[] = {
      {"text file, viewer mode", {"txt"}, A::kView},
      {"text file, viewer mode off", {"txt", false, false, false, false}, A::kRunDirect},
      {"archive", {"lzh", true}, A::kEnterArchive},
      {"archive, viewer mode off", {"lzh", true, false, false, false}, A::kEnterArchive},
      {"program", {"exe"}, A::kRunDirect},
      {"shortcut", {"LNK"}, A::kRunDirect},
      {"sound", {"wav"}, A::kPlaySound},
      {"sfx answered yes", {"exe", true, false, false, true, "", S::kYes}, A::kRunDirect},
      {"sfx answered no", {"exe", true, false, false, true, "", S::kNo}, A::kEnterArchive},
      {"sfx answered cancel", {"exe", true, false, false, true, "", S::kCancel}, A::kNothing},
      {"view list names it", {"TXT", false, false, false, true, "txt;doc"}, A::kView},
      {"view list does not", {"pdf", false, false, false, true, "txt;doc"}, A::kShellOpen},
      {"inside an archive pane, never nested", {"zip", true, true}, A::kView},
      {"command line mode", {"zip", true, false, true, false}, A::kRunCommandLine},
      {"command line mode on a folder", {"", false, false, true, false}, A::kRunCommandLine},
  };
  for (const Case& c : cases) EXPECT_EQ(DecideOpening(c.facts), c.expected) << c.what;
  // The extension is the text after the last dot, in its own letter case. A name without a dot
  // gives "".
  EXPECT_EQ(ExtensionOf("a.b.Txt"), "Txt");
  EXPECT_EQ(ExtensionOf("noext"), "");
}

}  // namespace
}  // namespace karvo::alias
