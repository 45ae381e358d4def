// The picture face of the main window (PictureFaceRole): shows the active pane's cursor file as a picture
// over the whole window, fitted ("画面に合わせる", stored as GRAPH "FIT") or at natural size with scroll
// bars, steps to the next or previous picture of the pane with Space and Backspace, and sets the shown
// picture as the desktop wallpaper. It owns the image plug-in host; pictures are decoded through it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "karvo/common/win/area_roles.h"
#include "karvo/common/win/main_context.h"
#include "karvo/common/win/picture_face_host.h"
#include "karvo/imaging/win/picture_face_window.h"
#include "karvo/imaging/win/susie_host.h"
#include "platform/file_system.h"
#include "platform/prompter.h"

namespace karvo {

class PictureFace final : public PictureFaceRole {
 public:
  PictureFace(MainContext& form, PictureFaceHost& host, Prompter& prompter, FileSystem& files);
  ~PictureFace() override;

  // --- PictureFaceRole ---
  // Loads the plug-ins of `folder`; an empty folder means the "plugins" folder beside the program (never
  // the current folder). A changed folder unloads the plug-ins of the old one first.
  std::vector<std::string> LoadImagePlugins(const std::string& folder) override;
  bool PictureShown() override { return shown_; }
  bool IsPictureFile(std::string_view name) override;
  void ShowPicture(const std::string& path, const std::string& name) override;
  bool PictureKey(unsigned code, const Modifiers& modifiers) override;
  void ResetPicture() override;

  // --- Operations (the view bar, the keys) ---
  void ClosePicture();
  // Space (forward) and Backspace: the next picture file of the pane from the cursor on; nothing when
  // there is none.
  void Step(bool forward);
  void SetZoom(bool down);
  void SetFitSmall(bool checked);
  // 1 centre, 2 tile, 3 enlarge.
  void SetWallpaper(int tag);
  // Places the picture for the current box size, fitted or natural.
  void FitPicture();

  TSPIs& Host();
  const DecodedPicture& Picture() const { return picture_; }
  PicturePlacement Placement() const { return placement_; }
  PictureFaceWindow& Window() { return window_; }
  const std::string& PicturePath() const { return path_; }

  // Opens the cursor entry of an archive pane as Enter does (extracting it), while the face stays; set
  // by the program. Without it the face does not step in archive panes.
  std::function<void()> open_archive_entry;

 private:
  bool PrepareWindow();
  void ShowFirstTimeHint();

  MainContext& form_;
  PictureFaceHost& host_;
  Prompter& prompter_;
  FileSystem& files_;
  std::unique_ptr<TSPIs> host_plugins_;
  std::string plugin_folder_;
  bool plugins_loaded_ = false;
  PictureFaceWindow window_;
  DecodedPicture picture_;
  PicturePlacement placement_;
  std::string path_;
  bool shown_ = false;
  bool fit_small_ = false;
  HMENU filer_menu_ = nullptr;
};

}  // namespace karvo
