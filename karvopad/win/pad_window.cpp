// KarvoPad's main window (see pad_window.h).
#include "karvopad/win/pad_window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <cctype>

#include "editor/win/edit_glyphs.h"
#include "editor/win/editor_keys_dialog.h"
#include "editor/win/grep_dialog.h"
#include "editor/win/print_text.h"
#include "editor/win/type_settings_dialog.h"
#include "karvopad/pad_texts.h"
#include "karvopad/win/pad_ids.h"
#include "platform/app_locations.h"
#include "platform/edit/search.h"
#include "platform/settings/ini_document.h"
#include "platform/settings/registry_store.h"
#include "platform/text/codepage.h"
#include "platform/text/paths.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

// Panels 0 to 3 as StatusText fills them: caret position, modified mark, insert or overwrite, and
// box selection.
constexpr int kStatusPanels = 4;
// Registry section that holds the three recent files, FILE1 to FILE3.
constexpr std::string_view kOptions = "Options";

namespace menu {
// The captions are also the keys by which MenuItemId, the tool bar and the key table find items. A
// caption that already has a tab carries a fixed shortcut, and ApplyShortcuts and RunShortcut
// leave it out of the key table.
constexpr std::string_view kFile = "ファイル(&F)";
constexpr std::string_view kNew = "新規作成(&N)";
constexpr std::string_view kOpen = "開く(&O)...";
constexpr std::string_view kSave = "上書き保存(&S)";
constexpr std::string_view kSaveAs = "名前をつけて保存(&A)...";
constexpr std::string_view kPrint = "印刷(&P)...";
constexpr std::string_view kSaveAndExit = "保存して終了(&E)";
constexpr std::string_view kExit = "終了(&X)";
constexpr std::string_view kEdit = "編集(&E)";
constexpr std::string_view kUndo = "元に戻す(&U)";
constexpr std::string_view kRedo = "やり直し(&R)";
constexpr std::string_view kCut = "切り取り(&T)";
constexpr std::string_view kCopy = "コピー(&C)";
constexpr std::string_view kPaste = "貼り付け(&P)";
constexpr std::string_view kOverwrite = "上書き(&O)\tIns";
constexpr std::string_view kBox = "矩形選択(&K)";
constexpr std::string_view kSearch = "検&索(&S)";
constexpr std::string_view kFind = "検索(&F)";
constexpr std::string_view kReplace = "置換(&R)";
constexpr std::string_view kPrevious = "上候補(&P)";
constexpr std::string_view kNext = "下候補(&N)";
constexpr std::string_view kTop = "ファイルの先頭(&T)\tCtrl+Home";
constexpr std::string_view kBottom = "ファイルの最後(&E)\tCtrl+End";
constexpr std::string_view kGrep = "複数ファイルから検索(&G)";
constexpr std::string_view kMacro = "マクロ(&M)";
constexpr std::string_view kMacroRecord = "キー操作の記録・再生(&R)";
constexpr std::string_view kMacroPlay = "キー操作の再生(&P)";
constexpr std::string_view kMacroSave = "キー操作の保存(&S)";
constexpr std::string_view kMacroLoad = "キー操作の読込(&L)";
constexpr std::string_view kOption = "オプション(&O)";
constexpr std::string_view kFileType = "ファイルタイプ(&F)";
constexpr std::string_view kTypeSettings = "ファイルタイプ別の設定(&C)";
constexpr std::string_view kKeys = "キー設定(&K)";
constexpr std::string_view kTagJump = "タグジャンプ(&T)";
constexpr std::string_view kWindow = "ウィンドウ(&W)";
constexpr std::string_view kSplit = "２つに分割(&D)";
constexpr std::string_view kHelp = "ヘルプ(&H)";
constexpr std::string_view kHelpItem = "KARVOPADヘルプ(&P)";
constexpr std::string_view kAbout = "KarvoPadについて(&A)";
}  // namespace menu

// The tool bar: each button runs a menu item; a separator has no item.
struct PadTool {
  int glyph;
  std::string_view hint;
  std::string_view item;
};
// A separator is recognised by its empty item, not by its glyph; BuildToolBar tests tool.item.
constexpr PadTool kSeparator{-1, {}, {}};
// The order here is the tool bar's button index order, and tool_items_ keeps each button's item
// caption at the same index.
constexpr PadTool kTools[] = {
    {edit_glyphs::kNew, "新規作成", menu::kNew},       {edit_glyphs::kOpen, "開く", menu::kOpen},
    {edit_glyphs::kSave, "上書き保存", menu::kSave},   kSeparator,
    {edit_glyphs::kUndo, "元に戻す", menu::kUndo},     kSeparator,
    {edit_glyphs::kCopy, "コピー", menu::kCopy},       {edit_glyphs::kCut, "切り取り", menu::kCut},
    {edit_glyphs::kPaste, "貼り付け", menu::kPaste},   kSeparator,
    {edit_glyphs::kFind, "検索", menu::kFind},         {edit_glyphs::kReplace, "置換", menu::kReplace},
    {edit_glyphs::kNextHit, "下候補", menu::kNext},    kSeparator,
    {edit_glyphs::kSplit, "２つに分割", menu::kSplit},
};

// Returns the caption up to the first tab, so "上書き(&O)\tIns" gives "上書き(&O)". With no tab, find
// returns npos and substr keeps the whole caption.
std::string WithoutShortcut(std::string_view caption) { return std::string(caption.substr(0, caption.find('\t'))); }

