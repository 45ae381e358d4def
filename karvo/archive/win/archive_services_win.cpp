/*
 * Provides the program-wide set of archiver services and a maker of hidden windows that relay the
 * archiver DLLs' progress messages. ProgramArchiverServices builds its set once, on first call,
 * from the shared loader, the system file system, the search-path lookup and the registry lookup
 * of the 7-Zip folder, and returns that same object on every later call. Each HiddenProgressWindow
 * shares one registered class and one registered message number per process, stores itself in the
 * window's user data at WM_NCCREATE, and forwards each matching message to its handler, answering
 * 1 or 0.
 */
#include "karvo/archive/win/archive_services_win.h"

#include <windows.h>

#include "karvo/archive/win/archiver_loader.h"
#include "platform/file_system.h"
#include "platform/win/wide.h"

namespace karvo::archive::win {

namespace {

// The installation folder of the 7z tools, as their installer records it.
std::string SevenZipFolder() {
  // The current user's key is read before the machine's, so a per-user installation wins; the
  // first root whose Path value reads successfully ends the search.
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    wchar_t buffer[MAX_PATH + 1] = {};
    // The size is in bytes and leaves the last wide character of the zeroed buffer unused, so the
    // text always ends in a terminator.
    DWORD size = sizeof buffer - sizeof(wchar_t);
    if (RegGetValueW(root, L"SOFTWARE\\7-ZIP", L"Path", RRF_RT_REG_SZ, nullptr, buffer, &size) == ERROR_SUCCESS)
      return karvo::win::Utf8(buffer);
  }
  // Empty when neither root holds the value.
  return {};
}

constexpr wchar_t kWindowClass[] = L"KarvoArchiveProgress";

class HiddenProgressWindow final : public ArchiveProgressWindow {
 public:
  explicit HiddenProgressWindow(std::function<bool(unsigned, const ExtractingInfoEx*)> handler)
      : handler_(std::move(handler)) {
    // The message number is registered once per process through the static and copied into each
    // window, because Procedure compares against the instance's copy.
    static const UINT message = RegisterWindowMessageA(kArchiverProgressMessage);
    message_ = message;
    // The class is registered once by this static initializer; its result is not checked, and a
    // failed registration leaves window_ null because CreateWindowExW then fails.
    static const ATOM registered = [] {
      WNDCLASSW window_class{};
      window_class.lpfnWndProc = Procedure;
      window_class.hInstance = GetModuleHandleW(nullptr);
      window_class.lpszClassName = kWindowClass;
      return RegisterClassW(&window_class);
    }();
    (void)registered;
    // HWND_MESSAGE makes a message-only window that is never shown and gets no broadcasts but
    // receives messages sent to its handle; `this` goes in as the creation parameter Procedure
    // picks up at WM_NCCREATE.
    window_ =
        CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), this);
  }
  ~HiddenProgressWindow() override {
    if (window_) DestroyWindow(window_);
  }
  WindowHandle Handle() const override { return window_; }

 private:
  // Messages that arrive before WM_NCCREATE find no pointer in the user data and go straight to
  // DefWindowProcW.
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
      auto* self = static_cast<HiddenProgressWindow*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<HiddenProgressWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Only the registered progress message reaches the handler; a true answer returns 1 to the
    // sender, false returns 0.
    if (self && message == self->message_)
      return self->handler_(static_cast<unsigned>(w), reinterpret_cast<const ExtractingInfoEx*>(l)) ? 1 : 0;
    return DefWindowProcW(window, message, w, l);
  }

  std::function<bool(unsigned, const ExtractingInfoEx*)> handler_;
  UINT message_ = 0;
  HWND window_ = nullptr;
};

}  // namespace

ArchiverServices& ProgramArchiverServices() {
  static ArchiverServices services = [] {
    ArchiverServices made;
    made.loader = SharedArchiverLoader();
    made.files = &SystemFileSystem();
    made.find_on_search_path = FindOnSearchPath;
    made.seven_zip_folder = SevenZipFolder;
    return made;
  }();
  return services;
}

ProgressWindowMaker HiddenProgressWindows() {
  return [](std::function<bool(unsigned, const ExtractingInfoEx*)> handler) -> std::unique_ptr<ArchiveProgressWindow> {
    return std::make_unique<HiddenProgressWindow>(std::move(handler));
  };
}

}  // namespace karvo::archive::win
