// Our OLE drag and drop for files (see ole_drag.h).
#include "platform/win/ole_drag.h"

#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstddef>
#include <cstring>
#include <memory>

#include "platform/drop_files.h"
#include "platform/text/paths.h"
#include "platform/win/wide.h"

namespace karvo::win {
namespace {

// What the source tag holds: the process and the window a drag started from.
struct SourceTag {
  DWORD process;
  // The window handle is widened to a fixed 64-bit field; DragSourceWindow narrows it back only
  // after matching the process id.
  UINT64 window;
};

// Copies size bytes into a new movable block the caller owns. It returns null when allocation or
// locking fails, with nothing left allocated.
HGLOBAL GlobalOfBytes(const void* bytes, size_t size) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, size);
  if (!memory) return nullptr;
  void* at = GlobalLock(memory);
  if (!at) {
    GlobalFree(memory);
    return nullptr;
  }
  std::memcpy(at, bytes, size);
  GlobalUnlock(memory);
  return memory;
}

// The "Shell IDList Array" of the paths: the desktop as the parent, each item as its absolute ID list.
HGLOBAL MakeIdListArray(const std::vector<std::string>& paths) {
  // items collects the parsed lists. If any path fails, those already parsed are freed and null is
  // returned, so the array holds either every path or none.
  std::vector<PIDLIST_ABSOLUTE> items;
  for (const std::string& path : paths) {
    PIDLIST_ABSOLUTE item = nullptr;
    if (FAILED(SHParseDisplayName(Wide(path).c_str(), nullptr, &item, 0, nullptr)) || !item) {
      for (PIDLIST_ABSOLUTE made : items) CoTaskMemFree(made);
      return nullptr;
    }
    items.push_back(item);
  }
  // CIDA: the count, count + 1 offsets, the parent's list (empty: two zero bytes), then each item's.
  const size_t header = sizeof(UINT) * (items.size() + 2);
  // Example with two items: header is 4 × sizeof(UINT) = 16 bytes, so the block starts at 18
  // bytes. The parent offset is 16, where the two zero bytes form the empty list that stands for
  // the desktop, and the items' offsets are 18 and 18 plus the first item's size.
  std::vector<BYTE> block(header + 2, 0);
  std::vector<UINT> offsets{static_cast<UINT>(header)};
  for (PIDLIST_ABSOLUTE item : items) {
    // Each item's offset is the block size before its bytes are appended, and each item is freed
    // once copied.
    offsets.push_back(static_cast<UINT>(block.size()));
    const UINT size = ILGetSize(item);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(item);
    block.insert(block.end(), bytes, bytes + size);
    CoTaskMemFree(item);
  }
  const UINT count = static_cast<UINT>(items.size());
  // The count and offsets are written only after the loop, since the offsets depend on the block
  // growing.
  std::memcpy(block.data(), &count, sizeof count);
  std::memcpy(block.data() + sizeof(UINT), offsets.data(), offsets.size() * sizeof(UINT));
  return GlobalOfBytes(block.data(), block.size());
}