// Each '|' becomes '\0' and one more '\0' is pushed. With the string's own terminator, "A|*.a" is
// handed over as A\0*.a\0\0, the double null that ends the filter list.
std::wstring FilterText(std::string_view filter) {
  std::wstring text = win::Wide(filter);
  std::replace(text.begin(), text.end(), L'|', L'\0');
  text.push_back(L'\0');
  return text;
}

// The default launcher starts another instance of this program. ShellExecuteW reports success with
// a value above 32. An empty folder is passed as null, so no working folder is set for the new
// process.
bool StartSelf(const std::string& arguments, const std::string& working_folder) {
  const std::wstring program = win::WidePath(Locations().program_path);
  const std::wstring args = win::Wide(arguments);
  const std::wstring folder = win::WidePath(working_folder);
  const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(
      nullptr, nullptr, program.c_str(), args.c_str(), folder.empty() ? nullptr : folder.c_str(), SW_SHOWNORMAL));
  return result > 32;
}

}  // namespace

// The launcher starts other instances for the new window, grep and tag jump. When none is given,
// StartSelf is used.
PadWindow::PadWindow(Prompter& prompter, FileSystem& files, Launcher launcher)
    : prompter_(prompter), files_(files), launcher_(std::move(launcher)), keys_(DefaultEditorKeys()) {
  if (!launcher_) launcher_ = StartSelf;
}

PadWindow::~PadWindow() {
  if (hwnd()) Destroy();
}

std::string PadWindow::KeyFilePath() { return ReplaceExtension(Locations().program_path, ".ini"); }
std::string PadWindow::TypeFilePath() { return ReplaceExtension(Locations().program_path, ".typ"); }
std::string PadWindow::PrintFilePath() { return PrintSettingsPath(Locations().program_path); }

// The order matters. Keys and types must be loaded before BuildMenu, which takes its shortcuts
// from keys_ and its type items from types_. The menu must exist before the window that is created
// with it. The status bar and tool bar must exist before Layout places the editor between them.
// store_ may be null, in which case grep settings and recent files are skipped.
bool PadWindow::Create() {
  store_ = OpenUserRegistryStore(Locations().editor_registry_root);
  LoadKeys();
  print_.Load(PrintFilePath());
  types_ = LoadTypeList(files_, store_.get(), TypeFilePath(), ProgramFile("Delphi.Def"));
  if (store_) {
    // A start folder in the stored grep settings means this instance is to run a grep; Start runs
    // it and then clears the setting.
    GrepSettings grep = LoadGrepSettings(*store_);
    grep_start_ = grep.start_folder;
  }
  LoadRecent();
  BuildMenu();
  CreateParams params;
  params.class_name = L"TKVEDForm";
  params.caption = std::string(pad_texts::kUntitled) + std::string(pad_texts::kCaptionSuffix);
  params.menu_or_id = menu_;
  params.width = 760;
  params.height = 560;
  if (!Window::Create(params)) return false;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  status_ = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, hwnd(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_PAD_STATUS)), nullptr, nullptr);
  BuildToolBar();
  // Right edges of the panels in pixels, so the panels span 0–90, 90–140, 140–190 and 190–240.
  const int widths[kStatusPanels] = {90, 140, 190, 240};
  SendMessageW(status_, SB_SETPARTS, kStatusPanels, reinterpret_cast<LPARAM>(widths));
  if (!editor_.Create(hwnd(), 0, 0, 100, 100)) return false;
  // Caret moves, text changes and selection mode changes all refresh the status bar.
  editor_.events.caret_moved = [this] { UpdateStatus(); };
  editor_.events.change = [this] { UpdateStatus(); };
  editor_.events.selection_mode_changed = [this] { UpdateStatus(); };
  // Returning true consumes the key. Ctrl+Y and Ins are handled before the key table, so a table
  // entry on either key never runs. Keys taken by these two or by a shortcut are not recorded;
  // only keys passed on to the editor become kKey macro steps.
  editor_.events.key_down = [this](UINT vk, UINT shift) {
    if (vk == 'Y' && shift == kEditorKeyCtrl) {
      DeleteLine();
      return true;
    }
    if (vk == VK_INSERT && shift == 0) {
      editor_.SetOverwrite(!editor_.Overwrite());
      UpdateStatus();
      return true;
    }
    if (RunShortcut(vk, shift)) return true;
    if (recording_) macro_.push_back({MacroStep::kKey, vk, shift});
    return false;
  };
  editor_.events.key_press = [this](wchar_t ch) {
    // Characters are recorded as kChar steps, and returning false lets the editor insert them.
    if (recording_) macro_.push_back({MacroStep::kChar, static_cast<uint32_t>(ch), 0});
    return false;
  };
  editor_.events.wheel = [this](int delta) {
    // Each started notch of 120 counts as a row, rounded away from zero. Delta 120 scrolls up 1
    // row, 121 scrolls up 2, and -240 scrolls down 2.
    editor_.ScrollRows(delta > 0 ? -(delta + 119) / 120 : (-delta + 119) / 120);
    return true;
  };
  // A mail link gets "mailto:" in front; the shell opens either kind with its default handler.
  editor_.events.link_click = [](const std::string& link, bool mail) {
    const std::wstring target = win::Wide(mail ? "mailto:" + link : link);
    ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  };
  // The first type's view settings apply until a loaded file picks its own.
  SelectType(0);
  Layout();
  UpdateStatus();
  return true;
}

