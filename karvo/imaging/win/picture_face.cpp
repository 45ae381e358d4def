// The picture face (see picture_face.h).
#include "karvo/imaging/win/picture_face.h"

#include "karvo/imaging/imaging_texts.h"
#include "karvo/imaging/plugin_rules.h"
#include "karvo/panes/kvflist.h"
#include "karvo/settings/karvo_settings.h"
#include "platform/app_locations.h"
#include "platform/text/ascii_case.h"
#include "platform/text/paths.h"
#include "platform/win/handles.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

// These are Windows virtual-key codes; PictureKey handles only these.
constexpr unsigned kKeyBack = 0x08;
constexpr unsigned kKeyEnter = 0x0D;
constexpr unsigned kKeyEscape = 0x1B;
constexpr unsigned kKeySpace = 0x20;
constexpr unsigned kKeyPageUp = 0x21;
constexpr unsigned kKeyPageDown = 0x22;
constexpr unsigned kKeyLeft = 0x25;
constexpr unsigned kKeyUp = 0x26;
constexpr unsigned kKeyRight = 0x27;
constexpr unsigned kKeyDown = 0x28;
// The distance in pixels that each arrow key scrolls.
constexpr int kScrollStep = 32;
// A bit in the first-show flags; once it is set, the first-time hint is not shown again.
constexpr int32_t kPictureHintShown = 4;  // "StartFlag"

// Stores `value` as REG_SZ. The byte count includes the terminating null.
bool WriteDesktopValue(HKEY key, const wchar_t* name, const wchar_t* value) {
  const DWORD bytes = static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t));
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), bytes) == ERROR_SUCCESS;
}

}  // namespace

PictureFace::PictureFace(MainContext& form, PictureFaceHost& host, Prompter& prompter, FileSystem& files)
    : form_(form), host_(host), prompter_(prompter), files_(files) {}

PictureFace::~PictureFace() = default;

// The plug-in host is created on first use and then shared by every caller.
TSPIs& PictureFace::Host() {
  if (!host_plugins_) host_plugins_ = std::make_unique<TSPIs>();
  return *host_plugins_;
}

std::vector<std::string> PictureFace::LoadImagePlugins(const std::string& folder) {
  const std::string search = folder.empty() ? ProgramFile("plugins") : folder;
  TSPIs& plugins = Host();
  // The folders are compared without a trailing separator and ignoring letter case. Plug-ins are
  // unloaded only when an earlier load used a different folder; the same folder is simply searched
  // again.
  if (plugins_loaded_ && !EqualsIgnoringAsciiCase(StripTailYen(search), StripTailYen(plugin_folder_))) {
    plugins.UnloadAll();
  }
  plugin_folder_ = search;
  plugins_loaded_ = true;
  plugins.SearchPlugins(search);
  return plugins.PictureExtensions();
}

bool PictureFace::IsPictureFile(std::string_view name) { return Host().IsPictureExtension(FileExtension(name)); }

bool PictureFace::PrepareWindow() {
  // The window is created once; later calls reuse it.
  if (window_.hwnd()) return true;
  PictureFaceWindow::Actions actions;
  actions.close = [this] { ClosePicture(); };
  actions.wallpaper = [this](int tag) { SetWallpaper(tag); };
  actions.zoom = [this](bool down) { SetZoom(down); };
  actions.fit_small = [this](bool checked) { SetFitSmall(checked); };
  if (!window_.Create(host_.PictureArea(), std::move(actions))) return false;
  // A resize refits the picture only while it is shown in fit mode.
  window_.View().on_resize = [this] {
    if (shown_ && form_.Settings().graph.fit) FitPicture();
  };
  host_.SetPictureContent(window_.hwnd());
  return true;
}

