// Clipboard text for the editing control (see clipboard.h).
#include "platform/edit/win/clipboard.h"

#include <cstring>

#include "platform/text/codepage.h"
#include "platform/win/wide.h"

namespace karvo::edit {
namespace {

UINT BoxFormat() {
  // The format is registered on the first call only, and the same value is used for every later
  // call.
  static const UINT format = RegisterClipboardFormatW(L"KarvoEditorBoxSelection");
  return format;
}

// Opening can fail while another program holds the clipboard: try a few times.
bool OpenWithRetry(HWND owner) {
  // Ten tries 10 ms apart wait about 100 ms at most.
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (OpenClipboard(owner)) return true;
    Sleep(10);
  }
  return false;
}

}  // namespace

bool PutClipboardText(HWND owner, std::string_view sjis, bool box) {
  const std::wstring text = win::Wide(SjisToUtf8(sjis));
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  if (!memory) return false;
  std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(memory);
  if (!OpenWithRetry(owner)) {
    GlobalFree(memory);
    return false;
  }
  // Emptying makes owner the clipboard's owner, which SetClipboardData needs.
  EmptyClipboard();
  const bool ok = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  // After a successful SetClipboardData the system owns the memory, so only a failed call leaves
  // it here to be freed.
  if (!ok) GlobalFree(memory);
  // The box mark is a one-byte block that is never read, because GetClipboardText only asks
  // whether the format is present.
  if (ok && box) SetClipboardData(BoxFormat(), GlobalAlloc(GMEM_MOVEABLE, 1));
  CloseClipboard();
  return ok;
}

std::optional<std::string> GetClipboardText(HWND owner, bool* box) {
  if (box) *box = false;
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenWithRetry(owner)) return std::nullopt;
  std::optional<std::string> result;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
      // Bounding the scan by the block's size keeps text that has no terminator from being read
      // past its end.
      const size_t limit = GlobalSize(data) / sizeof(wchar_t);
      result = Utf8ToSjis(win::Utf8(std::wstring_view(text, wcsnlen(text, limit))));
      GlobalUnlock(data);
    }
  }
  if (box) *box = IsClipboardFormatAvailable(BoxFormat());
  CloseClipboard();
  return result;
}

}  // namespace karvo::edit
