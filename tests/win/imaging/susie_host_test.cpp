// The image plug-in host with our own fixture plug-ins: which files of a folder load and register, the
// order in which plug-ins are tried, decoding through a plug-in (also at the MacBinary offset and from a
// path the code page cannot express), the system reader that keeps a BMP from any plug-in, and broken
// plug-ins: a missing entry, an error answer, a missing handle, a crash, a hang and a huge picture.
#include "karvo/imaging/win/susie_host.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "karvo/imaging/imaging_texts.h"
#include "platform/text/ascii_case.h"
#include "tests/support/win/temp_folder.h"
#include "tests/win/imaging/picture_files.h"

namespace karvo {
namespace {

using testing::InstallPlugin;
using testing::KpicBytes;
using testing::MakePicture;
using testing::WriteBytes;

// Left half red, right half blue, a green top-left pixel.
DecodedPicture KnownPicture(int width = 6, int height = 4) {
  return MakePicture(width, height, [width](int x, int y) -> uint32_t {
    if (x == 0 && y == 0) return 0x00FF00;
    return x < width / 2 ? 0xFF0000 : 0x0000FF;
  });
}

uint32_t Pixel(const DecodedPicture& picture, int x, int y) {
  return picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)] &
         0xFFFFFF;
}

// What a fixture plug-in counted: 0 "IsSupported", 1 "GetPicture", 2 "GetPictureInfo", 3 handles not freed.
int Counter(const TSPI& plugin, int which) {
  using CounterFn = int(WINAPI*)(int);
  auto counter =
      reinterpret_cast<CounterFn>(reinterpret_cast<void*>(GetProcAddress(plugin.module(), "FixtureCounter")));
  return counter ? counter(which) : -100;
}

const TSPI* Find(const TSPIs& host, std::string_view file_name) {
  for (int i = 0; i < host.Count(); ++i) {
    if (EqualsIgnoringAsciiCase(host.Plugins(i).FileName(), file_name)) return &host.Plugins(i);
  }
  return nullptr;
}

std::string Ext() { return std::string(TSPIs::PluginMask().substr(1)); }

class SusieHostTest : public ::testing::Test {
 protected:
  std::string Plugins() const { return folder_.File("plugins"); }
  std::string Picture(const std::string& name, const std::string& bytes) {
    const std::string path = folder_.File(name);
    EXPECT_TRUE(WriteBytes(path, bytes));
    return path;
  }

  testing::TempFolder folder_;
};

TEST_F(SusieHostTest, LoadsThePluginsOfItsBitnessAndRegistersTheirExtensions) {
  ASSERT_TRUE(InstallPlugin("kpic", Plugins(), "a_kpic"));
  ASSERT_TRUE(InstallPlugin("archive", Plugins(), "b_archive"));
  ASSERT_TRUE(InstallPlugin("noentry", Plugins(), "c_noentry"));
  // Not a DLL, and a plug-in under the other build's extension: both left out without a word.
  ASSERT_TRUE(WriteBytes(JoinPath(Plugins(), "d_text" + Ext()), "not a DLL"));
  const std::string other_ext = Ext() == ".sph" ? ".spi" : ".sph";
  ASSERT_TRUE(CopyFileW(win::WidePath(testing::FixturePlugin("kpic_pic")).c_str(),
                        win::WidePath(JoinPath(Plugins(), "e_other" + other_ext)).c_str(), FALSE));

  TSPIs host;
  EXPECT_THROW(TSPIs second, std::logic_error);
  EXPECT_FALSE(host.IsPictureExtension("kpc"));
  host.SearchPlugins(Plugins());
  ASSERT_EQ(host.Count(), 2);
  EXPECT_EQ(host.Plugins(0).FileName(), "a_kpic" + Ext());
  EXPECT_EQ(host.Plugins(0).kind, PluginKind::kPictureInput);
  EXPECT_EQ(host.Plugins(0).api_version, "00IN");
  EXPECT_EQ(host.Plugins(0).patterns, std::vector<std::string>{"*.kpc"});
  EXPECT_EQ(host.Plugins(1).kind, PluginKind::kArchive);
  EXPECT_NE(host.Plugins(1).Entry("GetArchiveInfo"), nullptr);
  EXPECT_EQ(host.Plugins(1).Entry("GetPicture"), nullptr);
  EXPECT_EQ(host.IndexOfFile(AsciiUppered(host.Plugins(1).module_path)), 1);
  EXPECT_EQ(host.IndexOfFile(JoinPath(Plugins(), "c_noentry" + Ext())), -1);

  // The picture plug-in's extension joins the system's formats; an archive plug-in's does not.
  EXPECT_TRUE(host.IsPictureExtension("KPC"));
  EXPECT_FALSE(host.IsPictureExtension("kar"));
  for (const char* system : {"bmp", "png", "jpg", "gif"}) EXPECT_TRUE(host.IsPictureExtension(system)) << system;

  // A second search of the same folder loads nothing twice; unloading keeps the extensions.
  host.SearchPlugins(Plugins() + "\\");
  EXPECT_EQ(host.Count(), 2);
  host.UnloadAll();
  EXPECT_EQ(host.Count(), 0);
  EXPECT_TRUE(host.IsPictureExtension("kpc"));
}

