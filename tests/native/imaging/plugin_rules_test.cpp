// The image plug-in host's rules: kinds and their entry points, registered extensions, the order of the
// candidates for a file, the MacBinary offset, the probe header and the size limit.
#include "karvo/imaging/plugin_rules.h"

#include <gtest/gtest.h>

namespace karvo {
namespace {

TEST(PluginRules, KindsAndTheirRequiredEntries) {
  EXPECT_EQ(PluginKindOf("00IN"), PluginKind::kPictureInput);
  EXPECT_EQ(PluginKindOf("00AM"), PluginKind::kArchive);
  EXPECT_EQ(PluginKindOf("00XN"), PluginKind::kXn);
  EXPECT_EQ(PluginKindOf("00in"), PluginKind::kOther);
  EXPECT_EQ(PluginKindOf(""), PluginKind::kOther);
  using V = std::vector<std::string_view>;
  EXPECT_EQ(RequiredEntries(PluginKind::kPictureInput),
            (V{"GetPluginInfo", "IsSupported", "GetPictureInfo", "GetPicture"}));
  EXPECT_EQ(RequiredEntries(PluginKind::kArchive),
            (V{"GetPluginInfo", "IsSupported", "GetArchiveInfo", "GetFileInfo", "GetFile"}));
  EXPECT_EQ(RequiredEntries(PluginKind::kXn), V{"GetPluginInfo"});
  EXPECT_EQ(RequiredEntries(PluginKind::kOther), V{"GetPluginInfo"});
}

TEST(PluginRules, PatternsRegisterEveryPieceButOrderByTheLast) {
  using S = std::vector<std::string>;
  EXPECT_EQ(RegisteredExtensions("*.pi;*.pic"), (S{"pi", "pic"}));
  EXPECT_EQ(RegisteredExtensions("*.mag"), S{"mag"});
  // The text after the first dot of each piece.
  EXPECT_EQ(RegisteredExtensions("*.tar.gz"), S{"tar.gz"});
  EXPECT_EQ(RegisteredExtensions("*;*."), S{});
  EXPECT_EQ(OrderingExtension("*.pi;*.pic"), "pic");
  EXPECT_EQ(OrderingExtension("*.mag"), "mag");
  EXPECT_EQ(OrderingExtension("*"), "");
  EXPECT_EQ(FileExtension("C:\\pics\\a.b\\photo.PIC"), "PIC");
  EXPECT_EQ(FileExtension("C:\\pics\\a.b\\photo"), "");
}

TEST(PluginRules, LaterPluginsClaimingTheExtensionComeFirst) {
  const std::vector<std::vector<std::string>> patterns = {
      {"*.mag"},        // 0
      {"*.pic"},        // 1 claims pic
      {"*.pi;*.pic"},   // 2 claims pic (the last mask counts)
      {"*.pic;*.pi"},   // 3 registers pic but counts only pi
      {"*.PIC", "*.x"}  // 4 claims pic, letter case aside
  };
  using O = std::vector<size_t>;
  EXPECT_EQ(CandidateOrder(patterns, "pic"), (O{4, 2, 1, 0, 3}));
  EXPECT_EQ(CandidateOrder(patterns, "pi"), (O{3, 0, 1, 2, 4}));
  // A file nobody claims tries every plug-in in load order.
  EXPECT_EQ(CandidateOrder(patterns, "png"), (O{0, 1, 2, 3, 4}));
  EXPECT_EQ(CandidateOrder(patterns, ""), (O{0, 1, 2, 3, 4}));
  EXPECT_EQ(CandidateOrder({}, "pic"), O{});
}

TEST(PluginRules, MacBinaryHeaderIsTheSecondTry) {
  EXPECT_EQ(HeaderOffsets(true), (std::vector<size_t>{0, 128}));
  EXPECT_EQ(HeaderOffsets(false), (std::vector<size_t>{0}));
  // The probe holds the file's start zero-filled to its full size, so the second try sees the picture's
  // own header even in a short file.
  std::vector<uint8_t> file(140, 0xEE);
  file[128] = 'K';
  const std::vector<uint8_t> probe = ProbeHeader(file);
  ASSERT_EQ(probe.size(), kProbeSize);
  EXPECT_EQ(probe[128], 'K');
  EXPECT_EQ(probe[139], 0xEE);
  EXPECT_EQ(probe[140], 0);
  EXPECT_EQ(probe[kProbeSize - 1], 0);
  EXPECT_EQ(ProbeHeader(std::vector<uint8_t>(5000, 1)).size(), kProbeSize);
}

TEST(PluginRules, PictureSizesAreCheckedBeforeAllocation) {
  EXPECT_TRUE(PictureSizeAllowed(1, 1));
  EXPECT_TRUE(PictureSizeAllowed(8000, 8000));       // 244 MiB at 32 bits
  EXPECT_FALSE(PictureSizeAllowed(100000, 100000));  // 37 GiB
  EXPECT_FALSE(PictureSizeAllowed(0, 10));
  EXPECT_FALSE(PictureSizeAllowed(10, -1));
  EXPECT_FALSE(PictureSizeAllowed(int64_t{1} << 40, 1));
  EXPECT_FALSE(PictureSizeAllowed(10, 10, 0));
  EXPECT_EQ(BitmapStride(3, 24), 12u);
  EXPECT_EQ(BitmapStride(1, 1), 4u);
  EXPECT_EQ(BitmapStride(33, 1), 8u);
}

}  // namespace
}  // namespace karvo
