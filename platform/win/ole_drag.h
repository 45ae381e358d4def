// Our own OLE drag and drop for files: a data object that offers a list of full paths in the shell's
// formats (CF_HDROP with wide names, "Shell IDList Array", "Preferred DropEffect"), the drop source that
// runs a drag out, and a drop target that hands the paths dropped on a window to its owner. A drag out
// carries a private tag naming the window it started from, so that a target can tell its own drags and
// those of a sibling from drags of other programs. The thread must have called OleInitialize.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <shellapi.h>

#include <functional>
#include <string>
#include <vector>

namespace karvo::win {

// The clipboard format of the source tag (the process and window a drag of ours started from).
UINT DragSourceTagFormat();

// A data object offering `paths`; `source` is the window the tag names (may be null). The caller owns
// the one reference.
IDataObject* CreateFileDataObject(const std::vector<std::string>& paths, HWND source);

// Runs a drag of `paths` out of `source` with the mouse until it is dropped or cancelled (Esc); answers
// the effect the target performed (DROPEFFECT_NONE when cancelled or refused).
DWORD DragFilesOut(const std::vector<std::string>& paths, HWND source,
                   DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE);

// The UTF-8 paths a data object carries as CF_HDROP; empty when it has none.
std::vector<std::string> DroppedPaths(IDataObject* data);
// The UTF-8 paths of a dropped-files block, read by the shell (narrow names in the system code page too).
// The block stays the caller's.
std::vector<std::string> DroppedPaths(HDROP drop);
// The window a drag of this process started from, or null for a drag from elsewhere.
HWND DragSourceWindow(IDataObject* data);

// A global block (movable, zero-filled, shareable) holding the DROPFILES block of `paths` at `at`, with
// wide names; null when out of memory. The receiver of the block owns it.
HGLOBAL MakeDropFilesGlobal(const std::vector<std::string>& paths, POINT at);

// What a drop target tells its owner, in screen coordinates.
struct FileDrop {
  std::vector<std::string> paths;
  POINT screen{};
  DWORD keys = 0;         // MK_* flags
  HWND source = nullptr;  // DragSourceWindow of the data
};

// The owner of a drop target: which effect a drag over the window would have (DROPEFFECT_NONE
// refuses it), and the drop itself, which answers the effect performed.
struct FileDropHandler {
  std::function<DWORD(const FileDrop& drop, DWORD allowed)> over;
  std::function<DWORD(const FileDrop& drop, DWORD allowed)> dropped;
};

// Creates a drop target that calls `handler`; the caller owns the one reference.
IDropTarget* CreateFileDropTarget(FileDropHandler handler);

// A drop target registered on a window for as long as the object lives.
class DropTargetRegistration {
 public:
  DropTargetRegistration() = default;
  DropTargetRegistration(const DropTargetRegistration&) = delete;
  DropTargetRegistration& operator=(const DropTargetRegistration&) = delete;
  ~DropTargetRegistration() { Revoke(); }

  // Registers a target calling `handler` on `window`; false when the system refused.
  bool Register(HWND window, FileDropHandler handler);
  void Revoke();
  HWND window() const { return window_; }
  // The registered target, for callers that deliver a drop themselves.
  IDropTarget* target() const { return target_; }

 private:
  HWND window_ = nullptr;
  IDropTarget* target_ = nullptr;
};

}  // namespace karvo::win