TEST_F(SusieHostTest, LaterPluginClaimingTheExtensionIsTriedFirst) {
  ASSERT_TRUE(InstallPlugin("kpic_pic", Plugins(), "a_pic"));   // "*.pic"
  ASSERT_TRUE(InstallPlugin("kpic_pi", Plugins(), "b_pipic"));  // "*.pi;*.pic": counts as pic only
  TSPIs host;
  host.SearchPlugins(Plugins());
  ASSERT_EQ(host.Count(), 2);
  EXPECT_TRUE(host.IsPictureExtension("pi"));
  const std::string bytes = KpicBytes(KnownPicture());
  EXPECT_EQ(host.Decode(Picture("x.pic", bytes)).decoded_by, "b_pipic" + Ext());
  // For ".pi" no pattern counts, so the load order holds.
  EXPECT_EQ(host.Decode(Picture("x.pi", bytes)).decoded_by, "a_pic" + Ext());
}

TEST_F(SusieHostTest, DecodesThroughAPluginAndFreesEveryHandle) {
  ASSERT_TRUE(InstallPlugin("kpic", Plugins(), "kpic"));
  TSPIs host;
  host.SearchPlugins(Plugins());
  ASSERT_EQ(host.Count(), 1);
  const TSPI& plugin = host.Plugins(0);
  std::vector<std::tuple<int, int, std::string>> reports;
  const DecodeResult result =
      host.Decode(Picture("a.kpc", KpicBytes(KnownPicture())),
                  [&](int stage, int percent, const std::string& text) { reports.emplace_back(stage, percent, text); });
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.decoded_by, "kpic" + Ext());
  ASSERT_EQ(result.picture.width, 6);
  ASSERT_EQ(result.picture.height, 4);
  EXPECT_EQ(Pixel(result.picture, 0, 0), 0x00FF00u);
  EXPECT_EQ(Pixel(result.picture, 1, 3), 0xFF0000u);
  EXPECT_EQ(Pixel(result.picture, 5, 3), 0x0000FFu);
  // The bitmap handles and the text information handle went back.
  EXPECT_EQ(Counter(plugin, 3), 0);
  ASSERT_GE(reports.size(), 4u);
  EXPECT_EQ(reports.front(), std::make_tuple(0, 0, std::string("Loading Graphic by Susie Plugin")));
  EXPECT_EQ(reports[1], std::make_tuple(1, 1, std::string("Seeking enabled Susie Plugins")));
  EXPECT_EQ(reports[2], std::make_tuple(1, 1, "Loading by [kpic" + Ext() + "]"));
  EXPECT_EQ(reports.back(), std::make_tuple(2, 100, std::string("Loaded Graphic")));
}