// When ParseJumpArgument finds a line in the first argument, the path is the second argument;
// otherwise the first argument is the path. TagJump launches new instances with exactly such a
// pair.
void PadWindow::Start(const std::vector<std::string>& arguments) {
  if (!arguments.empty()) {
    const std::optional<size_t> line = ParseJumpArgument(arguments[0]);
    const std::string path = line ? (arguments.size() >= 2 ? arguments[1] : std::string()) : arguments[0];
    // An unreadable file is reported and no jump happens. A jump argument with no path opens
    // nothing.
    if (!path.empty() && !LoadFile(path)) {
      prompter_.Ask({std::string(pad_texts::kCannotRead) + path, "", PromptIcon::Error, PromptButtons::Ok});
    } else if (line && !path.empty()) {
      JumpToLine(*line);
    }
  }
  // Only the first stored text and the first stored mask are used for the start-up grep.
  if (grep_start_ && store_) {
    GrepSettings settings = LoadGrepSettings(*store_);
    GrepRequest request;
    request.root = *grep_start_;
    if (!settings.texts.empty()) request.text = settings.texts.front();
    if (!settings.masks.empty()) request.mask = settings.masks.front();
    request.options = settings.options;
    RunGrep(request);
    // The start folder is cleared in the store, so a later plain start does not grep again.
    ClearGrepStart(*store_);
    grep_start_.reset();
  }
  editor_.SetFocus();
}

// --- Window ---

LRESULT PadWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE: Layout(); return 0;
    case WM_SETFOCUS: editor_.SetFocus(); return 0;
    case WM_COMMAND: {
      const UINT id = LOWORD(wparam);
      // Recent-file ids lie outside the item range and map to recent_ by their offset from
      // IDM_PAD_RECENT1.
      if (id >= IDM_PAD_RECENT1 && id <= IDM_PAD_RECENT3) {
        const size_t index = id - IDM_PAD_RECENT1;
        if (index < recent_.size()) OpenFile(recent_[index]);
        return 0;
      }
      if (id >= IDM_PAD_FIRST && id < IDM_PAD_FIRST + items_.size()) {
        // The function is copied before it runs, because a run such as EditTypes clears and
        // rebuilds items_ and would otherwise destroy the function while it executes.
        const std::function<void()> run = items_[id - IDM_PAD_FIRST].run;
        if (run) run();
        return 0;
      }
      break;
    }
    case WM_CLOSE:
      // The window stays open when PrepareClose refuses.
      if (PrepareClose()) Destroy();
      return 0;
    default: break;
  }
  return Window::HandleMessage(message, wparam, lparam);
}

void PadWindow::OnDestroyed() {
  if (quit_when_closed_) PostQuitMessage(0);
}

void PadWindow::Layout() {
  // WM_SIZE can arrive while Create is still running, before the status bar exists.
  if (!hwnd() || !status_) return;
  // Sent WM_SIZE, the status bar sizes itself. The tool bar then sits on top, and the editor takes
  // the space in between, clamped to height 0.
  SendMessageW(status_, WM_SIZE, 0, 0);
  RECT client{}, bar{};
  GetClientRect(hwnd(), &client);
  GetWindowRect(status_, &bar);
  const int bar_height = bar.bottom - bar.top;
  const int tools_height = tool_bar_.hwnd() ? tool_bar_.Height() : 0;
  if (tool_bar_.hwnd()) MoveWindow(tool_bar_.hwnd(), 0, 0, client.right, tools_height, TRUE);
  editor_.Move(0, tools_height, client.right, std::max<int>(client.bottom - bar_height - tools_height, 0));
}

void PadWindow::BuildToolBar() {
  win::ToolBarLook look;
  look.glyphs16 = edit_glyphs::kStrip16;
  look.glyphs32 = edit_glyphs::kStrip32;
  look.glyph_count = edit_glyphs::kCount;
  // The window still works without the tool bar, through the menus and keys.
  if (!tool_bar_.Create(hwnd(), look)) return;  // the window works without it, from the menus and keys
  std::vector<win::ToolItem> items;
  tool_items_.clear();
  for (const PadTool& tool : kTools) {
    win::ToolItem item;
    item.kind = tool.item.empty() ? win::ToolItemKind::kSeparator : win::ToolItemKind::kPush;
    item.glyph = tool.glyph;
    item.hint = std::string(tool.hint);
    items.push_back(std::move(item));
    // Each entry matches the tool bar item at the same index; separators get an empty caption.
    tool_items_.push_back(WithoutShortcut(tool.item));
  }
  tool_bar_.Build(items);
  tool_bar_.SetOnPress([this](size_t index) {
    // A press goes through RunMenuItem, so a button whose menu item is grayed does nothing.
    if (index < tool_items_.size() && !tool_items_[index].empty()) RunMenuItem(tool_items_[index]);
  });
  // The Save button takes the state the Save menu item already has.
  EnableSave(MenuItemEnabled(WithoutShortcut(menu::kSave)));
}

// Keeps the Save menu item and the Save tool button in the same state.
void PadWindow::EnableSave(bool enabled) {
  const std::string save = WithoutShortcut(menu::kSave);
  EnableMenuItem(menu_, MenuItemId(save), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  for (size_t i = 0; i < tool_items_.size(); ++i)
    if (tool_items_[i] == save) tool_bar_.SetEnabled(i, enabled);
}

// --- Menus and keys ---

HMENU PadWindow::AddPopup(HMENU bar, std::string_view caption) {
  HMENU popup = CreatePopupMenu();
  AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), win::Wide(caption).c_str());
  return popup;
}

