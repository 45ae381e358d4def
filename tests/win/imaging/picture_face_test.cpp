// The picture face in the program as karvo.exe wires it, with our own fixture plug-in in the program's
// "plugins" folder: V on a picture file shows it (pixels read back from the screen), Space and Backspace
// step through the pane's pictures, the arrow keys scroll, "画面に合わせる" and "小さい画像も拡大" fit
// it, Enter and Esc return to the filer, an undecodable file gives the error and the first-time hint
// shows once, and a wallpaper button writes "Wall.bmp" and the desktop values.
#include "karvo/imaging/win/picture_face.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "karvo/imaging/imaging_texts.h"
#include "karvo/imaging/win/picture_face_ids.h"
#include "karvo/imaging/win/system_pictures.h"
#include "karvo/main/win/main_form.h"
#include "karvo/main/win/program_subsystems.h"
#include "karvo/settings/settings_dialog_ids.h"
#include "platform/text/ascii_case.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/win/dialog_driver.h"
#include "tests/support/win/message_pump.h"
#include "tests/support/win/running_program.h"
#include "tests/support/win/temp_folder.h"
#include "tests/support/win/test_installation.h"
#include "tests/win/imaging/picture_files.h"

namespace karvo {
namespace {

using testing::KpicBytes;
using testing::MakePicture;

// The window's pixels as the screen shows them, 0xRRGGBB.
class Screenshot {
 public:
  explicit Screenshot(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT client{};
    GetClientRect(window, &client);
    width_ = client.right;
    height_ = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width_, -height_, 1, 32, BI_RGB};
    void* bits = nullptr;
    HDC source = GetDC(window);
    HDC memory = CreateCompatibleDC(source);
    HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width_, height_, source, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* pixels = static_cast<const uint32_t*>(bits);
    pixels_.assign(pixels, pixels + static_cast<size_t>(width_) * static_cast<size_t>(height_));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, source);
  }
  uint32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xDEADBEEF;
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] & 0xFFFFFF;
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
};

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBoxGrey = 0x808080;

// Left half red, right half blue.
DecodedPicture Halves(int width, int height) {
  return MakePicture(width, height, [width](int x, int) { return x < width / 2 ? kRed : kBlue; });
}

class PictureFaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installation_.Settle();
    ASSERT_TRUE(installation_.InstallDefaultKeys());
    installation_.registry().Write("INFO", "StartFlag", std::to_string(start_flag_));
    ASSERT_TRUE(testing::InstallPlugin("kpic", installation_.program().File("plugins"), "kpic"));
    CreateDirectoryW(win::Wide(Doc("")).c_str(), nullptr);
    CreateDirectoryW(win::Wide(Doc("sub")).c_str(), nullptr);
    ASSERT_TRUE(testing::WriteBytes(Doc("a.kpc"), KpicBytes(Halves(40, 30))));
    ASSERT_TRUE(testing::WriteBytes(Doc("b.txt"), "text"));
    ASSERT_TRUE(testing::WriteBytes(Doc("c.png"), testing::SmallPng()));
    ASSERT_TRUE(testing::WriteBytes(Doc("d.kpc"), KpicBytes(MakePicture(20, 10, [](int, int) { return kGreen; }))));
    // A plug-in in the current folder, which the panes' folder may become: never loaded.
    ASSERT_TRUE(testing::InstallPlugin("kpic_pic", Doc("cwd"), "planted"));
    SetCurrentDirectoryW(win::WidePath(Doc("cwd")).c_str());
    program_ = std::make_unique<testing::RunningProgram>(prompter_, installation_.registry(),
                                                         std::vector<std::string>{Doc(""), Doc("")});
    ASSERT_TRUE(program_->created()) << (prompter_.asked().empty() ? "" : prompter_.asked()[0].text);
    form_ = &program_->form();
  }
  void TearDown() override {
    program_.reset();
    SetCurrentDirectoryW(win::WidePath(folder_.path()).c_str());
  }

  std::string Doc(const std::string& name) const { return folder_.File("docs\\" + name); }
  PictureFace& Face() { return program_->subsystems().Pictures(); }
  TKVFLIST& Pane() { return form_->ActiveList(); }

  void ViewWithKey(const std::string& name) {
    Pane().LoadDirectory();
    Pane().LocateName(name, false);
    Press('V');
  }
  void Press(UINT key) { testing::PressKey(key, false, false, form_->hwnd(), program_->Preview()); }
  void Click(int id) {
    Face().Window().Click(id);
    testing::PumpMessages(50, program_->Preview());
  }
  std::string Shown() const { return program_->subsystems().Pictures().PicturePath(); }
  std::string CursorName() { return std::string(Pane().CursorItem()->Name()); }

  int start_flag_ = 7;  // every first-time hint shown
  testing::TestInstallation installation_{"picture_face"};
  testing::TempFolder folder_;
  testing::ScriptedPrompter prompter_;
  std::unique_ptr<testing::RunningProgram> program_;
  TKVFORM* form_ = nullptr;
};

