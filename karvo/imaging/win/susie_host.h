// The image plug-in host TSPIs: loads the plug-ins of one folder, keeps the picture-format registry (the
// system's own formats and the extensions the plug-ins declare) and decodes a picture file through the
// system reader and the plug-ins in their fixed order. Every call into a plug-in runs guarded (see
// guarded_call.h): a plug-in that crashes or hangs fails that picture, is named in the error and is not
// called again.
//
// A 64-bit program loads 64-bit plug-ins (".sph"), a 32-bit one ".spi"; each leaves the other's files
// alone.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/imaging/plugin_rules.h"
#include "karvo/imaging/win/decoded_picture.h"
#include "karvo/imaging/win/susie_api.h"
#include "karvo/imaging/win/system_pictures.h"
#include "platform/win/handles.h"

namespace karvo {

// One loaded plug-in.
class TSPI {
 public:
  std::string module_path;  // as the system reports it (UTF-8)
  std::string api_version;  // information 0
  std::string name;         // information 1
  std::vector<std::string> patterns;
  std::vector<std::string> descriptions;
  PluginKind kind = PluginKind::kOther;
  // A plug-in that crashed or hung is never called again; a hung one is never unloaded either (its
  // thread may still run in it).
  bool failed = false;
  bool hung = false;

  HMODULE module() const { return module_.get(); }
  FARPROC Entry(std::string_view entry_name) const;
  // The entry point with its signature; null when the plug-in lacks it.
  template <typename Fn>
  Fn EntryAs(std::string_view entry_name) const {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(Entry(entry_name)));
  }
  // The module's file name without its folder.
  std::string FileName() const;

 private:
  friend class TSPIs;
  win::UniqueModule module_;
  std::map<std::string, FARPROC, std::less<>> entries_;
};

// Progress of a decode: stage 0 start, 1 running, 2 end; percentage; text.
using PictureProgress = std::function<void(int stage, int percent, const std::string& text)>;

struct DecodeResult {
  bool ok = false;
  DecodedPicture picture;
  std::string error;       // the message to show when not ok
  std::string decoded_by;  // the plug-in's file name, empty for the system reader
};

class TSPIs {
 public:
  // One per program: a second one while the first lives throws std::logic_error.
  TSPIs();
  ~TSPIs();
  TSPIs(const TSPIs&) = delete;
  TSPIs& operator=(const TSPIs&) = delete;

  // "*.sph" in the 64-bit build, "*.spi" in the 32-bit build.
  static std::string_view PluginMask();
  // Loads the plug-ins of `folder` (UTF-8, with or without a trailing "\") that are not loaded yet, in
  // the folder's listing order. A file that cannot be loaded or lacks an entry point its kind needs is
  // left out without a message.
  void SearchPlugins(const std::string& folder);
  // Frees every plug-in; the registered extensions stay.
  void UnloadAll();
  int IndexOfFile(std::string_view path) const;
  int Count() const { return static_cast<int>(plugins_.size()); }
  const TSPI& Plugins(int index) const { return *plugins_[static_cast<size_t>(index)]; }

  // The picture extensions: the system's formats and every extension registered by a plug-in (without
  // dot, letter case as declared, each once).
  std::vector<std::string> PictureExtensions() const;
  bool IsPictureExtension(std::string_view ext) const;

  // Decodes a file: a ".bmp" through the system reader first, anything else through the plug-ins first.
  DecodeResult Decode(const std::string& path, const PictureProgress& progress = {});

  bool macbinary = true;
  DWORD call_timeout_ms = 15000;  // one plug-in call

 private:
  bool LoadPlugin(const std::string& path);
  void RegisterFormats(const TSPI& plugin);
  bool DecodeWithPlugins(const std::string& path, DecodeResult& result, const PictureProgress& progress);

  std::vector<std::unique_ptr<TSPI>> plugins_;
  std::vector<PictureFormat> formats_;  // system formats first, then the plug-ins' in registration order
};

// The ANSI form of a path for a plug-in. A path the code page cannot express is copied to a temporary
// file with a plain name first; `temporary` then holds that file's path (UTF-8) for the caller to delete.
bool AnsiPathForPlugin(const std::string& path, std::string& ansi, std::string& temporary);

}  // namespace karvo