// The FILEGROUPDESCRIPTORW of the paths (names without folders, sizes, times, attributes) into `block`
// when given; false when a path is a folder or cannot be read.
bool DescribeFiles(const std::vector<std::string>& paths, std::vector<BYTE>* block) {
  std::vector<FILEDESCRIPTORW> files;
  for (const std::string& path : paths) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // A path that cannot be read, or that is a folder, fails the whole set.
    if (!GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      return false;
    // With no block the call only checks the paths, so the name-length test below runs only when
    // building.
    if (!block) continue;
    const std::wstring name = Wide(FileNamePart(path));
    // cFileName holds MAX_PATH characters including the terminator. The descriptor is zero-filled,
    // so it supplies that terminator, since copy adds none.
    if (name.size() >= MAX_PATH) return false;
    FILEDESCRIPTORW file{};
    file.dwFlags = FD_ATTRIBUTES | FD_FILESIZE | FD_WRITESTIME | FD_CREATETIME | FD_PROGRESSUI | FD_UNICODE;
    file.dwFileAttributes = data.dwFileAttributes;
    file.ftCreationTime = data.ftCreationTime;
    file.ftLastWriteTime = data.ftLastWriteTime;
    file.nFileSizeHigh = data.nFileSizeHigh;
    file.nFileSizeLow = data.nFileSizeLow;
    name.copy(file.cFileName, name.size());
    files.push_back(file);
  }
  if (!block) return true;
  const UINT count = static_cast<UINT>(files.size());
  // The count sits at the start of the structure and the descriptor array starts at fgd; three
  // files, for example, need kFirst plus three descriptors.
  constexpr size_t kFirst = offsetof(FILEGROUPDESCRIPTORW, fgd);
  block->assign(kFirst + files.size() * sizeof(FILEDESCRIPTORW), 0);
  std::memcpy(block->data(), &count, sizeof count);
  std::memcpy(block->data() + kFirst, files.data(), files.size() * sizeof(FILEDESCRIPTORW));
  return true;
}

HGLOBAL CopyGlobal(HGLOBAL source) {
  // Copies GlobalSize bytes, the block's allocated size, which can exceed what its writer filled;
  // it returns null when the lock fails.
  const SIZE_T size = GlobalSize(source);
  const void* bytes = GlobalLock(source);
  if (!bytes) return nullptr;
  HGLOBAL copy = GlobalOfBytes(bytes, size);
  GlobalUnlock(source);
  return copy;
}

// The IUnknown of one of our COM objects: a reference count, and IUnknown besides its one interface.
template <typename Interface, const IID& kInterfaceId>
class ComObject : public Interface {
 public:
  virtual ~ComObject() = default;
  // Answers only IUnknown and the one interface, adding a reference for the caller on success.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, kInterfaceId)) {
      *out = static_cast<Interface*>(this);
      this->AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
  // The object deletes itself when the count reaches zero, and the virtual destructor makes that
  // delete reach the derived class. left is a local, so it can still be returned after the delete.
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return left;
  }

 private:
  // Starts at one: the creator holds the first reference and gives it up with Release.
  LONG references_ = 1;
};