TEST_F(PictureFaceTest, ViewShowsThePictureAndKeysStepThroughThePane) {
  EXPECT_TRUE(Face().IsPictureFile("A.KPC"));
  EXPECT_FALSE(Face().IsPictureFile("b.txt"));
  ViewWithKey("a.kpc");
  ASSERT_TRUE(Face().PictureShown());
  EXPECT_EQ(Shown(), Doc("a.kpc"));
  EXPECT_EQ(GetMenu(form_->hwnd()), nullptr);
  EXPECT_FALSE(IsWindowVisible(form_->ListWindow(Pane()).hwnd()));
  EXPECT_TRUE(IsWindowVisible(Face().Window().View().hwnd()));
  // Natural size at the top left, the box grey around it.
  EXPECT_EQ(Face().Placement(), (PicturePlacement{0, 0, 40, 30}));
  {
    const Screenshot shot(Face().Window().View().hwnd());
    EXPECT_EQ(shot.At(2, 2), kRed);
    EXPECT_EQ(shot.At(19, 29), kRed);
    EXPECT_EQ(shot.At(20, 0), kBlue);
    EXPECT_EQ(shot.At(39, 29), kBlue);
    EXPECT_EQ(shot.At(41, 5), kBoxGrey);
    EXPECT_EQ(shot.At(5, 31), kBoxGrey);
  }

  // Space skips the text file; Space on the last picture does nothing; Backspace goes back.
  Press(VK_SPACE);
  EXPECT_EQ(Shown(), Doc("c.png"));
  EXPECT_EQ(CursorName(), "c.png");
  EXPECT_EQ(win::GetWindowTextUtf8(form_->hwnd()), "KARVO - c.png");
  Press(VK_SPACE);
  EXPECT_EQ(Shown(), Doc("d.kpc"));
  EXPECT_EQ(Screenshot(Face().Window().View().hwnd()).At(10, 5), kGreen);
  Press(VK_SPACE);
  EXPECT_EQ(Shown(), Doc("d.kpc"));
  EXPECT_EQ(CursorName(), "d.kpc");
  Press(VK_BACK);
  EXPECT_EQ(Shown(), Doc("c.png"));
  EXPECT_TRUE(prompter_.asked().empty());

  // Enter returns to the filer with its menu, the cursor where the stepping left it.
  Press(VK_RETURN);
  EXPECT_FALSE(Face().PictureShown());
  EXPECT_NE(GetMenu(form_->hwnd()), nullptr);
  EXPECT_TRUE(IsWindowVisible(form_->ListWindow(Pane()).hwnd()));
  EXPECT_FALSE(IsWindowVisible(Face().Window().View().hwnd()));
  EXPECT_EQ(CursorName(), "c.png");
  // Backspace on the first picture does nothing either.
  ViewWithKey("a.kpc");
  Press(VK_BACK);
  EXPECT_EQ(Shown(), Doc("a.kpc"));
  Press(VK_ESCAPE);
  EXPECT_FALSE(Face().PictureShown());
}

