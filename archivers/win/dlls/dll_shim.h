// The archiver DLL interface over one of our engines: every DLL of ours is this shim with its own engine
// and entry names (see the *_dll.cpp files and their .def files).
#pragma once

#include <windows.h>

#include <memory>

#include "archivers/engine.h"
#include "karvo/archive/archiver_record.h"

namespace karvo::arc::dll {

// Holds one engine and the state its exported calls share: the open listings, the owner window and
// callback, the encoding mode and the running flag. Each DLL routes all its exports to one
// namespace-scope instance, so this state is shared by every caller in the process.
class DllShim {
 public:
  explicit DllShim(std::unique_ptr<Engine> engine);
  ~DllShim();

  // Returns the engine's result code. When output is given, it receives the text output cut to
  // output_size - 1 bytes.
  int Command(HWND owner, LPCSTR command_line, LPSTR output, DWORD output_size);
  // Returns a handle for FindFirst, FindNext, the Get*Ex calls and CloseArchive, or null when the
  // archive cannot be opened or listed. owner and mode are ignored.
  HANDLE OpenArchive(HWND owner, LPCSTR archive, DWORD mode);
  int CloseArchive(HANDLE archive);
  // Returns 0 and fills info for each matching entry, -1 when no more entries match, or an error
  // for a handle that is not open.
  int FindFirst(HANDLE archive, LPCSTR wildcard, archive::IndividualInfo* info);
  int FindNext(HANDLE archive, archive::IndividualInfo* info);
  BOOL CheckArchive(LPCSTR archive, int mode);
  int GetArchiveType(LPCSTR archive);
  // Reads the first entry named on the command line into buffer. owner is ignored.
  int ExtractMem(HWND owner, LPCSTR command_line, LPBYTE buffer, DWORD buffer_size, archive::ArchiverTime* time,
                 LPWORD attribute, LPDWORD written);
  // Sets the window or callback that receives progress during Command.
  BOOL SetOwnerWindowEx(HWND window, archive::ArchiverCallback callback);
  BOOL KillOwnerWindowEx(HWND window);
  BOOL GetWriteTimeEx(HANDLE archive, FILETIME* time);
  BOOL GetCreateTimeEx(HANDLE archive, FILETIME* time);
  BOOL GetAccessTimeEx(HANDLE archive, FILETIME* time);
  BOOL GetOriginalSizeEx(HANDLE archive, ULONGLONG* size);
  BOOL GetCompressedSizeEx(HANDLE archive, ULONGLONG* size);
  // Command lines and names in UTF-8 instead of the system code page.
  BOOL SetUnicodeMode(BOOL on);
  // TRUE only while Command is running.
  BOOL GetRunning() const { return running_; }

 private:
  struct OpenState;
  // Maps a caller's handle back to its listing, or returns null when it is not open.
  OpenState* Valid(HANDLE archive);
  // Convert between the caller's encoding (the ANSI code page, or UTF-8 in Unicode mode) and the
  // UTF-8 the engine uses.
  std::string FromCaller(LPCSTR text) const;
  std::string ToCaller(const std::string& utf8) const;
  void Fill(const Entry& entry, archive::IndividualInfo* info) const;
  int FindFrom(OpenState& state, archive::IndividualInfo* info);

  std::unique_ptr<Engine> engine_;
  // Owned listings. Each element's address is the handle given out, and unique_ptr keeps that
  // address fixed while the vector grows.
  std::vector<std::unique_ptr<OpenState>> open_;
  // Set only by SetOwnerWindowEx. When set, it overrides the window passed to Command.
  HWND owner_ = nullptr;
  archive::ArchiverCallback callback_ = nullptr;
  // false means caller text is in the ANSI code page.
  bool utf8_ = false;
  // Stops Command from being run again before it returns.
  bool running_ = false;
};

}  // namespace karvo::arc::dll

// The exports of a DLL with the listing calls (prefix + "OpenArchive", ...).
#define KARVO_ARCHIVER_LISTING_EXPORTS(PREFIX, SHIM)                                                            \
  extern "C" {                                                                                                  \
  HANDLE WINAPI PREFIX##OpenArchive(HWND w, LPCSTR a, DWORD m) { return SHIM.OpenArchive(w, a, m); }            \
  int WINAPI PREFIX##CloseArchive(HANDLE h) { return SHIM.CloseArchive(h); }                                    \
  int WINAPI PREFIX##FindFirst(HANDLE h, LPCSTR w, karvo::archive::IndividualInfo* i) {                         \
    return SHIM.FindFirst(h, w, i);                                                                             \
  }                                                                                                             \
  int WINAPI PREFIX##FindNext(HANDLE h, karvo::archive::IndividualInfo* i) { return SHIM.FindNext(h, i); }      \
  BOOL WINAPI PREFIX##CheckArchive(LPCSTR a, int m) { return SHIM.CheckArchive(a, m); }                         \
  int WINAPI PREFIX##ExtractMem(HWND w, LPCSTR c, LPBYTE b, DWORD s, karvo::archive::ArchiverTime* t, LPWORD a, \
                                LPDWORD n) {                                                                    \
    return SHIM.ExtractMem(w, c, b, s, t, a, n);                                                                \
  }                                                                                                             \
  BOOL WINAPI PREFIX##SetOwnerWindowEx(HWND w, karvo::archive::ArchiverCallback c) {                            \
    return SHIM.SetOwnerWindowEx(w, c);                                                                         \
  }                                                                                                             \
  BOOL WINAPI PREFIX##KillOwnerWindowEx(HWND w) { return SHIM.KillOwnerWindowEx(w); }                           \
  BOOL WINAPI PREFIX##GetWriteTimeEx(HANDLE h, FILETIME* t) { return SHIM.GetWriteTimeEx(h, t); }               \
  BOOL WINAPI PREFIX##GetCreateTimeEx(HANDLE h, FILETIME* t) { return SHIM.GetCreateTimeEx(h, t); }             \
  BOOL WINAPI PREFIX##GetAccessTimeEx(HANDLE h, FILETIME* t) { return SHIM.GetAccessTimeEx(h, t); }             \
  BOOL WINAPI PREFIX##GetOriginalSizeEx(HANDLE h, ULONGLONG* s) { return SHIM.GetOriginalSizeEx(h, s); }        \
  BOOL WINAPI PREFIX##GetCompressedSizeEx(HANDLE h, ULONGLONG* s) { return SHIM.GetCompressedSizeEx(h, s); }    \
  int WINAPI PREFIX##GetArchiveType(LPCSTR a) { return SHIM.GetArchiveType(a); }                                \
  BOOL WINAPI PREFIX##SetUnicodeMode(BOOL on) { return SHIM.SetUnicodeMode(on); }                               \
  BOOL WINAPI PREFIX##GetRunning() { return SHIM.GetRunning(); }                                                \
  WORD WINAPI PREFIX##GetVersion() { return 100; }                                                              \
  }

// The command function of a DLL (named by the prefix alone).
#define KARVO_ARCHIVER_COMMAND_EXPORT(NAME, SHIM) \
  extern "C" int WINAPI NAME(HWND w, LPCSTR c, LPSTR o, DWORD s) { return SHIM.Command(w, c, o, s); }
