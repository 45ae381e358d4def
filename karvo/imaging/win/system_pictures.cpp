// The system's picture readers through the Windows Imaging Component (see system_pictures.h).
#include "karvo/imaging/win/system_pictures.h"

#include <objbase.h>
#include <wincodec.h>

#include "karvo/imaging/imaging_texts.h"
#include "karvo/imaging/plugin_rules.h"
#include "platform/text/ascii_case.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

// COM for the calling thread while one object lives.
class ComScope {
 public:
  // S_FALSE, when the thread already has COM, counts as success and is balanced by its own
  // CoUninitialize; a failed call, such as on a thread in the other apartment mode, is not
  // balanced.
  ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }

 private:
  HRESULT result_;
};

// Owns one interface reference, released on destruction; put hands out the slot without releasing
// its content, so it is used on empty pointers only.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() {
    if (p_) p_->Release();
  }
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  T** put() { return &p_; }
  void** put_void() { return reinterpret_cast<void**>(&p_); }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

bool CreateFactory(ComPtr<IWICImagingFactory>& factory) {
  return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                    factory.put_void()));
}

// The formats Windows has always decoded, for a system whose decoders cannot be listed.
const std::vector<PictureFormat>& BuiltInFormats() {
  static const std::vector<PictureFormat> formats = {
      {"bmp", "Bitmap"}, {"dib", "Bitmap"}, {"png", "PNG"},  {"jpg", "JPEG"},  {"jpeg", "JPEG"},
      {"jpe", "JPEG"},   {"gif", "GIF"},    {"tif", "TIFF"}, {"tiff", "TIFF"}, {"ico", "Icon"},
  };
  return formats;
}

// The first decoder that lists an extension gives its description; empty pieces are dropped.
void AddFormat(std::vector<PictureFormat>& formats, std::string extension, const std::string& description) {
  extension = AsciiLowered(extension);
  if (extension.empty()) return;
  for (const PictureFormat& known : formats) {
    if (known.extension == extension) return;
  }
  formats.push_back({std::move(extension), description});
}

}  // namespace

std::vector<PictureFormat> SystemPictureFormats() {
  // Declared before the COM pointers, so they are released before COM is uninitialised.
  ComScope com;
  std::vector<PictureFormat> formats;
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IEnumUnknown> decoders;
  if (CreateFactory(factory) &&
      SUCCEEDED(factory->CreateComponentEnumerator(WICDecoder, WICComponentEnumerateDefault, decoders.put()))) {
    for (;;) {
      ComPtr<IUnknown> item;
      ULONG fetched = 0;
      // Next answers S_FALSE at the end of the list, which ends the loop.
      if (decoders->Next(1, item.put(), &fetched) != S_OK || fetched == 0) break;
      ComPtr<IWICBitmapCodecInfo> info;
      if (FAILED(item->QueryInterface(IID_IWICBitmapCodecInfo, info.put_void()))) continue;
      wchar_t extensions[512] = {};
      wchar_t name[256] = {};
      UINT length = 0;
      // A decoder whose extension list does not fit 512 characters is skipped; a missing friendly
      // name leaves the description empty.
      if (FAILED(info->GetFileExtensions(512, extensions, &length))) continue;
      if (FAILED(info->GetFriendlyName(256, name, &length))) name[0] = L'\0';
      // ".bmp,.dib,.rle": each piece after its dot.
      std::string list = win::Utf8(extensions);
      size_t start = 0;
      while (start < list.size()) {
        size_t end = list.find_first_of(",;", start);
        if (end == std::string::npos) end = list.size();
        std::string piece = list.substr(start, end - start);
        // Everything up to the dot goes, so ".bmp,.dib,.rle" gives bmp, dib and rle; a piece
        // without a dot is kept whole.
        if (const size_t dot = piece.find('.'); dot != std::string::npos) piece.erase(0, dot + 1);
        AddFormat(formats, piece, win::Utf8(name));
        start = end + 1;
      }
    }
  }
  // Where the system cannot list its decoders, the formats every Windows reads.
  if (formats.empty()) formats = BuiltInFormats();
  return formats;
}

bool DecodeWithSystem(const std::string& path, DecodedPicture& out, std::string& error) {
  // Preset so every early return reports the generic text; only the size check sets a specific
  // one.
  error = std::string(imaging_texts::kCouldNotDecode);
  ComScope com;
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICFormatConverter> converter;
  if (!CreateFactory(factory)) return false;
  if (FAILED(factory->CreateDecoderFromFilename(win::WidePath(path).c_str(), nullptr, GENERIC_READ,
                                                WICDecodeMetadataCacheOnDemand, decoder.put())))
    return false;
  // Only frame 0 is decoded, so a multi-frame file gives its first image.
  if (FAILED(decoder->GetFrame(0, frame.put()))) return false;
  UINT width = 0;
  UINT height = 0;
  if (FAILED(frame->GetSize(&width, &height))) return false;
  // The size is checked at 32 bits per pixel before any pixel buffer is allocated.
  if (!PictureSizeAllowed(width, height, 32)) {
    error = TooLargeText(width, height);
    return false;
  }
  if (FAILED(factory->CreateFormatConverter(converter.put())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom)))
    return false;
  DecodedPicture picture;
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  picture.pixels.resize(static_cast<size_t>(width) * height);
  // The stride is width * 4 and the buffer pixels.size() * 4 bytes, so rows are packed: a 3 by 2
  // picture uses 12-byte rows in 24 bytes.
  if (FAILED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(picture.pixels.size() * 4),
                                   reinterpret_cast<BYTE*>(picture.pixels.data()))))
    return false;
  // `out` is replaced only on success.
  out = std::move(picture);
  error.clear();
  return true;
}

}  // namespace karvo