TEST_F(PictureFaceTest, FittingButtonsPlaceThePictureAndArrowKeysScroll) {
  // Red and blue halves under a green band 32 pixels wide on the left and 64 high on the top.
  ASSERT_TRUE(testing::WriteBytes(Doc("big.kpc"), KpicBytes(MakePicture(2000, 1500, [](int x, int y) {
                                    return x < 32 || y < 64 ? kGreen : x < 1000 ? kRed : kBlue;
                                  }))));
  ViewWithKey("a.kpc");
  ASSERT_TRUE(Face().PictureShown());
  Click(IDC_VIEWBAR_ZOOM);
  EXPECT_TRUE(form_->Settings().graph.fit);
  const SIZE box = Face().Window().View().BoxSize();
  ASSERT_GT(box.cx, 100);
  ASSERT_GT(box.cy, 100);
  // Small: centred at natural size.
  EXPECT_EQ(Face().Placement(), FitPicture(40, 30, box.cx, box.cy, false));
  EXPECT_EQ(Face().Placement().width, 40);
  // "小さい画像も拡大": enlarged to the box, proportions kept.
  Click(IDC_VIEWBAR_FIT_SMALL);
  const PicturePlacement fitted = FitPicture(40, 30, box.cx, box.cy, true);
  EXPECT_EQ(Face().Placement(), fitted);
  EXPECT_GT(fitted.width, 40);
  {
    const Screenshot shot(Face().Window().View().hwnd());
    const int middle = fitted.top + fitted.height / 2;
    EXPECT_EQ(shot.At(fitted.left + fitted.width / 4, middle), kRed);
    EXPECT_EQ(shot.At(fitted.left + fitted.width * 3 / 4, middle), kBlue);
    if (fitted.left > 2) {
      EXPECT_EQ(shot.At(fitted.left - 2, middle), kBoxGrey);
    }
  }
  // The next picture is fitted too: larger than the box, it shrinks to it.
  Pane().LocateName("big.kpc", false);
  Pane().MoveCursor(-1);
  Press(VK_SPACE);
  ASSERT_EQ(Shown(), Doc("big.kpc"));
  EXPECT_EQ(Face().Placement(), FitPicture(2000, 1500, box.cx, box.cy, true));
  // Fitting off: natural size with scrolling; the keys scroll.
  Click(IDC_VIEWBAR_ZOOM);
  EXPECT_FALSE(form_->Settings().graph.fit);
  EXPECT_EQ(Face().Placement(), (PicturePlacement{0, 0, 2000, 1500}));
  PictureView& view = Face().Window().View();
  Press(VK_DOWN);
  Press(VK_DOWN);
  Press(VK_RIGHT);
  EXPECT_EQ(view.ScrollY(), 64);
  EXPECT_EQ(view.ScrollX(), 32);
  Press(VK_UP);
  EXPECT_EQ(view.ScrollY(), 32);
  const int half = view.BoxSize().cy / 2;
  Press(VK_NEXT);
  EXPECT_EQ(view.ScrollY(), 32 + half);
  Press(VK_PRIOR);
  Press(VK_PRIOR);
  EXPECT_EQ(view.ScrollY(), 0);
  Press(VK_LEFT);
  EXPECT_EQ(view.ScrollX(), 0);
  EXPECT_EQ(Screenshot(view.hwnd()).At(0, 0), kGreen);
  // Scrolled by 32 to the right and 64 down, the green band is just out of sight.
  Press(VK_RIGHT);
  Press(VK_DOWN);
  Press(VK_DOWN);
  const Screenshot shot(view.hwnd());
  EXPECT_EQ(shot.At(0, 0), kRed);
  EXPECT_EQ(shot.At(view.BoxSize().cx - 1, view.BoxSize().cy - 1), kRed);
}

