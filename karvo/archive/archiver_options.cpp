/*
 * Keeps one table pairing each one-byte switch name with a pointer to its TArchiverOptions member,
 * and Reset walks it so every such switch is reset alike; the string switches, user lists, packing
 * filter and response-file settings are reset by hand after it.
 */
#include "karvo/archive/archiver_options.h"

namespace karvo::archive {

const std::array<TArchiverOptions::ByteSwitch, 57>& TArchiverOptions::ByteSwitches() {
  using O = TArchiverOptions;
  // Built on the first call and shared after; the 57 listed entries fill the array, so no member
  // pointer is left null.
  static const std::array<ByteSwitch, 57> switches{{
      {"a", &O::a},     {"c", &O::c},     {"e", &O::e},     {"f", &O::f},     {"h", &O::h},     {"i", &O::i},
      {"l", &O::l},     {"m", &O::m},     {"n", &O::n},     {"o", &O::o},     {"p", &O::p},     {"r", &O::r},
      {"s", &O::s},     {"t", &O::t},     {"u", &O::u},     {"x", &O::x},     {"y", &O::y},     {"z", &O::z},
      {"jc", &O::jc},   {"jd", &O::jd},   {"je", &O::je},   {"jf", &O::jf},   {"jh", &O::jh},   {"ji", &O::ji},
      {"jm", &O::jm},   {"jn", &O::jn},   {"jp", &O::jp},   {"jr", &O::jr},   {"jsb", &O::jsb}, {"jsc", &O::jsc},
      {"jsd", &O::jsd}, {"jse", &O::jse}, {"jsf", &O::jsf}, {"jsl", &O::jsl}, {"jso", &O::jso}, {"jss", &O::jss},
      {"jst", &O::jst}, {"jsv", &O::jsv}, {"jsz", &O::jsz}, {"jw", &O::jw},   {"jyc", &O::jyc}, {"jyd", &O::jyd},
      {"jyk", &O::jyk}, {"jyn", &O::jyn}, {"jyo", &O::jyo}, {"ga", &O::ga},   {"gd", &O::gd},   {"ge", &O::ge},
      {"gf", &O::gf},   {"gj", &O::gj},   {"gm", &O::gm},   {"gn", &O::gn},   {"go", &O::go},   {"gp", &O::gp},
      {"gs", &O::gs},   {"gu", &O::gu},   {"gw", &O::gw},
  }};
  return switches;
}

void TArchiverOptions::Reset() {
  for (const ByteSwitch& byte_switch : ByteSwitches()) this->*byte_switch.field = -1;
  w.clear();
  jo.clear();
  job.clear();
  jz.clear();
  gr.clear();
  jx.clear();
  UserOptions.clear();
  UserFileList.clear();
  PackFilter = TPackFilter::pfComponent;
  ResFileName.clear();
  // Reset leaves the response file in use for packing, unpacking and removing items.
  ResFileUsage = {TResFileUse::ruOnPack, TResFileUse::ruOnUnpack, TResFileUse::ruOnRemoveItem};
}

}  // namespace karvo::archive
