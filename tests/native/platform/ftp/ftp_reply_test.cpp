// FTP replies and the address texts of the data connections.
#include "platform/ftp/ftp_reply.h"

#include <gtest/gtest.h>

namespace karvo {
namespace {

// Feeds each line to one reader in turn and keeps a reply whenever Feed reports Complete;
// Malformed only sets the flag when a pointer is given, and the loop goes on feeding the rest of
// the lines to the same reader.
std::vector<FtpReply> ReadAll(const std::vector<std::string>& lines, bool* malformed = nullptr) {
  FtpReplyReader reader;
  std::vector<FtpReply> replies;
  for (const std::string& line : lines) {
    const auto step = reader.Feed(line);
    // Take is called only on Complete, so a reply still open after the last line is never
    // returned.
    if (step == FtpReplyReader::Step::Complete) replies.push_back(reader.Take());
    if (step == FtpReplyReader::Step::Malformed && malformed) *malformed = true;
  }
  return replies;
}

TEST(FtpReplyReader, AssemblesSingleAndMultiLineReplies) {
  const auto replies = ReadAll({
      "220 ready",
      "211-Features:",
      " MLST type*;size*;",
      "211 End",
      "230-Welcome",
      "230-more",
      "230 in between: 123 not ours",  // ends: same code followed by a blank
      "331",
  });
  // Four replies: the third 230 line closes its reply because it starts with the same code and a
  // blank, though a number follows later in its text; the bare "331" is a complete one-line reply
  // whose Text is empty.
  ASSERT_EQ(replies.size(), 4u);
  EXPECT_EQ(replies[0].code, 220);
  EXPECT_EQ(replies[0].Text(), "ready");
  EXPECT_EQ(replies[1].code, 211);
  EXPECT_EQ(replies[1].lines.size(), 3u);
  EXPECT_EQ(replies[2].code, 230);
  EXPECT_EQ(replies[2].lines.size(), 3u);
  EXPECT_EQ(replies[3].code, 331);
  EXPECT_EQ(replies[3].Text(), "");
}

TEST(FtpReplyReader, LinesInsideAMultiLineReplyMayLookLikeOtherCodes) {
  // Only "250" followed by a blank at the very start of a line closes this reply: "226 " carries
  // another code and "  250 indented" starts with spaces, so all five lines belong to one reply.
  const auto replies = ReadAll({"250-Listing", "226 not the end", "250-still not", "  250 indented", "250 End"});
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].lines.size(), 5u);
  EXPECT_TRUE(replies[0].Done());
}

TEST(FtpReplyReader, AFirstLineWithoutACodeIsMalformed) {
  bool malformed = false;
  ReadAll({"hello there"}, &malformed);
  EXPECT_TRUE(malformed);
  malformed = false;
  // Two digits before the blank are no code, so this first line is malformed too.
  ReadAll({"22 short"}, &malformed);
  EXPECT_TRUE(malformed);
}

TEST(FtpAddressTexts, PasvAndEpsvReplies) {
  auto pasv = ParsePasvReply("Entering Passive Mode (127,0,0,1,195,80).");
  ASSERT_TRUE(pasv);
  EXPECT_EQ(pasv->host, "127.0.0.1");
  // The port is the fifth number times 256 plus the sixth: 195*256+80 = 50000.
  EXPECT_EQ(pasv->port, 195 * 256 + 80);
  pasv = ParsePasvReply("=10,1,2,3,4,5");  // some servers leave out the brackets
  ASSERT_TRUE(pasv);
  EXPECT_EQ(pasv->port, 4 * 256 + 5);
  // 300 does not fit in one byte, and port 0 (0*256+0) is refused, as is a reply with no numbers
  // at all.
  EXPECT_FALSE(ParsePasvReply("Entering Passive Mode (127,0,0,1,300,80)"));
  EXPECT_FALSE(ParsePasvReply("Entering Passive Mode (127,0,0,1,0,0)"));
  EXPECT_FALSE(ParsePasvReply("Entering Passive Mode"));

  // The port stands after three equal delimiters, and the next line shows any character serves as
  // long as all four match; two leading delimiters or a missing closing one fail.
  EXPECT_EQ(ParseEpsvReply("Entering Extended Passive Mode (|||6446|)"), 6446);
  EXPECT_EQ(ParseEpsvReply("ok (!!!21!)"), 21);
  // 70000 is above the largest port, 65535.
  EXPECT_FALSE(ParseEpsvReply("Entering Extended Passive Mode (|||70000|)"));
  EXPECT_FALSE(ParseEpsvReply("Entering Extended Passive Mode (||6446|)"));
  EXPECT_FALSE(ParseEpsvReply("(|||6446"));
}

TEST(FtpAddressTexts, PortAndEprtArguments) {
  // After the four address numbers comes the port as high and low byte: 50001 = 195*256+81; an
  // IPv6 address or a three-part one has no PORT form.
  EXPECT_EQ(PortArgument("192.168.1.20", 50001), "192,168,1,20,195,81");
  EXPECT_FALSE(PortArgument("::1", 21));
  EXPECT_FALSE(PortArgument("1.2.3", 21));
  // The flag chooses the protocol number written first: 1 for IPv4, 2 for IPv6.
  EXPECT_EQ(EprtArgument("127.0.0.1", false, 6275), "|1|127.0.0.1|6275|");
  EXPECT_EQ(EprtArgument("::1", true, 6275), "|2|::1|6275|");
}

TEST(FtpAddressTexts, PwdReplyWithDoubledQuotes) {
  // Inside the quotes a doubled quote stands for one quote, and the text after the closing quote
  // is dropped.
  EXPECT_EQ(ParsePwdReply("\"/pub/a \"\"b\"\"\" is the current directory"), "/pub/a \"b\"");
  EXPECT_EQ(ParsePwdReply("\"/\""), "/");
  EXPECT_FALSE(ParsePwdReply("no quotes"));
  EXPECT_FALSE(ParsePwdReply("\"/unterminated"));
}

TEST(FtpFeatures, ListedBetweenTheFirstAndLastLine) {
  // Only the lines between the first and the last are features; each loses its leading blank and
  // its name is upper-cased while the parameters keep their case.
  FtpReply reply{211, {"211-Features:", " mlst type*;size*;modify*;", " UTF8", " EPSV", "211 End"}};
  const auto features = ParseFeatReply(reply);
  ASSERT_EQ(features.size(), 3u);
  EXPECT_EQ(features[0], "MLST type*;size*;modify*;");
  // HasFeature finds "mlst" in the stored "MLST ..." entry, so it matches the name before the
  // parameters whatever the query's case.
  EXPECT_TRUE(HasFeature(features, "mlst"));
  EXPECT_TRUE(HasFeature(features, "UTF8"));
  EXPECT_FALSE(HasFeature(features, "MLSD"));
  // A 500 reply yields no features.
  EXPECT_TRUE(ParseFeatReply(FtpReply{500, {"500 unknown"}}).empty());
}

}  // namespace
}  // namespace karvo