class FileDataObject final : public ComObject<IDataObject, IID_IDataObject> {
 public:
  FileDataObject(std::vector<std::string> paths, HWND source) : paths_(std::move(paths)), source_(source) {
    // These formats, in this order, are what EnumFormatEtc reports and what QueryGetData checks
    // first.
    formats_ = {Format(CF_HDROP), Format(RegisterClipboardFormatW(CFSTR_SHELLIDLIST)),
                Format(RegisterClipboardFormatW(CFSTR_PREFERREDDROPEFFECT)), Format(DragSourceTagFormat())};
    // Files alone also go as descriptors with their contents, for targets that take only those (mail
    // programs); folders would need their whole trees listed, and CF_HDROP serves them.
    if (DescribeFiles(paths_, nullptr)) {
      formats_.push_back(Format(RegisterClipboardFormatW(CFSTR_FILEDESCRIPTORW)));
      // File contents are offered only as streams, with lindex -1 in the list; GetContents takes
      // each file's index from the request.
      formats_.push_back({static_cast<CLIPFORMAT>(RegisterClipboardFormatW(CFSTR_FILECONTENTS)), nullptr,
                          DVASPECT_CONTENT, -1, TYMED_ISTREAM});
    }
  }
  // Frees the blocks kept from SetData; blocks handed out by GetData belong to their receivers.
  ~FileDataObject() {
    for (Stored& stored : stored_) GlobalFree(stored.memory);
  }

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (!format || !medium) return E_INVALIDARG;
    // File contents are routed first because they travel as a stream, which the HGLOBAL checks
    // below would refuse.
    if (format->cfFormat == RegisterClipboardFormatW(CFSTR_FILECONTENTS)) return GetContents(*format, *medium);
    if (!(format->tymed & TYMED_HGLOBAL) || format->dwAspect != DVASPECT_CONTENT) return DV_E_FORMATETC;
    // Offered formats are built afresh on each call, so every receiver gets its own block.
    // pUnkForRelease is null, so the receiver frees it.
    HGLOBAL memory = Make(format->cfFormat);
    if (!memory) {
      // Formats Make cannot build fall back to values the shell stored through SetData. A copy is
      // handed out, so the stored block stays this object's.
      for (Stored& stored : stored_)
        if (stored.format == format->cfFormat) memory = CopyGlobal(stored.memory);
    }
    if (!memory) return DV_E_FORMATETC;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = memory;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    if (!format) return E_INVALIDARG;
    if (format->dwAspect != DVASPECT_CONTENT) return DV_E_FORMATETC;
    // An offered format is answered by its medium alone. Formats only stored through SetData count
    // just for HGLOBAL requests.
    for (const FORMATETC& offered : formats_)
      if (offered.cfFormat == format->cfFormat) return format->tymed & offered.tymed ? S_OK : DV_E_TYMED;
    if (!(format->tymed & TYMED_HGLOBAL)) return DV_E_FORMATETC;
    for (const Stored& stored : stored_)
      if (stored.format == format->cfFormat) return S_OK;
    return DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out) out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
  }
  // The shell tells the source what it did ("Performed DropEffect" and the like): kept and answered.
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override {
    // Only HGLOBAL media are taken. The block is copied before the medium is released, when
    // release is set, so this object never depends on the caller's memory.
    if (!format || !medium || medium->tymed != TYMED_HGLOBAL) return E_NOTIMPL;
    HGLOBAL copy = CopyGlobal(medium->hGlobal);
    if (release) ReleaseStgMedium(medium);
    if (!copy) return E_OUTOFMEMORY;
    // One block is kept per format: a second SetData of the same format frees and replaces the
    // first.
    for (Stored& stored : stored_) {
      if (stored.format != format->cfFormat) continue;
      GlobalFree(stored.memory);
      stored.memory = copy;
      return S_OK;
    }
    stored_.push_back({format->cfFormat, copy});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    // Only the offered list is enumerated, not formats stored by SetData; the set direction is
    // refused.
    if (direction != DATADIR_GET) return E_NOTIMPL;
    return SHCreateStdEnumFmtEtc(static_cast<UINT>(formats_.size()), formats_.data(), out);
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  struct Stored {
    CLIPFORMAT format;
    HGLOBAL memory;
  };

  // lindex -1 asks for the whole data rather than a part of it.
  static FORMATETC Format(UINT format) {
    return {static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  }

  // The contents of the file at `format.lindex` of the descriptors, as a stream.
  HRESULT GetContents(const FORMATETC& format, STGMEDIUM& medium) const {
    // The index selects from paths_ in the same order as the descriptors. The DescribeFiles check
    // means a set containing a folder gets no stream at all.
    if (!(format.tymed & TYMED_ISTREAM) || format.lindex < 0 || static_cast<size_t>(format.lindex) >= paths_.size() ||
        !DescribeFiles(paths_, nullptr))
      return DV_E_FORMATETC;
    IStream* stream = nullptr;
    // The file is opened read-only while refusing other writers; the receiver releases the stream.
    const HRESULT opened =
        SHCreateStreamOnFileEx(WidePath(paths_[static_cast<size_t>(format.lindex)]).c_str(),
                               STGM_READ | STGM_SHARE_DENY_WRITE, FILE_ATTRIBUTE_NORMAL, FALSE, nullptr, &stream);
    if (FAILED(opened)) return opened;
    medium.tymed = TYMED_ISTREAM;
    medium.pstm = stream;
    medium.pUnkForRelease = nullptr;
    return S_OK;
  }

  HGLOBAL Make(CLIPFORMAT format) const {
    // The drop point in the block is left at zero.
    if (format == CF_HDROP) return MakeDropFilesGlobal(paths_, POINT{});
    if (format == RegisterClipboardFormatW(CFSTR_FILEDESCRIPTORW)) {
      std::vector<BYTE> block;
      return DescribeFiles(paths_, &block) ? GlobalOfBytes(block.data(), block.size()) : nullptr;
    }
    if (format == RegisterClipboardFormatW(CFSTR_SHELLIDLIST)) return MakeIdListArray(paths_);
    if (format == RegisterClipboardFormatW(CFSTR_PREFERREDDROPEFFECT)) {
      // Copy is the preferred effect whatever effects the drag allows.
      const DWORD effect = DROPEFFECT_COPY;
      return GlobalOfBytes(&effect, sizeof effect);
    }
    if (format == DragSourceTagFormat()) {
      // Names this process and the source window, so DragSourceWindow in a target of this process
      // can recover the window.
      const SourceTag tag{GetCurrentProcessId(), static_cast<UINT64>(reinterpret_cast<UINT_PTR>(source_))};
      return GlobalOfBytes(&tag, sizeof tag);
    }
    return nullptr;
  }

  std::vector<std::string> paths_;
  HWND source_;
  std::vector<FORMATETC> formats_;
  std::vector<Stored> stored_;
};

class FileDropSource final : public ComObject<IDropSource, IID_IDropSource> {
 public:
  // Esc cancels. The drag drops once neither the left nor the right button is held, so a drag with
  // either button ends when that button is released.
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
    if (escape) return DRAGDROP_S_CANCEL;
    if (!(keys & (MK_LBUTTON | MK_RBUTTON))) return DRAGDROP_S_DROP;
    return S_OK;
  }
  // The system's own cursors are shown for each effect.
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

class FileDropTarget final : public ComObject<IDropTarget, IID_IDropTarget> {
 public:
  explicit FileDropTarget(FileDropHandler handler) : handler_(std::move(handler)) {}

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) override {
    if (!effect) return E_INVALIDARG;
    // The paths and the source are read once on entry and reused by every DragOver until DragLeave
    // or Drop clears them.
    drop_.paths = DroppedPaths(data);
    drop_.source = DragSourceWindow(data);
    return DragOver(keys, at, effect);
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL at, DWORD* effect) override {
    if (!effect) return E_INVALIDARG;
    drop_.keys = keys;
    drop_.screen = {at.x, at.y};
    const DWORD allowed = *effect;
    *effect = drop_.paths.empty() || !handler_.over ? DROPEFFECT_NONE : handler_.over(drop_, allowed) & allowed;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override {
    drop_ = {};
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) override {
    if (!effect) return E_INVALIDARG;
    // The drop reads the data afresh instead of using the state from DragEnter, which is cleared
    // next.
    FileDrop drop{DroppedPaths(data), {at.x, at.y}, keys, DragSourceWindow(data)};
    drop_ = {};
    const DWORD allowed = *effect;
    *effect = DROPEFFECT_NONE;
    if (drop.paths.empty() || !handler_.dropped) return S_OK;
    // The over handler is asked again, so a drop it would refuse never reaches dropped.
    if (handler_.over && (handler_.over(drop, allowed) & allowed) == DROPEFFECT_NONE) return S_OK;
    // The handler may run a modal loop: the target stays alive until it returns.
    AddRef();
    *effect = handler_.dropped(drop, allowed) & allowed;
    // After this Release the object may be gone, so nothing after it touches a member.
    Release();
    return S_OK;
  }

 private:
  FileDropHandler handler_;
  FileDrop drop_;
};

}  // namespace