void PictureFace::ShowPicture(const std::string& path, const std::string& name) {
  if (!PrepareWindow()) return;
  HWND owner = form_.OwnerWindow();
  // On the first show, the owner's menu is taken off and kept in filer_menu_ so that ResetPicture
  // can put it back.
  if (!shown_) {
    filer_menu_ = GetMenu(owner);
    SetMenu(owner, nullptr);
    shown_ = true;
    host_.ShowPictureFace();
  }
  window_.SetZoom(form_.Settings().graph.fit);
  window_.SetName(name);
  win::SetWindowTextUtf8(owner, std::string(imaging_texts::kCaptionPrefix) + name);
  path_ = path;
  // The old picture is dropped and the view blanked before decoding, so the previous picture does
  // not stay on screen during the decode.
  picture_ = {};
  window_.View().Show(nullptr, {}, false);
  window_.SetProgress(0);
  // The decode's progress callback drives the progress bar; its other arguments are ignored.
  DecodeResult result =
      Host().Decode(path, [this](int, int percent, const std::string&) { window_.SetProgress(percent); });
  window_.SetProgress(100);
  if (result.ok) picture_ = std::move(result.picture);
  // FitPicture also runs after a failed decode, so the placement is reset for the empty picture.
  FitPicture();
  SetFocus(window_.View().hwnd());
  if (!result.ok) {
    // The face stays open and empty; it closes as usual.
    prompter_.Ask({result.error, "", PromptIcon::Error, PromptButtons::Ok});
    return;
  }
  // The hint follows only a successful decode.
  ShowFirstTimeHint();
}

void PictureFace::ShowFirstTimeHint() {
  int32_t& flags = form_.Settings().first_show.start_flag;
  // The bit is set before the prompt, so the hint appears only once, even if the prompt reenters.
  if (flags & kPictureHintShown) return;
  flags |= kPictureHintShown;
  prompter_.Ask({std::string(imaging_texts::kFirstTimeHint), "", PromptIcon::Information, PromptButtons::Ok});
}

void PictureFace::FitPicture() {
  if (!window_.hwnd()) return;
  const bool zoom = form_.Settings().graph.fit;
  // Three cases: an empty picture gets a zero placement, fit mode scales it to the box (fit_small_
  // passed on), otherwise it keeps its natural size. Scroll bars appear only in the last case
  // (`!zoom`).
  if (picture_.empty()) {
    placement_ = {};
  } else if (zoom) {
    const SIZE box = window_.View().BoxSize();
    // A box that had scroll bars is measured without them.
    placement_ = karvo::FitPicture(picture_.width, picture_.height, box.cx, box.cy, fit_small_);
  } else {
    placement_ = NaturalPlacement(picture_.width, picture_.height);
  }
  window_.View().Show(picture_.empty() ? nullptr : &picture_, placement_, !zoom);
  if (zoom) {
    // Without its scroll bars the box may have grown: place once more for the final size.
    const SIZE box = window_.View().BoxSize();
    const PicturePlacement again = karvo::FitPicture(picture_.width, picture_.height, box.cx, box.cy, fit_small_);
    if (!picture_.empty() && !(again == placement_)) {
      placement_ = again;
      window_.View().Show(&picture_, placement_, false);
    }
  }
}

void PictureFace::ResetPicture() {
  if (!shown_) return;
  shown_ = false;
  HWND owner = form_.OwnerWindow();
  // The saved menu is restored only if the owner has no menu now.
  if (!GetMenu(owner) && filer_menu_) SetMenu(owner, filer_menu_);
  filer_menu_ = nullptr;
  picture_ = {};
  placement_ = {};
  path_.clear();
  if (window_.hwnd()) window_.View().Show(nullptr, {}, false);
}

void PictureFace::ClosePicture() {
  if (shown_) host_.ShowFilerFace();
}

