// The one option set every archive format understands; each format turns it into its DLL's switches.
// A byte switch holds -1 (not given) or 0 ... 127; text switches are empty when not given.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace karvo::archive {

// Who expands the names to pack: the facade itself (the default) or the DLL.
enum class TPackFilter { pfArchiver, pfComponent };

// The operations whose file names go through the response file.
enum class TResFileUse { ruOnPack, ruOnUnpack, ruOnRemoveItem, ruOnUpdate };

class TArchiverOptions {
 public:
  TArchiverOptions() { Reset(); }

  // Every byte switch -1, every text empty, jx/UserOptions/UserFileList cleared, pfComponent, no
  // response file, the default response-file usage.
  void Reset();

  // Byte switches, in field order.
  int8_t a, c, e, f, h, i, l, m, n, o, p, r, s, t, u;
  std::string w;  // work folder
  int8_t x, y, z, jc, jd, je, jf, jh, ji, jm, jn;
  std::string jo, job;
  int8_t jp, jr, jsb, jsc, jsd, jse, jsf, jsl, jso, jss, jst, jsv, jsz, jw;
  std::vector<std::string> jx;  // names to exclude
  int8_t jyc, jyd, jyk, jyn, jyo;
  std::string jz;
  int8_t ga, gd, ge, gf, gj, gm, gn, go, gp;
  std::string gr;
  int8_t gs, gu, gw;

  std::string UserOptions;   // appended to every command line
  std::string UserFileList;  // appended after the file names
  TPackFilter PackFilter = TPackFilter::pfComponent;
  std::string ResFileName;  // empty: no response file
  std::set<TResFileUse> ResFileUsage;

  bool UsesResponseFile(TResFileUse use) const { return !ResFileName.empty() && ResFileUsage.count(use) > 0; }

  struct ByteSwitch {
    std::string_view name;
    int8_t TArchiverOptions::*field;
  };
  // The byte switches in field order ("a" ... "gw"), for the formats that write them all.
  static const std::array<ByteSwitch, 57>& ByteSwitches();
};

}  // namespace karvo::archive
