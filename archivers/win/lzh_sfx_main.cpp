// The self-extracting program of LZH archives: the archive is appended to this program. It asks for the
// folder to extract into (the program's own folder offered) and extracts there, or, started with
// "-d FOLDER", extracts into FOLDER without asking ("-q" also leaves out the closing message).
// The exit code is 0 when everything was extracted, 1 when the user cancelled, else the engine's code.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "archivers/engine_fs.h"
#include "archivers/lzh/lzh_format.h"
#include "archivers/operations.h"
#include "platform/win/wide.h"

namespace {

// Title shared by the folder dialog and every message box.
constexpr wchar_t kCaption[] = L"自己解凍書庫";
// Control id of the folder box: Item gives it to the edit control, and Procedure reads the typed
// folder back through it.
constexpr int kFolderEdit = 101;

// A dialog template built in memory: a label, the folder box, "展開" and "キャンセル".
class FolderDialog {
 public:
  explicit FolderDialog(std::wstring folder) : folder_(std::move(folder)) {}

  // Builds the template into words_ and shows it modally. Returns true only when the dialog ended
  // through the IDOK branch of Procedure, which has by then stored the typed text in folder_.
  // Closing the window, or DialogBoxIndirectParamW failing with -1, gives false.
  bool Ask() {
    // Sizes are in dialog units, and the item count 4 must equal the number of Item calls that
    // follow.
    Begin(DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 4, 0, 0, 260, 62, kCaption);
    // 0xFFFF before the atom marks a predefined class: 0x0082 is static, 0x0081 edit and 0x0080
    // button.
    Item(SS_LEFT | WS_CHILD | WS_VISIBLE, 7, 7, 246, 9, 0xFFFF, 0x0082, L"展開先のフォルダ(&F):");
    // The box starts out holding the folder given to the constructor.
    Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_CHILD | WS_VISIBLE, 7, 19, 246, 13, kFolderEdit, 0x0081,
         folder_.c_str());
    Item(BS_DEFPUSHBUTTON | WS_TABSTOP | WS_CHILD | WS_VISIBLE, 146, 40, 50, 14, IDOK, 0x0080, L"展開");
    Item(BS_PUSHBUTTON | WS_TABSTOP | WS_CHILD | WS_VISIBLE, 203, 40, 50, 14, IDCANCEL, 0x0080, L"キャンセル");
    // this travels as the init parameter so that WM_INITDIALOG can store it for Procedure.
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<DLGTEMPLATE*>(words_.data()), nullptr,
                                   Procedure, reinterpret_cast<LPARAM>(this)) == IDOK;
  }
  const std::wstring& folder() const { return folder_; }

 private:
  // Each item template must start on a DWORD boundary, and an even count of WORDs keeps it there
  // relative to the template's start.
  void Align() {
    while (words_.size() % 2) words_.push_back(0);
  }
  // Copies UTF-16 text with its zero terminator, as the template expects for titles and font
  // names.
  void Text(const wchar_t* text) {
    for (; *text; ++text) words_.push_back(static_cast<WORD>(*text));
    words_.push_back(0);
  }
  // Low word first, giving the little-endian DWORD the template layout needs.
  void Dword(DWORD value) {
    words_.push_back(LOWORD(value));
    words_.push_back(HIWORD(value));
  }
  // Writes the DLGTEMPLATE header: style, extended style 0, item count and rectangle, then menu,
  // class and title. Because DS_SETFONT is set, the point size and font name follow.
  void Begin(DWORD style, WORD items, short x, short y, short cx, short cy, const wchar_t* caption) {
    Dword(style);
    Dword(0);
    for (WORD w : {items, static_cast<WORD>(x), static_cast<WORD>(y), static_cast<WORD>(cx), static_cast<WORD>(cy)})
      words_.push_back(w);
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the standard class
    Text(caption);
    // Point size of the font.
    words_.push_back(9);
    Text(L"MS UI Gothic");
  }
  // Writes one DLGITEMTEMPLATE: style, extended style 0, rectangle and id, then the class as the
  // 0xFFFF marker plus an atom, then the text and a zero creation-data size.
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom, const wchar_t* text) {
    Align();
    Dword(style);
    Dword(0);
    for (WORD w : {static_cast<WORD>(x), static_cast<WORD>(y), static_cast<WORD>(cx), static_cast<WORD>(cy), id})
      words_.push_back(w);
    words_.push_back(0xFFFF);
    words_.push_back(atom);
    Text(text);
    words_.push_back(0);  // no creation data
  }

  // self is null until WM_INITDIALOG stores it. Messages that arrive before that fall to the
  // default branch and never touch it.
  static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<FolderDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
      case WM_INITDIALOG: SetWindowLongPtrW(dialog, DWLP_USER, l); return TRUE;
      case WM_COMMAND:
        if (LOWORD(w) == IDOK) {
          // Reads the length first so the buffer has room for the text plus its terminator, then
          // trims the terminator: a 4-character path gets a 5-character buffer and is cut back to
          // 4.
          const int length = GetWindowTextLengthW(GetDlgItem(dialog, kFolderEdit));
          std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
          GetDlgItemTextW(dialog, kFolderEdit, text.data(), length + 1);
          text.resize(static_cast<std::size_t>(length));
          self->folder_ = text;
          EndDialog(dialog, IDOK);
          return TRUE;
        }
        if (LOWORD(w) == IDCANCEL) {
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        }
        break;
      default: break;
    }
    // FALSE leaves the message to the default dialog handling.
    return FALSE;
  }

  std::wstring folder_;
  std::vector<WORD> words_;
};