bool PictureFace::PictureKey(unsigned code, const Modifiers& modifiers) {
  // Alt and Ctrl combinations, and every key while no picture is shown, return false so the caller
  // handles them.
  if (!shown_ || modifiers.alt || modifiers.ctrl) return false;
  PictureView& view = window_.View();
  const SIZE box = view.BoxSize();
  switch (code) {
    case kKeySpace: Step(true); return true;
    case kKeyBack: Step(false); return true;
    case kKeyDown: view.ScrollBy(0, kScrollStep); return true;
    case kKeyUp: view.ScrollBy(0, -kScrollStep); return true;
    case kKeyRight: view.ScrollBy(kScrollStep, 0); return true;
    case kKeyLeft: view.ScrollBy(-kScrollStep, 0); return true;
    // Page Down and Page Up scroll by half the box height.
    case kKeyPageDown: view.ScrollBy(0, box.cy / 2); return true;
    case kKeyPageUp: view.ScrollBy(0, -box.cy / 2); return true;
    case kKeyEnter:
    case kKeyEscape: ClosePicture(); return true;
    default: return false;
  }
}

void PictureFace::Step(bool forward) {
  TKVFLIST& pane = form_.ActiveList();
  // Entries on a server are no files to show; those of an archive are extracted by opening them.
  if (pane.FtpMode || (pane.ArcMode && !open_archive_entry)) return;
  const int step = forward ? 1 : -1;
  // The search starts next to the cursor in the step direction and stops at either end of the list
  // without wrapping round. For example, with the cursor at 3 stepping forward, a folder at 4 and
  // a picture at 5, the cursor moves to 5.
  for (int i = pane.Cursor + step; i >= 0 && i < pane.Count(); i += step) {
    const FileInfo& item = pane.Item(i);
    if (item.IsFolder() || item.IsParent() || !IsPictureFile(item.Name())) continue;
    // MoveCursor takes an offset from the current cursor, not an index.
    pane.MoveCursor(i - pane.Cursor);
    const std::string name(item.Name());
    if (pane.ArcMode) {
      // In an archive the callback opens the entry now under the cursor; the picture is not shown
      // directly.
      open_archive_entry();
    } else {
      ShowPicture(JoinPath(pane.Directory(), name), name);
    }
    return;
  }
}

void PictureFace::SetZoom(bool down) {
  // The setting is stored and the button synced before the picture is refitted.
  form_.Settings().graph.fit = down;
  window_.SetZoom(down);
  FitPicture();
}

void PictureFace::SetFitSmall(bool checked) {
  fit_small_ = checked;
  // Fit-small changes only the fitted placement. Focus goes back to the view so that keys reach
  // it.
  if (form_.Settings().graph.fit) FitPicture();
  SetFocus(window_.View().hwnd());
}

void PictureFace::SetWallpaper(int tag) {
  // The call is ignored when there is no picture or `tag` is outside 1..3. Tag 1 writes tile "0"
  // and style "0", tag 2 writes tile "1" and style "0", tag 3 writes tile "0" and style "3".
  if (picture_.empty() || tag < 1 || tag > 3) return;
  win::UniqueRegKey desktop;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\desktop", 0, KEY_SET_VALUE, desktop.put()) != ERROR_SUCCESS)
    return;
  WriteDesktopValue(desktop.get(), L"TileWallPaper", tag == 2 ? L"1" : L"0");
  WriteDesktopValue(desktop.get(), L"WallPaperStyle", tag == 3 ? L"3" : L"0");
  WriteDesktopValue(desktop.get(), L"WallPaperOriginX", L"0");
  WriteDesktopValue(desktop.get(), L"WallPaperOriginY", L"0");
  // The registry values are written first. The wallpaper itself changes only if the 24-bit BMP
  // file was written.
  const std::string wall = ProgramFile(imaging_texts::kWallFile);
  if (!files_.WriteFileAtomic(wall, picture_.BmpFile())) return;
  std::wstring wide = win::Wide(wall);
  // The flags store the setting and broadcast the change to other windows.
  SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, wide.data(), SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE);
}

}  // namespace karvo