TEST_F(SusieHostTest, MacBinaryFileDecodesAtTheSecondOffset) {
  ASSERT_TRUE(InstallPlugin("kpic", Plugins(), "kpic"));
  TSPIs host;
  host.SearchPlugins(Plugins());
  const std::string path = Picture("mac.kpc", std::string(128, '\x07') + KpicBytes(KnownPicture()));
  const DecodeResult result = host.Decode(path);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(Pixel(result.picture, 5, 0), 0x0000FFu);
  EXPECT_EQ(Counter(host.Plugins(0), 0), 2);  // "IsSupported" at 0, then at 128
  host.macbinary = false;
  EXPECT_FALSE(host.Decode(path).ok);
}

TEST_F(SusieHostTest, BmpThatTheSystemReadsNeverReachesAPlugin) {
  ASSERT_TRUE(InstallPlugin("kpic", Plugins(), "kpic"));
  TSPIs host;
  host.SearchPlugins(Plugins());
  const DecodeResult bmp = host.Decode(Picture("a.bmp", KnownPicture().BmpFile()));
  ASSERT_TRUE(bmp.ok) << bmp.error;
  EXPECT_EQ(bmp.decoded_by, "");
  EXPECT_EQ(Pixel(bmp.picture, 0, 0), 0x00FF00u);
  EXPECT_EQ(Pixel(bmp.picture, 5, 3), 0x0000FFu);
  EXPECT_EQ(Counter(host.Plugins(0), 0), 0);
  // Any other extension asks the plug-ins first, then the system reader.
  const DecodeResult png = host.Decode(Picture("a.png", testing::SmallPng()));
  ASSERT_TRUE(png.ok) << png.error;
  EXPECT_EQ(png.decoded_by, "");
  EXPECT_EQ(Counter(host.Plugins(0), 0), 2);
  EXPECT_EQ(Pixel(png.picture, 2, 0), 0x0000FFu);
  // A ".bmp" that the system cannot read goes on to the plug-ins.
  const DecodeResult disguised = host.Decode(Picture("b.bmp", KpicBytes(KnownPicture())));
  ASSERT_TRUE(disguised.ok) << disguised.error;
  EXPECT_EQ(disguised.decoded_by, "kpic" + Ext());
}

TEST_F(SusieHostTest, PluginWrappingTheSystemReaderDecodesPng) {
  ASSERT_TRUE(InstallPlugin("png", Plugins(), "pngwrap"));
  TSPIs host;
  host.SearchPlugins(Plugins());
  const DecodeResult result = host.Decode(Picture("small.png", testing::SmallPng()));
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.decoded_by, "pngwrap" + Ext());
  ASSERT_EQ(result.picture.width, 4);
  EXPECT_EQ(Pixel(result.picture, 0, 0), 0xFF0000u);
  EXPECT_EQ(Pixel(result.picture, 1, 0), 0x00FF00u);
  EXPECT_EQ(Pixel(result.picture, 3, 0), 0xFFFFFFu);
  EXPECT_EQ(Pixel(result.picture, 3, 1), 0x000000u);
  EXPECT_EQ(Counter(host.Plugins(0), 3), 0);
}

TEST_F(SusieHostTest, PathOutsideTheCodePageReachesThePluginAsATemporaryCopy) {
  ASSERT_TRUE(InstallPlugin("kpic", Plugins(), "kpic"));
  TSPIs host;
  host.SearchPlugins(Plugins());
  const std::string path = Picture("\xed\x95\x9c\xea\xb8\x80_\xf0\x9f\x98\x80.kpc", KpicBytes(KnownPicture()));
  std::string ansi;
  std::string temporary;
  ASSERT_TRUE(AnsiPathForPlugin(path, ansi, temporary));
  EXPECT_FALSE(temporary.empty());
  EXPECT_EQ(ansi.find('?'), std::string::npos);
  DeleteFileW(win::WidePath(temporary).c_str());
  const DecodeResult result = host.Decode(path);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.decoded_by, "kpic" + Ext());
  // A plain path goes as it is.
  ASSERT_TRUE(AnsiPathForPlugin(folder_.File("plain.kpc"), ansi, temporary));
  EXPECT_TRUE(temporary.empty());
}