TEST_F(PictureFaceTest, UndecodableFileShowsTheErrorAndTheFaceStaysOpen) {
  ASSERT_TRUE(testing::WriteBytes(Doc("broken.png"), "not a picture at all"));
  prompter_.Then(PromptAnswer::Ok);
  ViewWithKey("broken.png");
  ASSERT_EQ(prompter_.asked().size(), 1u);
  EXPECT_EQ(prompter_.asked()[0].text.rfind(std::string(imaging_texts::kCouldNotDecode), 0), 0u);
  EXPECT_EQ(prompter_.asked()[0].icon, PromptIcon::Error);
  EXPECT_TRUE(Face().PictureShown());
  EXPECT_TRUE(Face().Picture().empty());
  // Keys still work: the next picture shows, then Esc closes.
  Pane().LocateName("a.kpc", false);
  Pane().MoveCursor(-1);
  Press(VK_SPACE);
  EXPECT_EQ(Shown(), Doc("a.kpc"));
  // A double click on the picture closes the face too.
  const HWND view = Face().Window().View().hwnd();
  for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
    SendMessageW(view, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(5, 5));
  testing::PumpMessages(50, program_->Preview());
  EXPECT_FALSE(Face().PictureShown());
}

TEST_F(PictureFaceTest, WallpaperButtonWritesTheBitmapAndTheDesktopValues) {
  ViewWithKey("a.kpc");
  Click(IDC_VIEWBAR_WALL_TILE);
  const std::string wall = installation_.program().File("Wall.bmp");
  DecodedPicture saved;
  std::string error;
  ASSERT_TRUE(DecodeWithSystem(wall, saved, error)) << error;
  EXPECT_EQ(saved.width, 40);
  EXPECT_EQ(saved.height, 30);
  EXPECT_EQ(saved.pixels[0] & 0xFFFFFF, kRed);
  EXPECT_EQ(saved.pixels[39] & 0xFFFFFF, kBlue);
  auto desktop_value = [](const wchar_t* name) {
    wchar_t value[64] = {};
    DWORD size = sizeof value;
    RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\desktop", name, RRF_RT_REG_SZ, nullptr, value, &size);
    return std::wstring(value);
  };
  EXPECT_EQ(desktop_value(L"TileWallPaper"), L"1");
  EXPECT_EQ(desktop_value(L"WallPaperStyle"), L"0");
  Click(IDC_VIEWBAR_WALL_STRETCH);
  EXPECT_EQ(desktop_value(L"TileWallPaper"), L"0");
  EXPECT_EQ(desktop_value(L"WallPaperStyle"), L"3");
  EXPECT_EQ(desktop_value(L"WallPaperOriginX"), L"0");
  // The close button returns to the filer.
  Click(IDC_VIEWBAR_CLOSE);
  EXPECT_FALSE(Face().PictureShown());
}

TEST_F(PictureFaceTest, EnterOnAPictureInAnArchiveShowsItAndSpaceStepsThroughTheArchive) {
  const std::string zip = JoinPath(ParentPath(testing::FixturePlugin("kpic")), "pictures.zip");
  ASSERT_TRUE(CopyFileW(win::WidePath(zip).c_str(), win::WidePath(Doc("pictures.zip")).c_str(), FALSE));
  Pane().LoadDirectory();
  Pane().LocateName("pictures.zip", false);
  Press(VK_RETURN);
  ASSERT_TRUE(Pane().ArcMode);
  Pane().LocateName("a.kpc", false);
  Press(VK_RETURN);
  ASSERT_TRUE(Face().PictureShown());
  EXPECT_EQ(Face().Picture().width, 2);
  EXPECT_EQ(Face().Picture().pixels[0] & 0xFFFFFF, kRed);
  Press(VK_SPACE);
  EXPECT_TRUE(Face().PictureShown());
  EXPECT_EQ(CursorName(), "c.kpc");
  ASSERT_FALSE(Face().Picture().empty());
  EXPECT_EQ(Face().Picture().pixels[0] & 0xFFFFFF, kBlue);
  // Esc leaves the picture for the archive pane, not the archive.
  Press(VK_ESCAPE);
  EXPECT_FALSE(Face().PictureShown());
  EXPECT_TRUE(Pane().ArcMode);
}