UINT DragSourceTagFormat() {
  // Registered once per process. The same name gives the same format id in every process, which
  // lets a target of ours look for the tag.
  static const UINT format = RegisterClipboardFormatW(L"KarvoDragSource");
  return format;
}

IDataObject* CreateFileDataObject(const std::vector<std::string>& paths, HWND source) {
  // The new object starts with a count of one, which passes to the caller.
  return new FileDataObject(paths, source);
}

DWORD DragFilesOut(const std::vector<std::string>& paths, HWND source, DWORD allowed) {
  // An empty list returns at once without starting a drag.
  if (paths.empty()) return DROPEFFECT_NONE;
  IDataObject* data = CreateFileDataObject(paths, source);
  IDropSource* drop_source = new FileDropSource;
  DWORD effect = DROPEFFECT_NONE;
  const HRESULT result = DoDragDrop(data, drop_source, allowed, &effect);
  drop_source->Release();
  data->Release();
  // Only DRAGDROP_S_DROP counts; a cancel or a failure returns DROPEFFECT_NONE whatever effect
  // holds.
  return result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

std::vector<std::string> DroppedPaths(HDROP drop) {
  std::vector<std::string> paths;
  // Index 0xFFFFFFFF asks for the file count. The length query below leaves out the terminator,
  // hence the + 1, and the resize drops it again.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    name.resize(DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
    paths.push_back(Utf8(name));
  }
  return paths;
}