void PadWindow::AddItem(HMENU popup, std::string_view caption, std::function<void()> run) {
  // Ids are IDM_PAD_FIRST plus the position in items_, so HandleMessage and RunMenuItem index
  // items_ by id minus IDM_PAD_FIRST. Ids 5700 to 5789 leave room for 90 items.
  const UINT id = IDM_PAD_FIRST + static_cast<UINT>(items_.size());
  if (id > IDM_PAD_LAST) return;  // a type list too long for the menu: the last types are not offered
  AppendMenuW(popup, MF_STRING, id, win::Wide(caption).c_str());
  items_.push_back({id, std::string(caption), std::move(run)});
}

// Must run with items_ empty, since ids follow items_.size(); EditTypes clears it first. The menu
// ends with Save grayed and the key table's shortcuts added to the captions.
void PadWindow::BuildMenu() {
  menu_ = CreateMenu();
  file_menu_ = AddPopup(menu_, menu::kFile);
  AddItem(file_menu_, menu::kNew, [this] { NewWindow(); });
  AddItem(file_menu_, menu::kOpen, [this] {
    const std::string path = AskFileName(false);
    if (!path.empty()) OpenFile(path);
  });
  AddItem(file_menu_, menu::kSave, [this] { Save(); });
  AddItem(file_menu_, menu::kSaveAs, [this] { SaveAs(); });
  AppendMenuW(file_menu_, MF_SEPARATOR, 0, nullptr);
  AddItem(file_menu_, menu::kPrint, [this] { Print(); });
  AppendMenuW(file_menu_, MF_SEPARATOR, 0, nullptr);
  AddItem(file_menu_, menu::kSaveAndExit, [this] {
    if (!file_path_.empty() && Save() && PrepareClose()) Destroy();
  });
  AddItem(file_menu_, menu::kExit, [this] { PostMessageW(hwnd(), WM_CLOSE, 0, 0); });
  AppendMenuW(file_menu_, MF_SEPARATOR, 0, nullptr);
  // The recent files follow this position, after the last separator of the File menu.
  recent_first_position_ = static_cast<size_t>(GetMenuItemCount(file_menu_));
  RebuildRecentMenu();

  HMENU edit_menu = AddPopup(menu_, menu::kEdit);
  AddItem(edit_menu, menu::kUndo, [this] { editor_.Undo(); });
  AddItem(edit_menu, menu::kRedo, [this] { editor_.Redo(); });
  AppendMenuW(edit_menu, MF_SEPARATOR, 0, nullptr);
  AddItem(edit_menu, menu::kCut, [this] { editor_.CutToClipboard(); });
  AddItem(edit_menu, menu::kCopy, [this] { editor_.CopyToClipboard(); });
  AddItem(edit_menu, menu::kPaste, [this] { editor_.PasteFromClipboard(); });
  AppendMenuW(edit_menu, MF_SEPARATOR, 0, nullptr);
  AddItem(edit_menu, menu::kOverwrite, [this] {
    editor_.SetOverwrite(!editor_.Overwrite());
    UpdateStatus();
  });
  AddItem(edit_menu, menu::kBox, [this] {
    editor_.SetSelectionMode(editor_.GetSelectionMode() == edit::SelectionMode::kBox ? edit::SelectionMode::kNormal
                                                                                     : edit::SelectionMode::kBox);
  });

  HMENU search = AddPopup(menu_, menu::kSearch);
  AddItem(search, menu::kFind, [this] { Find(); });
  AddItem(search, menu::kReplace, [this] { Replace(); });
  AddItem(search, menu::kPrevious, [this] { FindAgain(false); });
  AddItem(search, menu::kNext, [this] { FindAgain(true); });
  AppendMenuW(search, MF_SEPARATOR, 0, nullptr);
  AddItem(search, menu::kTop, [this] { editor_.SetCaret(0, 0); });
  AddItem(search, menu::kBottom, [this] { editor_.MoveCaretToDocumentEnd(); });
  AppendMenuW(search, MF_SEPARATOR, 0, nullptr);
  AddItem(search, menu::kGrep, [this] { AskGrep(); });

  HMENU macro = AddPopup(menu_, menu::kMacro);
  AddItem(macro, menu::kMacroRecord, [this] { ToggleMacroRecording(); });
  AddItem(macro, menu::kMacroPlay, [this] { PlayMacro(); });
  AddItem(macro, menu::kMacroSave, [this] { files_.WriteFileAtomic(ProgramFile("Key.mac"), WriteKeyMacro(macro_)); });
  AddItem(macro, menu::kMacroLoad, [this] {
    const std::optional<std::string> text = files_.ReadFile(ProgramFile("Key.mac"));
    if (!text) return;
    // A file that ReadKeyMacro cannot parse leaves the current macro unchanged.
    if (std::optional<std::vector<MacroStep>> steps = ReadKeyMacro(*text)) macro_ = std::move(*steps);
  });

  HMENU options = AddPopup(menu_, menu::kOption);
  type_menu_ = AddPopup(options, menu::kFileType);
  // Each type gets an item that selects its index. These items are the first entries of
  // type_menu_, in the types' order, which lets SelectType check one by position.
  for (size_t i = 0; i < types_.names.size(); ++i) AddItem(type_menu_, types_.names[i], [this, i] { SelectType(i); });
  AddItem(options, menu::kTypeSettings, [this] { EditTypes(); });
  AddItem(options, menu::kKeys, [this] { EditKeys(); });
  AddItem(options, menu::kTagJump, [this] { TagJump(); });

  HMENU window = AddPopup(menu_, menu::kWindow);
  AddItem(window, menu::kSplit, [this] { editor_.SetSplit(!editor_.Split()); });

  HMENU help = AddPopup(menu_, menu::kHelp);
  AddItem(help, menu::kHelpItem, {});
  AddItem(help, menu::kAbout, [this] {
    prompter_.Ask({std::string(pad_texts::kAbout), std::string(pad_texts::kAboutCaption), PromptIcon::Information,
                   PromptButtons::Ok});
  });
  // Save stays grayed until a file is loaded or saved; after a rebuild, EditTypes enables it again
  // when a file is open.
  EnableSave(false);
  ApplyShortcuts();
}