TEST_F(PictureFaceTest, EmptySusieSettingLoadsThePluginsBesideTheProgramOnly) {
  ASSERT_TRUE(form_->Settings().set.susie_folder.empty());
  TSPIs& host = Face().Host();
  ASSERT_EQ(host.Count(), 1);
  EXPECT_TRUE(EqualsIgnoringAsciiCase(host.Plugins(0).module_path, installation_.program().File("plugins\\kpic") +
                                                                       std::string(TSPIs::PluginMask().substr(1))));
  EXPECT_TRUE(Face().IsPictureFile("x.kpc"));
  EXPECT_FALSE(Face().IsPictureFile("x.pic"));
  // Another folder from the settings: the old plug-ins go, the new ones come; extensions stay known.
  const std::vector<std::string> extensions = Face().LoadImagePlugins(Doc("cwd"));
  ASSERT_EQ(host.Count(), 1);
  EXPECT_EQ(host.Plugins(0).FileName(), "planted" + std::string(TSPIs::PluginMask().substr(1)));
  EXPECT_TRUE(Face().IsPictureFile("x.pic"));
  EXPECT_TRUE(Face().IsPictureFile("x.kpc"));
  EXPECT_NE(std::find(extensions.begin(), extensions.end(), "pic"), extensions.end());
}

// The plug-in folder typed on the settings dialog's last page ("ﾂｰﾙ設定") takes effect at OK: the
// plug-ins there replace the old ones, and their extensions become picture extensions.
TEST_F(PictureFaceTest, ThePluginFolderOfTheSettingsDialogTakesEffectAtOk) {
  ASSERT_FALSE(Face().IsPictureFile("x.pic"));
  testing::DialogDriver driver;
  driver.Expect("環境設定", [&](testing::OpenDialog& dialog) {
    dialog.Press(VK_TAB, true, true);  // Ctrl+Shift+Tab: from the first page back to the last
    SetFocus(dialog.Item(IDC_SO_PLUGINS));
    dialog.Type(Doc("cwd"));
    dialog.Press(VK_RETURN);
  });
  driver.Run([&] { EXPECT_TRUE(form_->InvokeCommand("環境設定(&S)...")); });
  EXPECT_EQ(form_->Settings().set.susie_folder, Doc("cwd"));
  ASSERT_EQ(Face().Host().Count(), 1);
  EXPECT_EQ(Face().Host().Plugins(0).FileName(), "planted" + std::string(TSPIs::PluginMask().substr(1)));
  EXPECT_TRUE(Face().IsPictureFile("x.pic"));
}

class PictureFaceFirstTimeTest : public PictureFaceTest {
 protected:
  PictureFaceFirstTimeTest() { start_flag_ = 3; }
};

TEST_F(PictureFaceFirstTimeTest, HintShowsOnceAndIsRemembered) {
  prompter_.Then(PromptAnswer::Ok);
  ViewWithKey("a.kpc");
  ASSERT_EQ(prompter_.asked().size(), 1u);
  EXPECT_EQ(prompter_.asked()[0].text, imaging_texts::kFirstTimeHint);
  EXPECT_EQ(form_->Settings().first_show.start_flag & 4, 4);
  Press(VK_SPACE);
  Press(VK_ESCAPE);
  ViewWithKey("d.kpc");
  EXPECT_EQ(prompter_.asked().size(), 1u);
}

}  // namespace
}  // namespace karvo