// GetModuleFileNameW returns the buffer size when it truncates, so the buffer doubles (260, 520,
// ...) until the returned count is smaller than the buffer.
std::wstring OwnPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  using namespace karvo::arc;
  int argc = 0;
  // argv may be null, in which case no options are read. A trailing -d without a folder is
  // ignored, unknown arguments are skipped, and a later -d replaces an earlier one.
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::wstring folder;
  bool quiet = false;
  for (int i = 1; argv && i < argc; ++i) {
    const std::wstring arg = argv[i];
    if ((arg == L"-d" || arg == L"/d") && i + 1 < argc)
      folder = argv[++i];
    else if (arg == L"-q" || arg == L"/q")
      quiet = true;
  }
  const std::wstring self = OwnPath();
  std::unique_ptr<lzh::LzhReader> reader;
  // The archive is read from this program's own file; when none can be opened, the program ends
  // with kErrorNotArcFile.
  if (lzh::LzhReader::Open(SystemFs().OpenRead(karvo::win::Utf8(self)), reader) != kOk) {
    if (!quiet) MessageBoxW(nullptr, L"このプログラムには書庫が付いていません。", kCaption, MB_ICONERROR);
    return kErrorNotArcFile;
  }
  // An empty folder means asking, whether no -d was given or -d gave an empty value.
  if (folder.empty()) {
    // Offers the folder holding the program, that is, everything before the last backslash or
    // slash.
    FolderDialog dialog(self.substr(0, self.find_last_of(L"\\/")));
    // Cancelling ends here, before any folder is created.
    if (!dialog.Ask()) return 1;
    folder = dialog.folder();
  }
  ExtractJob job;
  // use_paths keeps the stored folders below the destination.
  job.destination = karvo::win::Utf8(folder);
  job.use_paths = true;
  std::string log;
  // The destination, together with any missing parent folders, is created before extraction
  // starts.
  if (!SystemFs().MakeFolders(job.destination)) {
    if (!quiet) MessageBoxW(nullptr, (L"フォルダを作成できません: " + folder).c_str(), kCaption, MB_ICONERROR);
    return kErrorMakeDirectory;
  }
  // No progress reporting. The engine's messages collect in log, which is shown only if extraction
  // fails.
  const int result = ExtractEntries(*reader, SystemFs(), job, nullptr, log);
  if (!quiet) {
    if (result == kOk)
      MessageBoxW(nullptr, (folder + L" に展開しました。").c_str(), kCaption, MB_ICONINFORMATION);
    else
      MessageBoxW(nullptr, karvo::win::Wide("展開できませんでした。\r\n" + log).c_str(), kCaption, MB_ICONERROR);
  }
  return result;
}