UINT PadWindow::MenuItemId(std::string_view caption) const {
  // A caption matches with or without its shortcut, so "上書き(&O)" and "上書き(&O)\tIns" both find the
  // overwrite item.
  for (const MenuItem& item : items_)
    if (WithoutShortcut(item.caption) == caption || item.caption == caption) return item.id;
  return 0;
}

bool PadWindow::MenuItemEnabled(std::string_view caption) const {
  const UINT id = MenuItemId(caption);
  // A caption with no item counts as disabled.
  return id && !(GetMenuState(menu_, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
}

bool PadWindow::RunMenuItem(std::string_view caption) {
  const UINT id = MenuItemId(caption);
  if (!id || !MenuItemEnabled(caption)) return false;
  // Copied before running for the same reason as in HandleMessage: the run may rebuild items_.
  const std::function<void()> run = items_[id - IDM_PAD_FIRST].run;
  if (run) run();
  return true;
}

// Every item's caption with the shortcut the key table gives it.
void PadWindow::ApplyShortcuts() {
  for (const MenuItem& item : items_) {
    std::string text = item.caption;
    if (text.find('\t') == std::string::npos) {
      if (const std::optional<EditorKey> key = ShortcutForItem(keys_, item.caption)) {
        text += '\t';
        text.append(EditorKeyText(key->key, key->shift));
      }
    }
    // Only the grayed bit of the current state is kept. Without it, ModifyMenuW would reset a
    // grayed item such as Save to enabled.
    const UINT state = GetMenuState(menu_, item.id, MF_BYCOMMAND) & MF_GRAYED;
    ModifyMenuW(menu_, item.id, MF_BYCOMMAND | MF_STRING | state, item.id, win::Wide(text).c_str());
  }
  if (hwnd()) DrawMenuBar(hwnd());
}

// The first item whose key table entry matches both key and shift wins. A grayed item still
// consumes the key, so the key never reaches the editor.
bool PadWindow::RunShortcut(UINT code, UINT shift) {
  for (const MenuItem& item : items_) {
    if (item.caption.find('\t') != std::string::npos) continue;
    const std::optional<EditorKey> key = ShortcutForItem(keys_, item.caption);
    if (!key || key->key != code || key->shift != shift) continue;
    if (GetMenuState(menu_, item.id, MF_BYCOMMAND) & MF_GRAYED) return true;
    if (item.run) item.run();
    return true;
  }
  return false;
}

// The key file: sections "KEY1", "KEY2", … up to the first without "COMM".
void PadWindow::LoadKeys() {
  // Starts from the defaults, resized to kPadKeyRoom entries, with any added entries
  // value-initialized. Each section read replaces one entry in order, so KEY1 replaces the first
  // default, and entries after the last section keep what they had.
  keys_ = DefaultEditorKeys();
  keys_.resize(kPadKeyRoom);
  const std::optional<std::string> bytes = files_.ReadFile(KeyFilePath());
  if (!bytes) return;
  const IniDocument ini = IniDocument::Parse(*bytes);
  for (size_t k = 0; k < keys_.size(); ++k) {
    const std::string section = "KEY" + std::to_string(k + 1);
    const std::optional<std::string> caption = ini.Get(section, "COMM");
    if (!caption) break;
    EditorKey& entry = keys_[k];
    entry.caption = *caption;
    // A missing or unparsable Key value gives 0.
    entry.key = static_cast<uint16_t>(ParseStoredInt(ini.Get(section, "Key").value_or("0")).value_or(0));
    entry.shift = 0;
    // Only the value "1" sets a modifier; any other value leaves it off.
    if (ini.Get(section, "SHIFT").value_or("0") == "1") entry.shift |= kEditorKeyShift;
    if (ini.Get(section, "CTRL").value_or("0") == "1") entry.shift |= kEditorKeyCtrl;
  }
}

// The existing file is parsed first so that other sections and values survive. Entries are written
// up to the first one with an empty caption.
void PadWindow::SaveKeys() {
  const std::string path = KeyFilePath();
  IniDocument ini = IniDocument::Parse(files_.ReadFile(path).value_or(""));
  for (size_t k = 0; k < keys_.size() && !keys_[k].caption.empty(); ++k) {
    const std::string section = "KEY" + std::to_string(k + 1);
    ini.Set(section, "COMM", keys_[k].caption);
    ini.Set(section, "Key", std::to_string(keys_[k].key));
    ini.Set(section, "SHIFT", (keys_[k].shift & kEditorKeyShift) ? "1" : "0");
    ini.Set(section, "CTRL", (keys_[k].shift & kEditorKeyCtrl) ? "1" : "0");
  }
  files_.WriteFileAtomic(path, ini.Serialize());
}

bool PadWindow::AskPrintSettings() { return print_.Ask(hwnd(), file_path_); }

bool PadWindow::Print() {
  // Cancelling the settings prints nothing. The page title is the file path, or kUntitled when
  // there is no file.
  if (!AskPrintSettings()) return false;
  return PrintEditorText(hwnd(), editor_, file_path_.empty() ? std::string(pad_texts::kUntitled) : file_path_,
                         file_path_, print_.settings());
}

// On OK the new table takes effect at once in the captions and shortcuts. It is written to the key
// file only by PrepareClose.
bool PadWindow::EditKeys() {
  EditorKeysDialog dialog(keys_);
  if (!dialog.Run(hwnd())) return false;
  keys_ = dialog.table();
  ApplyShortcuts();
  return true;
}

// The menu is made again when the type list changed: its type items follow the list.
void PadWindow::EditTypes() {
  // The applied type is remembered by name, because the edited list may reorder or drop types. A
  // name that is gone falls back to type 0.
  const std::string applied = type_ < types_.names.size() ? types_.names[type_] : std::string(kDefaultType);
  types_ = EditTypeList(hwnd(), prompter_, files_, Locations().editor_registry_root, TypeFilePath(), types_);
  const auto kept = std::find(types_.names.begin(), types_.names.end(), applied);
  const size_t type = kept == types_.names.end() ? 0 : static_cast<size_t>(kept - types_.names.begin());
  // The old menu is destroyed only after the new one is attached, so the window never holds a
  // destroyed menu.
  HMENU old = menu_;
  items_.clear();
  BuildMenu();
  SetMenu(hwnd(), menu_);
  DestroyMenu(old);
  // BuildMenu grays Save, so it is enabled again when a file is open.
  if (!file_path_.empty()) EnableSave(true);
  SelectType(type);
}

void PadWindow::SelectType(size_t index) {
  // An index outside the settings list is ignored, and the current type stays.
  if (index >= types_.settings.size()) return;
  type_ = index;
  editor_.SetViewSettings(types_.settings[index]);
  // Type items take positions 0 to n-1 of type_menu_, so the radio check goes by position.
  if (type_menu_ && !types_.names.empty()) {
    CheckMenuRadioItem(type_menu_, 0, static_cast<UINT>(types_.names.size() - 1), static_cast<UINT>(index),
                       MF_BYPOSITION);
  }
}

// --- Recent files ---

void PadWindow::LoadRecent() {
  // Empty entries are skipped: with FILE1 empty and FILE2 set, the list has one entry.
  recent_.clear();
  if (!store_) return;
  for (int i = 1; i <= 3; ++i) {
    const std::string path = store_->ReadString(kOptions, "FILE" + std::to_string(i), "");
    if (!path.empty()) recent_.push_back(path);
  }
}

// Unless the path is already first: the list shifts down and the path goes first (a path that was
// second or third is then listed twice, as the recent list always did).
void PadWindow::RememberRecent(const std::string& path) {
  if (!recent_.empty() && recent_.front() == path) return;
  recent_.insert(recent_.begin(), path);
  // At most three paths are kept.
  if (recent_.size() > 3) recent_.resize(3);
  if (store_) {
    // All three slots are written, with blanks for unused ones, so a shorter list clears old
    // entries.
    for (size_t i = 0; i < 3; ++i)
      store_->Write(kOptions, "FILE" + std::to_string(i + 1), i < recent_.size() ? recent_[i] : "");
    store_->Commit();
  }
  RebuildRecentMenu();
}

void PadWindow::RebuildRecentMenu() {
  if (!file_menu_) return;
  // The three recent ids are removed, and the list is appended in order with ids from
  // IDM_PAD_RECENT1, which HandleMessage maps back to recent_.
  for (UINT id = IDM_PAD_RECENT1; id <= IDM_PAD_RECENT3; ++id) DeleteMenu(file_menu_, id, MF_BYCOMMAND);
  for (size_t i = 0; i < recent_.size(); ++i) {
    AppendMenuW(file_menu_, MF_STRING, IDM_PAD_RECENT1 + static_cast<UINT>(i), win::Wide(recent_[i]).c_str());
  }
  if (hwnd()) DrawMenuBar(hwnd());
}

// --- Files ---

bool PadWindow::LoadFile(const std::string& path) {
  std::optional<std::string> bytes = files_.ReadFile(path);
  if (!bytes) return false;
  // The old text is cleared before SelectType applies the new type's view settings.
  editor_.Lines().SetText({});
  SelectType(ChooseType(types_.settings, path));
  // Byte for byte: a byte 26 is part of the text (shown as a mark) and is written back as it was.
  editor_.Lines().SetText(std::move(*bytes));
  editor_.SetModified(false);
  editor_.SetCaret(0, 0);
  file_path_ = path;
  // The grep root is cleared, so TagJump takes paths on the lines as they stand.
  grep_root_.clear();
  EnableSave(true);
  UpdateCaption();
  RememberRecent(path);
  UpdateStatus();
  return true;
}

// The ".bak" copy is the text just loaded, written through a temporary file; it is never written over
// the file itself (a file that already ends in ".bak").
bool PadWindow::OpenFile(const std::string& path) {
  // A missing file is ignored without a message.
  if (!files_.FileExists(path)) return false;
  // If the user chose to save and the save failed, the open stops and the current text stays.
  if (!AskSaveIfModified()) return false;
  if (!LoadFile(path)) {
    prompter_.Ask({std::string(pad_texts::kCannotRead) + path, "", PromptIcon::Error, PromptButtons::Ok});
    return false;
  }
  const std::string backup = ReplaceExtension(path, ".bak");
  // Compares lowercased bytes, so "memo.BAK" and its backup name "memo.bak" count as the same
  // file. std::tolower in the default locale folds only ASCII letters.
  bool same = backup.size() == path.size();
  for (size_t i = 0; same && i < path.size(); ++i)
    same = std::tolower(static_cast<unsigned char>(backup[i])) == std::tolower(static_cast<unsigned char>(path[i]));
  if (!same) files_.WriteFileAtomic(backup, editor_.Lines().Text());
  return true;
}

bool PadWindow::AskSaveIfModified() {
  // Answering Yes saves and returns the save's result. Answering No goes on without saving.
  if (!editor_.Modified()) return true;
  const PromptAnswer answer =
      prompter_.Ask({std::string(pad_texts::kAskSave), "", PromptIcon::Question, PromptButtons::YesNo});
  if (answer == PromptAnswer::Yes) return Save();
  return true;
}

bool PadWindow::Save() {
  // A window with no file asks for a name first.
  if (file_path_.empty()) return SaveAs();
  return SaveTo(file_path_);
}

bool PadWindow::SaveAs() {
  const std::string path = AskFileName(true);
  if (path.empty()) return false;
  return SaveTo(path);
}

// Through a temporary file that then replaces the old one: a failed save leaves the old file whole and
// the text modified.
bool PadWindow::SaveTo(const std::string& path) {
  if (!files_.WriteFileAtomic(path, editor_.Lines().Text())) {
    prompter_.Ask({std::string(pad_texts::kSaveFailed) + path, "", PromptIcon::Error, PromptButtons::Ok});
    return false;
  }
  // The path, modified flag, Save state and caption change only after a successful write.
  file_path_ = path;
  editor_.SetModified(false);
  EnableSave(true);
  UpdateCaption();
  UpdateStatus();
  return true;
}

// A save the user asked for that did not happen (it failed, or the file name was not given) keeps the
// window, so that the text is not lost.
bool PadWindow::PrepareClose() {
  if (editor_.Modified()) {
    if (prompter_.Ask({std::string(pad_texts::kAskSave), "", PromptIcon::Question, PromptButtons::YesNo}) ==
            PromptAnswer::Yes &&
        !Save())
      return false;
  }
  // Keys are written at each accepted close, so a table set in EditKeys persists.
  SaveKeys();
  return true;
}

std::string PadWindow::AskFileName(bool save) {
  // The 32768-character buffer holds long paths, and cancel gives an empty string. The open dialog
  // starts in the program folder on the second filter. The save dialog uses the first filter, adds
  // ".txt" when no extension is typed, and asks before overwriting. OFN_NOCHANGEDIR leaves the
  // current folder as it was.
  std::wstring name(32768, L'\0');
  const std::wstring filter = FilterText(save ? pad_texts::kSaveFilter : pad_texts::kOpenFilter);
  const std::wstring folder = win::WidePath(Locations().program_folder);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = hwnd();
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = save ? 1 : 2;
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = static_cast<DWORD>(name.size());
  dialog.lpstrInitialDir = save ? nullptr : folder.c_str();
  dialog.lpstrDefExt = save ? L"txt" : nullptr;
  dialog.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | (save ? OFN_OVERWRITEPROMPT : 0);
  if (!(save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog))) return {};
  return win::Utf8(name.c_str());
}

void PadWindow::JumpToLine(size_t line) {
  if (editor_.LineCount() == 0) return;
  const size_t row = std::min(line == 0 ? 0 : line - 1, editor_.LineCount() - 1);
  editor_.SetCaret(row, 0);
  editor_.ScrollCaretIntoView();
  UpdateStatus();
}

void PadWindow::UpdateCaption() {
  if (!hwnd()) return;
  // While recording, the caption shows only the recording mark; ToggleMacroRecording calls this to
  // restore the file name.
  if (recording_) {
    win::SetWindowTextUtf8(hwnd(), pad_texts::kRecording);
    return;
  }
  const std::string name = file_path_.empty() ? std::string(pad_texts::kUntitled) : file_path_;
  win::SetWindowTextUtf8(hwnd(), name + std::string(pad_texts::kCaptionSuffix));
}

std::string PadWindow::StatusText(int panel) const {
  edit::TEditor& e = const_cast<edit::TEditor&>(editor_);
  switch (panel) {
    // Row and column are shown 1-based, so a caret at row 0, column 4 shows "1 : 5".
    case 0: return std::to_string(e.Row() + 1) + " : " + std::to_string(e.Col() + 1);
    case 1: return e.Modified() ? std::string(pad_texts::kModified) : std::string();
    case 2: return std::string(e.Overwrite() ? pad_texts::kOverwrite : pad_texts::kInsert);
    case 3: return e.GetSelectionMode() == edit::SelectionMode::kBox ? std::string(pad_texts::kBox) : std::string();
    default: return {};
  }
}

void PadWindow::UpdateStatus() {
  if (!status_) return;
  for (int i = 0; i < kStatusPanels; ++i) {
    SendMessageW(status_, SB_SETTEXTW, i, reinterpret_cast<LPARAM>(win::Wide(StatusText(i)).c_str()));
  }
}

void PadWindow::DeleteLine() {
  if (editor_.LineCount() == 0) return;
  const size_t row = editor_.Row();
  // A single line is emptied rather than deleted. Otherwise the caret moves to column 0 of the
  // same row, or to the new last row when the last line went.
  if (editor_.LineCount() == 1) {
    editor_.Lines().Put(0, "");
  } else {
    editor_.Lines().Delete(row);
    editor_.SetCaret(std::min(row, editor_.LineCount() - 1), 0);
  }
}

// New starts another instance in the program folder with no file, leaving this window as it is.
void PadWindow::NewWindow() { launcher_("", Locations().program_folder); }

// --- Find and replace ---

void PadWindow::Find() {
  // Starts from the last request. A selection, or else the word at the caret, replaces the search
  // text unless it spans lines, and it is converted with SjisToUtf8 for the dialog.
  FindRequest request = find_;
  const std::string word = editor_.HasSelection() ? editor_.SelText() : editor_.WordAtCaret();
  if (!word.empty() && word.find_first_of("\r\n") == std::string::npos) request.text = SjisToUtf8(word);
  FindDialog dialog(false, request);
  if (!dialog.Run(hwnd())) return;
  // The request is kept in find_ for the next and previous commands.
  find_ = dialog.request();
  SearchText(find_);
}

bool PadWindow::SearchText(const FindRequest& request) { return SearchInEditor(editor_, prompter_, request); }

void PadWindow::FindAgain(bool down) {
  // Nothing happens before the first successful Find.
  if (!find_.text.empty()) SearchText(InDirection(find_, down));
}

void PadWindow::Replace() {
  FindRequest request = find_;
  // Unlike Find, only a selection fills the text, never the word at the caret.
  if (editor_.HasSelection()) {
    const std::string selected = editor_.SelText();
    if (selected.find_first_of("\r\n") == std::string::npos) request.text = SjisToUtf8(selected);
  }
  FindDialog dialog(true, request);
  if (!dialog.Run(hwnd())) return;
  find_ = dialog.request();
  ReplaceInEditor(editor_, find_, hwnd());
}

// --- Grep and tag jump ---

bool PadWindow::AskGrep() {
  if (!store_) return false;
  // The dialog starts in the file's folder, or in the program folder when there is no file. The
  // grep does not run here: a new instance is started in the chosen start folder, and its Start
  // runs the grep from the stored settings.
  const std::string folder = file_path_.empty() ? Locations().program_folder : ParentPath(file_path_);
  const std::optional<GrepSettings> chosen = karvo::AskGrep(hwnd(), *store_, folder, true);
  if (!chosen || !chosen->start_folder) return false;
  return launcher_("", *chosen->start_folder);
}

bool PadWindow::RunGrep(const GrepRequest& request) {
  // The root, passed through StripTailYen, is kept so that TagJump can join it to the file names
  // on the result lines.
  grep_root_ = StripTailYen(request.root);
  std::string text;
  HCURSOR old_cursor = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  // Each result line is followed by CRLF, and the last CRLF is cut afterwards, so lines "a" and
  // "b" give "a\r\nb".
  const bool finished = RunGrepWithProgress(hwnd(), request, [&](std::string line) {
    text += line;
    text += "\r\n";
  });
  SetCursor(old_cursor);
  if (!text.empty()) text.resize(text.size() - 2);
  editor_.Lines().SetText(std::move(text));
  // The result is marked unmodified, so closing does not ask to save it; file_path_ is left as it
  // was.
  editor_.SetModified(false);
  editor_.SetCaret(0, 0);
  UpdateStatus();
  // False when the search was stopped; whatever was found up to then is still shown.
  return finished;
}

bool PadWindow::TagJump() {
  if (editor_.LineCount() == 0) return false;
  // The caret's line is converted with SjisToUtf8 and parsed into a file and a line. The file is
  // joined to the grep root when the text is a grep result. A new instance is then launched with
  // "/j<line>" and the quoted path, which its Start turns into a load and a jump.
  const std::string line = SjisToUtf8(editor_.Lines().Get(editor_.Row()));
  const std::optional<TagTarget> target = ParseTagLine(line, TagStyle::kPad);
  if (!target) return false;
  const std::string path = grep_root_.empty() ? target->file : JoinPath(grep_root_, target->file);
  const std::string folder = grep_root_.empty() ? Locations().program_folder : grep_root_;
  return launcher_("/j" + std::to_string(target->line) + " \"" + path + "\"", folder);
}

// --- Key macros ---

void PadWindow::ToggleMacroRecording() {
  // Starting a recording drops the old macro; stopping keeps the steps recorded so far.
  if (recording_) {
    recording_ = false;
  } else {
    macro_.clear();
    recording_ = true;
  }
  UpdateCaption();
}

void PadWindow::PlayMacro() {
  if (recording_) return;
  // Playback is refused while recording. The steps are played from a copy, so a change to macro_
  // during playback does not disturb the loop.
  const std::vector<MacroStep> steps = macro_;
  for (const MacroStep& step : steps) {
    if (step.kind == MacroStep::kKey) {
      // kKey steps replay key presses with their shift state; every other step replays a
      // character.
      editor_.ProcessKey(step.code, step.shift);
    } else {
      editor_.ProcessChar(static_cast<wchar_t>(step.code));
    }
  }
}

}  // namespace karvo
