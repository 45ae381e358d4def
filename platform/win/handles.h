// Owning wrappers for Win32 handles: each closes its handle exactly once.
#pragma once

#include <windows.h>

#include <utility>

namespace karvo::win {

// Traits gives the handle type, its "none" value and how to close it, since the Win32 APIs differ
// on both: INVALID_HANDLE_VALUE for files and finds, null for most others.
template <typename Traits>
class UniqueHandleOf {
 public:
  using Handle = typename Traits::Handle;

  UniqueHandleOf() = default;
  explicit UniqueHandleOf(Handle h) : handle_(h) {}
  UniqueHandleOf(const UniqueHandleOf&) = delete;
  UniqueHandleOf& operator=(const UniqueHandleOf&) = delete;
  // The source is left holding the "none" value, so only one object ever closes the handle.
  UniqueHandleOf(UniqueHandleOf&& other) noexcept : handle_(other.release()) {}
  UniqueHandleOf& operator=(UniqueHandleOf&& other) noexcept {
    // On self-move, release() first leaves this object holding "none", so reset closes nothing and
    // takes the same handle back.
    reset(other.release());
    return *this;
  }
  ~UniqueHandleOf() { reset(); }

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != Traits::Invalid(); }
  Handle release() { return std::exchange(handle_, Traits::Invalid()); }
  // Any handle held is closed before `h` is taken. Passing the handle this object already holds
  // would close it and then keep it.
  void reset(Handle h = Traits::Invalid()) {
    if (handle_ != Traits::Invalid()) Traits::Close(handle_);
    handle_ = h;
  }
  // For out-parameters of API calls: closes the old handle first.
  Handle* put() {
    // The old handle is closed before the API writes over it, so it doesn't leak.
    reset();
    return &handle_;
  }

 private:
  Handle handle_ = Traits::Invalid();
};

struct KernelHandleTraits {  // CreateFile and friends: INVALID_HANDLE_VALUE means none
  using Handle = HANDLE;
  static Handle Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(Handle h) { CloseHandle(h); }
};
struct KernelObjectTraits {  // CreateMutex, CreateEvent, CreateThread: nullptr means none
  using Handle = HANDLE;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { CloseHandle(h); }
};
// Handles from FindFirstFile must be closed with FindClose, not CloseHandle.
struct FindHandleTraits {
  using Handle = HANDLE;
  static Handle Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(Handle h) { FindClose(h); }
};
struct RegKeyTraits {
  using Handle = HKEY;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { RegCloseKey(h); }
};
struct ModuleTraits {
  using Handle = HMODULE;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { FreeLibrary(h); }
};
// GDI objects are freed with DeleteObject.
struct GdiObjectTraits {
  using Handle = HGDIOBJ;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { DeleteObject(h); }
};
struct LocalMemoryTraits {
  using Handle = HLOCAL;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { LocalFree(h); }
};

using UniqueFile = UniqueHandleOf<KernelHandleTraits>;
using UniqueObject = UniqueHandleOf<KernelObjectTraits>;
using UniqueFind = UniqueHandleOf<FindHandleTraits>;
using UniqueRegKey = UniqueHandleOf<RegKeyTraits>;
using UniqueModule = UniqueHandleOf<ModuleTraits>;
using UniqueGdiObject = UniqueHandleOf<GdiObjectTraits>;
using UniqueLocal = UniqueHandleOf<LocalMemoryTraits>;

}  // namespace karvo::win
