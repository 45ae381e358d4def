// A console helper for the smoke tests, run under Wine beside the program under test:
//   karvo_probe find CLASS             prints the caption of the top-level window of that class
//   karvo_probe wait CLASS SECONDS     the same, waiting up to SECONDS for the window to appear
//   karvo_probe close CLASS            asks that window to close (WM_CLOSE)
//   karvo_probe text CLASS CHILD       prints the text (WM_GETTEXT) of each child window of class CHILD
//                                      inside that window, for instance the log pane's lines
//   karvo_probe widths CLASS CHILD     prints the widths of that window's child windows of class CHILD,
//                                      in creation order, separated by blanks
//   karvo_probe heights CLASS CHILD    the same with their heights, 0 for a child that is not shown
//   karvo_probe shown CLASS            exit code 0 while a window of that class is shown (a menu: #32768)
//   karvo_probe centre CLASS CHILD TEXT  prints the screen position "x y" of the centre of the shown child
//                                      window of class CHILD with that text, for a mouse click
//   karvo_probe button CLASS INDEX     prints the screen position "x y" of the centre of tool button INDEX
//                                      (from 0, separators counting) of that window's tool bar
// Exit code 0 when the window was found, 1 when not, 2 on a usage error.
#include <windows.h>
// commctrl.h builds on the types of windows.h.
#include <commctrl.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const std::wstring& wide) {
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), out.data(), size, nullptr, nullptr);
  return out;
}

int PrintCaption(HWND window) {
  wchar_t caption[512] = {};
  GetWindowTextW(window, caption, 512);
  std::printf("%s\n", Utf8(caption).c_str());
  return 0;
}

BOOL CALLBACK PrintChildText(HWND child, LPARAM child_class) {
  wchar_t name[128] = {};
  GetClassNameW(child, name, 128);
  if (std::wstring(name) != reinterpret_cast<const wchar_t*>(child_class)) return TRUE;
  // WM_GETTEXT between processes: the system copies the text across.
  const LRESULT length = SendMessageW(child, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(SendMessageW(child, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  std::printf("%s\n", Utf8(text).c_str());
  return TRUE;
}

struct ChildSearch {
  const wchar_t* class_name;
  bool heights;
  std::string sizes;
};

BOOL CALLBACK AddChildSize(HWND child, LPARAM data) {
  auto& search = *reinterpret_cast<ChildSearch*>(data);
  wchar_t name[128] = {};
  GetClassNameW(child, name, 128);
  if (std::wstring(name) == search.class_name) {
    RECT rect{};
    GetWindowRect(child, &rect);
    if (!search.sizes.empty()) search.sizes += ' ';
    const long size = search.heights ? (IsWindowVisible(child) ? rect.bottom - rect.top : 0) : rect.right - rect.left;
    search.sizes += std::to_string(size);
  }
  return TRUE;
}

struct ControlSearch {
  const wchar_t* class_name;
  const wchar_t* text;
  HWND found;
};

BOOL CALLBACK FindControl(HWND child, LPARAM data) {
  auto& search = *reinterpret_cast<ControlSearch*>(data);
  wchar_t name[128] = {};
  wchar_t text[256] = {};
  GetClassNameW(child, name, 128);
  GetWindowTextW(child, text, 256);
  if (std::wstring(name) == search.class_name && std::wstring(text) == search.text && IsWindowVisible(child))
    search.found = child;
  return search.found == nullptr;
}

struct ShownSearch {
  const wchar_t* class_name;
  bool found;
};

BOOL CALLBACK FindShown(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<ShownSearch*>(data);
  wchar_t name[128] = {};
  GetClassNameW(window, name, 128);
  if (std::wstring(name) == search.class_name && IsWindowVisible(window)) search.found = true;
  return !search.found;
}

// The button's place, asked of the tool bar in its own process: the answer is written into memory of
// that process and read back.
int PrintButtonCentre(HWND window, int index) {
  const HWND bar =
      FindWindowExW(FindWindowExW(window, nullptr, L"KarvoToolBarHost", nullptr), nullptr, L"ToolbarWindow32", nullptr);
  if (!bar) return 1;
  DWORD pid = 0;
  GetWindowThreadProcessId(bar, &pid);
  const HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return 1;
  void* remote = VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  RECT rect{};
  SIZE_T read = 0;
  const bool found = remote &&
                     SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(remote)) &&
                     ReadProcessMemory(process, remote, &rect, sizeof rect, &read) && read == sizeof rect;
  if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  if (!found) return 1;
  POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  ClientToScreen(bar, &centre);
  std::printf("%ld %ld\n", centre.x, centre.y);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  const std::wstring verb = argv[1];
  const wchar_t* class_name = argv[2];
  if (verb == L"find") {
    const HWND window = FindWindowW(class_name, nullptr);
    return window ? PrintCaption(window) : 1;
  }
  if (verb == L"wait" && argc >= 4) {
    const int tenths = _wtoi(argv[3]) * 10;
    for (int i = 0; i <= tenths; ++i) {
      if (const HWND window = FindWindowW(class_name, nullptr)) return PrintCaption(window);
      Sleep(100);
    }
    return 1;
  }
  if (verb == L"close") {
    const HWND window = FindWindowW(class_name, nullptr);
    if (!window) return 1;
    PostMessageW(window, WM_CLOSE, 0, 0);
    return 0;
  }
  if ((verb == L"widths" || verb == L"heights") && argc >= 4) {
    const HWND window = FindWindowW(class_name, nullptr);
    if (!window) return 1;
    ChildSearch search{argv[3], verb == L"heights", {}};
    EnumChildWindows(window, AddChildSize, reinterpret_cast<LPARAM>(&search));
    std::printf("%s\n", search.sizes.c_str());
    return search.sizes.empty() ? 1 : 0;
  }
  if (verb == L"shown") {
    ShownSearch search{class_name, false};
    EnumWindows(FindShown, reinterpret_cast<LPARAM>(&search));
    return search.found ? 0 : 1;
  }
  if (verb == L"centre" && argc >= 5) {
    const HWND window = FindWindowW(class_name, nullptr);
    if (!window) return 1;
    ControlSearch search{argv[3], argv[4], nullptr};
    EnumChildWindows(window, FindControl, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return 1;
    RECT rect{};
    GetWindowRect(search.found, &rect);
    std::printf("%ld %ld\n", (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    return 0;
  }
  if (verb == L"button" && argc >= 4) {
    const HWND window = FindWindowW(class_name, nullptr);
    return window ? PrintButtonCentre(window, _wtoi(argv[3])) : 1;
  }
  if (verb == L"text" && argc >= 4) {
    const HWND window = FindWindowW(class_name, nullptr);
    if (!window) return 1;
    EnumChildWindows(window, PrintChildText, reinterpret_cast<LPARAM>(argv[3]));
    return 0;
  }
  return 2;
}