std::vector<std::string> DroppedPaths(IDataObject* data) {
  std::vector<std::string> paths;
  if (!data) return paths;
  FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  // A data object without CF_HDROP fails here and yields the empty list.
  if (FAILED(data->GetData(&format, &medium))) return paths;
  if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
    const SIZE_T size = GlobalSize(medium.hGlobal);
    if (const void* bytes = GlobalLock(medium.hGlobal)) {
      const auto* header = static_cast<const DROPFILES*>(bytes);
      // A block too small for a DROPFILES header goes to PathsOfDropFilesBlock with its size
      // instead of being read as a header.
      if (size >= sizeof(DROPFILES) && !header->fWide) {
        // Narrow names are in the system code page: the shell reads them for us.
        paths = DroppedPaths(static_cast<HDROP>(medium.hGlobal));
      } else {
        paths = PathsOfDropFilesBlock(static_cast<const uint8_t*>(bytes), size);
      }
      GlobalUnlock(medium.hGlobal);
    }
  }
  // The medium came from GetData, so it is released here whether or not paths were read.
  ReleaseStgMedium(&medium);
  return paths;
}

HWND DragSourceWindow(IDataObject* data) {
  if (!data) return nullptr;
  FORMATETC format{static_cast<CLIPFORMAT>(DragSourceTagFormat()), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  if (FAILED(data->GetData(&format, &medium))) return nullptr;
  HWND window = nullptr;
  // The size check comes before the tag is read, so a short block yields null.
  if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal && GlobalSize(medium.hGlobal) >= sizeof(SourceTag)) {
    if (const auto* tag = static_cast<const SourceTag*>(GlobalLock(medium.hGlobal))) {
      // A tag from another process names a window there, so only this process's tag is used.
      if (tag->process == GetCurrentProcessId()) window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(tag->window));
      GlobalUnlock(medium.hGlobal);
    }
  }
  ReleaseStgMedium(&medium);
  return window;
}

HGLOBAL MakeDropFilesGlobal(const std::vector<std::string>& paths, POINT at) {
  // DropFilesBlock builds the bytes, and GlobalOfBytes returns null if memory runs out.
  const std::vector<uint8_t> block = DropFilesBlock(paths, at.x, at.y);
  return GlobalOfBytes(block.data(), block.size());
}

IDropTarget* CreateFileDropTarget(FileDropHandler handler) { return new FileDropTarget(std::move(handler)); }

bool DropTargetRegistration::Register(HWND window, FileDropHandler handler) {
  // Any earlier registration is revoked first, so the object holds at most one.
  Revoke();
  if (!window) return false;
  IDropTarget* target = CreateFileDropTarget(std::move(handler));
  // On failure the only reference is released and the target is destroyed; on success target_
  // keeps this object's reference.
  if (FAILED(RegisterDragDrop(window, target))) {
    target->Release();
    return false;
  }
  window_ = window;
  target_ = target;
  return true;
}

void DropTargetRegistration::Revoke() {
  if (!target_) return;
  // The window may already be destroyed; then RevokeDragDrop is skipped and only our reference is
  // released.
  if (IsWindow(window_)) RevokeDragDrop(window_);
  target_->Release();
  target_ = nullptr;
  window_ = nullptr;
}

}  // namespace karvo::win