TEST_F(SusieHostTest, BrokenPluginsFailThePictureAndTheNextOneDecodesIt) {
  struct Case {
    const char* kind;
    bool named;  // the error names the plug-in
  };
  for (const Case& c : {Case{"error", false}, Case{"null", false}, Case{"crash", true}, Case{"hang", true}}) {
    SCOPED_TRACE(c.kind);
    testing::TempFolder folder;
    const std::string plugins = folder.File("plugins");
    // The broken one loads later and claims the extension too, so it is tried first.
    ASSERT_TRUE(InstallPlugin("kpic", plugins, "a_kpic"));
    ASSERT_TRUE(InstallPlugin(c.kind, plugins, "b_broken"));
    const std::string picture = folder.File("p.kpc");
    ASSERT_TRUE(WriteBytes(picture, KpicBytes(KnownPicture())));
    TSPIs host;
    host.call_timeout_ms = 1500;
    host.SearchPlugins(plugins);
    ASSERT_EQ(host.Count(), 2);
    const DecodeResult result = host.Decode(picture);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.decoded_by, "a_kpic" + Ext());
    const TSPI& broken = *Find(host, "b_broken" + Ext());
    EXPECT_EQ(Counter(broken, 1), 1);
    if (!c.named) {
      EXPECT_EQ(Counter(broken, 3), 0) << "handles of a failed try are released";
    }
    EXPECT_EQ(broken.failed, c.named);

    // Alone, the broken plug-in leaves the picture undecoded, with a message and no crash.
    host.UnloadAll();
    DeleteFileW(win::WidePath(JoinPath(plugins, "a_kpic" + Ext())).c_str());
    host.SearchPlugins(plugins);
    ASSERT_EQ(host.Count(), 1);
    const DecodeResult alone = host.Decode(picture);
    EXPECT_FALSE(alone.ok);
    EXPECT_EQ(alone.error.rfind(std::string(imaging_texts::kCouldNotDecode), 0), 0u) << alone.error;
    EXPECT_EQ(alone.error.find("b_broken" + Ext()) != std::string::npos, c.named) << alone.error;
    EXPECT_TRUE(alone.picture.empty());
  }
}

TEST_F(SusieHostTest, HugePictureIsRefusedBeforeAnythingIsAllocated) {
  ASSERT_TRUE(InstallPlugin("huge", Plugins(), "huge"));
  TSPIs host;
  host.SearchPlugins(Plugins());
  const DecodeResult result = host.Decode(Picture("big.kpc", KpicBytes(KnownPicture())));
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("100000"), std::string::npos) << result.error;
  EXPECT_EQ(Counter(host.Plugins(0), 1), 0) << "GetPicture was never asked for it";
}

TEST(DecodedPictureTest, DibWhoseHeaderClaimsMoreThanItsBitsIsRefused) {
  BITMAPINFOHEADER header{sizeof header, 100000, 100000, 1, 24, BI_RGB};
  std::vector<uint8_t> bits(48);
  DecodedPicture out;
  std::string error;
  EXPECT_FALSE(CopyDib(&header, sizeof header, bits.data(), bits.size(), out, error));
  EXPECT_NE(error.find("100000"), std::string::npos);
  header.biWidth = 4;
  header.biHeight = 4;  // 12 bytes a row, 48 in all: fits exactly
  EXPECT_TRUE(CopyDib(&header, sizeof header, bits.data(), bits.size(), out, error)) << error;
  header.biHeight = 5;
  EXPECT_FALSE(CopyDib(&header, sizeof header, bits.data(), bits.size(), out, error));
  header.biHeight = 4;
  EXPECT_FALSE(CopyDib(&header, sizeof header - 1, bits.data(), bits.size(), out, error));
}

}  // namespace
}  // namespace karvo
