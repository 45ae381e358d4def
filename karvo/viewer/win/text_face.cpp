// The text face of the main window (see text_face.h).
#include "karvo/viewer/win/text_face.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>

#include "editor/text_file_reading.h"
#include "editor/win/editor_keys_dialog.h"
#include "editor/win/grep_dialog.h"
#include "editor/win/print_text.h"
#include "editor/win/type_settings_dialog.h"
#include "editor/win/view_settings_dialog.h"
#include "karvo/common/commands.h"
#include "karvo/common/log_lines.h"
#include "karvo/panes/kvflist.h"
#include "karvo/settings/karvo_settings.h"
#include "karvo/settings/settings_service.h"
#include "karvo/viewer/viewer_texts.h"
#include "karvo/viewer/win/text_face_ids.h"
#include "platform/app_locations.h"
#include "platform/edit/search.h"
#include "platform/settings/ini_document.h"
#include "platform/settings/registry_store.h"
#include "platform/text/codepage.h"
#include "platform/text/paths.h"
#include "platform/text/utf.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

// StatusText fills one panel per case 0 to 4, and this count sizes the SB_SETPARTS call, the width
// table and the update loop in UpdateStatus.
constexpr int kStatusPanels = 5;
// ScheduleStatus arms one timer of this length at the first event of a burst and ignores events
// until it fires. With 80 ms the bar is redrawn at most about twelve times a second while the
// caret keeps moving.
constexpr unsigned kStatusDelayMs = 80;  // caret, modified, overwrite, box selection, line end

// The menu MainMenu2's captions.
namespace menu {
// These captions are also lookup keys. AddItem stores them without any tab part in items_, and
// MenuItemId, CheckCodeItems, ApplyShortcuts and ShortcutForItem all match items by these exact
// strings.
constexpr std::string_view kFile = "ファイル(&F)";
constexpr std::string_view kSave = "上書き保存(&S)";
constexpr std::string_view kSaveAs = "名前をつけて保存(&A)...";
constexpr std::string_view kSaveCode = "保存文字コード";
constexpr std::string_view kSaveAndReturn = "保存してファイラーへ(&E)";
constexpr std::string_view kPrint = "印刷(&P)...";
// Its tab carries a fixed shortcut text. AddItem leaves a caption that already has a tab as it is,
// and ApplyShortcuts puts this full text back when the key table gives the item no key.
constexpr std::string_view kReturn = "ファイラーへ(&X)\tEsc";
constexpr std::string_view kEdit = "編集(&E)";
constexpr std::string_view kUndo = "元に戻す(&U)";
constexpr std::string_view kRedo = "やり直し(&R)";
constexpr std::string_view kCut = "切り取り(&T)";
constexpr std::string_view kCopy = "コピー(&C)";
constexpr std::string_view kPaste = "貼り付け(&P)";
constexpr std::string_view kOverwrite = "上書き(&O)";
constexpr std::string_view kBox = "矩形選択(&K)";
constexpr std::string_view kTop = "ファイルの先頭(&T)";
constexpr std::string_view kBottom = "ファイルの最後(&E)";
constexpr std::string_view kSearch = "検索(&S)";
constexpr std::string_view kFind = "検索(&F)";
constexpr std::string_view kNext = "下候補(&N)";
constexpr std::string_view kPrevious = "上候補(&P)";
constexpr std::string_view kReplace = "置換(&R)";
constexpr std::string_view kView = "表示(&V)";
constexpr std::string_view kEncoding = "エンコード";
constexpr std::string_view kSplit = "２つに分割(&D)";
constexpr std::string_view kFileType = "ファイルタイプ(&F)";
constexpr std::string_view kTypeSettings = "ファイルタイプ別の設定(&C)...";
constexpr std::string_view kTools = "ツール(&T)";
constexpr std::string_view kMacroRecord = "キー操作の記録・再生(&R)";
constexpr std::string_view kMacroPlay = "キー操作の再生(&P)";
constexpr std::string_view kMacroSave = "キー操作の保存(&S)";
constexpr std::string_view kMacroLoad = "キー操作の読込(&L)";
constexpr std::string_view kKeySettings = "キー設定(&K)...";
constexpr std::string_view kTagJump = "タグジャンプ(&T)";
// The index into this array is cast to ViewCode by both code submenus and by CheckCodeItems, so
// the names must follow the order of the ViewCode values. The loops that use it hard-code the
// count 5.
constexpr std::string_view kCodeNames[] = {"S-JIS", "EUC", "JIS", "UTF-8", "UTF-16"};
}  // namespace menu

// Turns the filer's modifier flags into the editor key table's shift bits, dropping Alt; ViewerKey
// rejects Alt before calling this. For example, Ctrl+Shift gives kEditorKeyShift | kEditorKeyCtrl.
UINT ShiftOf(const Modifiers& modifiers) {
  return (modifiers.shift ? kEditorKeyShift : 0) | (modifiers.ctrl ? kEditorKeyCtrl : 0);
}

// Cuts a caption at its first tab, so a caption ending in "\tEsc" loses that suffix. A caption
// without a tab comes back whole, because find returns npos and substr(0, npos) takes everything.
std::string WithoutShortcut(std::string_view caption) { return std::string(caption.substr(0, caption.find('\t'))); }

}  // namespace

// keys_ starts from the defaults, so shortcut lookups work even before PrepareEditor loads the key
// file. The four references are kept for the face's whole lifetime.
TextFace::TextFace(MainContext& form, TextFaceHost& host, Prompter& prompter, FileSystem& files)
    : form_(form), host_(host), prompter_(prompter), files_(files), keys_(DefaultEditorKeys()) {}

// A menu set on a window is destroyed by Windows together with that window, so only a detached
// menu is freed here.
TextFace::~TextFace() {
  // The menu not attached to the window is ours to free.
  if (menu_ && (!form_.OwnerWindow() || GetMenu(form_.OwnerWindow()) != menu_)) DestroyMenu(menu_);
}

// Each registered lambda captures this, so the router must not call them after the face is gone.
void TextFace::RegisterCommands(CommandRouter& router) {
  router.Register(command::kViewFile, [this] { FileInView(); });
  // Opens the cursor's file in edit mode, then records an equivalent alias command line; the echo
  // goes to the log only when RecordAliasCommand reports success.
  router.Register(command::kKarvoTextEditor, [this] {
    const TKVFLIST& pane = form_.ActiveList();
    const FileInfo* cursor = pane.CursorItem();
    if (!cursor || cursor->IsFolder()) return;
    const std::string path = JoinPath(pane.Directory(), cursor->Name());
    OpenInEditor(path);
    const std::string command = "karvoedit " + Quoted(path);
    if (form_.RecordAliasCommand(command)) form_.AppendLog(log_line::AliasEcho(command, true));
  });
  router.Register(command::kNewTextFile, [this] { NewEdit(); });
  router.Register(command::kGrep, [this] { Grep(); });
}

// --- Creation ---

void TextFace::PrepareEditor() {
  // The editor window is built once: later calls find it in place and return, which lets Show call
  // this every time.
  if (window_.hwnd()) return;
  // Buttons whose actions change the text carry true as a third value, the same buttons whose menu
  // items AddItem marks editing_only.
  std::vector<TextFaceWindow::Button> buttons = {
      {"閉じる", [this] { ReturnToFiler(); }},
      {"保存", [this] { Save(); }, true},
      {"元に戻す", [this] { editor().Undo(); }, true},
      {"コピー", [this] { editor().CopyToClipboard(); }},
      {"切り取り", [this] { editor().CutToClipboard(); }, true},
      {"貼り付け", [this] { editor().PasteFromClipboard(); }, true},
      {"検索", [this] { Find(); }},
      {"置換", [this] { Replace(); }, true},
      {"下候補", [this] { FindAgain(true); }},
      {"上候補", [this] { FindAgain(false); }},
      {"分割", [this] { editor().SetSplit(!editor().Split()); }},
  };
  // If the window cannot be created, nothing below runs and window_.hwnd() stays null, so
  // ReloadFileTypes and ResetEditor keep returning early.
  if (!window_.Create(host_.TextArea(), std::move(buttons))) return;
  // The status bar class belongs to the common controls, which must be registered with
  // ICC_BAR_CLASSES before STATUSCLASSNAMEW can be used.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  // The bar is created at zero size and with CCS_NORESIZE and CCS_NOPARENTALIGN, so it does not
  // place itself. Its placement is left to the host's status area, and Show sends it WM_SIZE.
  status_ = CreateWindowExW(0, STATUSCLASSNAMEW, L"",
                            WS_CHILD | WS_VISIBLE | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, 0, 0, 0, 0,
                            host_.TextStatusArea(), nullptr, nullptr, nullptr);
  host_.SetTextContent(window_.hwnd(), status_);

  edit::TEditor& e = editor();
  // The editor starts read-only; Show and SetEditing decide the mode for each opened text.
  e.SetReadOnly(true);
  // These editor events go through ScheduleStatus rather than UpdateStatus, so a burst of caret
  // moves costs one redraw of the bar.
  e.events.caret_moved = [this] { ScheduleStatus(); };
  e.events.change = [this] { ScheduleStatus(); };
  e.events.selection_mode_changed = [this] { ScheduleStatus(); };
  e.events.enter = [this] { ScheduleStatus(); };
  // A key that runs a key-table shortcut is consumed and not recorded. Any other key is appended
  // to the macro while recording and is still passed on to the editor by returning false.
  e.events.key_down = [this](UINT vk, UINT shift) {
    if (RunShortcut(vk, shift)) return true;
    if (recording_) macro_.push_back({MacroStep::kKey, vk, shift});
    return false;
  };
  // Characters are always left to the editor; they are only copied into the macro while recording_
  // is set.
  e.events.key_press = [this](wchar_t ch) {
    if (recording_) macro_.push_back({MacroStep::kChar, static_cast<uint32_t>(ch), 0});
    return false;
  };
  // Only view mode reacts. Leaving is posted, so it runs after this event handler has returned
  // instead of resetting the editor from inside it.
  e.events.double_click = [this] {
    if (!Viewing()) return false;
    window_.Post([this] { ReturnToFiler(); });
    return true;
  };
  // A positive delta means the wheel rolled away from the user and becomes a negative row count;
  // partial notches round up. For example, 120 gives -1, 240 gives -2, 30 gives -1 and -60 gives
  // 1.
  e.events.wheel = [this](int delta) {
    editor().ScrollRows(delta > 0 ? -(delta + 119) / 120 : (-delta + 119) / 120);
    return true;
  };
  // Mail links get a "mailto:" prefix so the shell picks the mail handler; other links go to the
  // shell unchanged.
  e.events.link_click = [](const std::string& link, bool mail) {
    const std::wstring target = win::Wide(mail ? "mailto:" + link : link);
    ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  };
  // Keys and types must be loaded before BuildMenu, because AddItem reads keys_ for shortcut text
  // and the type items come from type_names_. SelectType comes last so that type_menu_ exists for
  // its radio check.
  LoadEditorKeys();
  LoadTypes();
  BuildMenu();
  SelectType(0);
}

// The type file in the program folder, made with the built-in types (and their settings in the
// registry) when it is missing; each type's settings from the registry.
void TextFace::LoadTypes() {
  // The registry store is only borrowed for the LoadTypeList call and closed when this function
  // returns.
  const std::unique_ptr<ValueStore> store = OpenUserRegistryStore(Locations().editor_registry_root);
  // The DELPHI type's reserved words come from the program folder, never from the current folder.
  TypeList list = LoadTypeList(files_, store.get(), ProgramFile("KARVOPAD.typ"), ProgramFile("Delphi.Def"));
  // Names and settings are taken together so that index i means the same type in both vectors, as
  // type_, SelectType and the type menu assume.
  type_names_ = std::move(list.names);
  type_settings_ = std::move(list.settings);
}

// Settings are read for the current names in their order, keeping the two vectors index-aligned.
void TextFace::ReadTypeSettings(ValueStore* store) { type_settings_ = karvo::ReadTypeSettings(store, type_names_); }

void TextFace::ReloadFileTypes() {
  // Before PrepareEditor has built the window there is no editor to apply settings to.
  if (!window_.hwnd()) return;
  const std::unique_ptr<ValueStore> store = OpenUserRegistryStore(Locations().editor_registry_root);
  ReadTypeSettings(store.get());
  // The index is checked again because the re-read settings may be fewer than before.
  if (type_ < type_settings_.size()) editor().SetViewSettings(type_settings_[type_]);
}

void TextFace::SelectType(std::size_t index) {
  // An out-of-range index, including any index into an empty list, changes nothing and leaves
  // type_ as it was.
  if (index >= type_settings_.size()) return;
  type_ = index;
  editor().SetViewSettings(type_settings_[index]);
  if (type_menu_) {
    // Positions in the type submenu equal list indexes, because BuildMenu fills type_menu_ in list
    // order and adds nothing else to it.
    CheckMenuRadioItem(type_menu_, 0, static_cast<UINT>(type_names_.size() - 1), static_cast<UINT>(index),
                       MF_BYPOSITION);
  }
}

std::string TextFace::ProgramFile(std::string_view name) const {
  return JoinPath(form_.SettingsAccess().program_folder, name);
}

// "EditKey.Dat" when it exists; else the key sections an older version kept in the settings file, moved
// into a new "EditKey.Dat"; else the defaults.
void TextFace::LoadEditorKeys() {
  // The table is reset first, so a reload never keeps keys from an earlier load.
  keys_ = DefaultEditorKeys();
  const std::string path = ProgramFile("EditKey.Dat");
  // When the key file exists, its contents are used and the settings file is left untouched.
  if (std::optional<std::string> bytes = files_.ReadFile(path)) {
    ReadEditKeyDat(*bytes, keys_);
    return;
  }
  const std::string& settings_path = form_.SettingsAccess().settings_path;
  const std::optional<std::string> settings_bytes = files_.ReadFile(settings_path);
  if (!settings_bytes) return;
  IniDocument settings = IniDocument::Parse(*settings_bytes);
  // If no key sections are found, nothing is written.
  if (!MoveKeySectionsFrom(settings, keys_)) return;
  // The settings file is rewritten without the moved sections before EditKey.Dat is written; once
  // EditKey.Dat exists, later calls take the first branch.
  files_.WriteFileAtomic(settings_path, settings.Serialize());
  files_.WriteFileAtomic(path, WriteEditKeyDat(keys_));
}

HMENU TextFace::AddPopup(HMENU bar, std::string_view caption) {
  HMENU popup = CreatePopupMenu();
  // With MF_POPUP the submenu handle is passed in place of an item id; the popup then belongs to
  // the bar and is destroyed with it.
  AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), win::Wide(caption).c_str());
  return popup;
}

void TextFace::AddItem(HMENU popup, std::string caption, std::function<void()> run, bool editing_only) {
  // Ids are handed out consecutively from IDM_TEXT_FIRST in the order items are added, which lets
  // MenuCommand index items_ by id minus IDM_TEXT_FIRST. For example, the third item added gets
  // IDM_TEXT_FIRST + 2.
  const UINT id = IDM_TEXT_FIRST + static_cast<UINT>(items_.size());
  if (id > IDM_TEXT_LAST) return;  // a type list too long for the menu: the last types are not offered
  std::string text = caption;
  // A caption that has its own tab keeps its fixed shortcut text. Any other caption gets the key
  // table's shortcut after a tab, which Windows shows right-aligned in the menu.
  if (text.find('\t') == std::string::npos) {
    if (const std::optional<EditorKey> key = ShortcutForItem(keys_, caption)) {
      text += '\t';
      text.append(EditorKeyText(key->key, key->shift));
    }
  }
  AppendMenuW(popup, MF_STRING, id, win::Wide(text).c_str());
  // Only the bare caption is stored, since that is what lookups compare against. The owning popup
  // is kept so CheckCodeItems can tell apart the two items that share each code name.
  items_.push_back({id, WithoutShortcut(caption), std::move(run), editing_only, popup});
}

void TextFace::BuildMenu() {
  // A fresh bar is created on every call; RebuildMenu destroys the previous one.
  menu_ = CreateMenu();
  HMENU file = AddPopup(menu_, menu::kFile);
  AddItem(
      file, std::string(menu::kSave), [this] { Save(); }, true);
  AddItem(
      file, std::string(menu::kSaveAs), [this] { SaveAs(); }, true);
  // Choosing one of these items only changes the code used for saving; the text in the editor is
  // not decoded again.
  save_code_menu_ = AddPopup(file, menu::kSaveCode);
  for (int i = 0; i < 5; ++i) {
    AddItem(save_code_menu_, std::string(menu::kCodeNames[i]),
            [this, i] { SetSaveForm(SaveFormForView(static_cast<ViewCode>(i))); });
  }
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AddItem(file, std::string(menu::kPrint), [this] { Print(); });
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  // Leaves only when Save returns true, so a cancelled save dialog or a failed write keeps the
  // text open.
  AddItem(file, std::string(menu::kSaveAndReturn), [this] {
    if (Save()) ReturnToFiler();
  });
  AddItem(file, std::string(menu::kReturn), [this] { ReturnToFiler(); });

  HMENU edit_menu = AddPopup(menu_, menu::kEdit);
  AddItem(
      edit_menu, std::string(menu::kUndo), [this] { editor().Undo(); }, true);
  AddItem(
      edit_menu, std::string(menu::kRedo), [this] { editor().Redo(); }, true);
  AppendMenuW(edit_menu, MF_SEPARATOR, 0, nullptr);
  AddItem(
      edit_menu, std::string(menu::kCut), [this] { editor().CutToClipboard(); }, true);
  AddItem(edit_menu, std::string(menu::kCopy), [this] { editor().CopyToClipboard(); });
  AddItem(
      edit_menu, std::string(menu::kPaste), [this] { editor().PasteFromClipboard(); }, true);
  AppendMenuW(edit_menu, MF_SEPARATOR, 0, nullptr);
  // The check mark and the status panel are refreshed here directly after the toggle.
  AddItem(
      edit_menu, std::string(menu::kOverwrite),
      [this] {
        editor().SetOverwrite(!editor().Overwrite());
        RefreshMenuState();
        UpdateStatus();
      },
      true);
  AddItem(edit_menu, std::string(menu::kBox), [this] {
    edit::TEditor& e = editor();
    e.SetSelectionMode(e.GetSelectionMode() == edit::SelectionMode::kBox ? edit::SelectionMode::kNormal
                                                                         : edit::SelectionMode::kBox);
  });
  AddItem(edit_menu, std::string(menu::kTop), [this] { editor().SetCaret(0, 0); });
  AddItem(edit_menu, std::string(menu::kBottom), [this] { editor().MoveCaretToDocumentEnd(); });

  HMENU search = AddPopup(menu_, menu::kSearch);
  AddItem(search, std::string(menu::kFind), [this] { Find(); });
  AddItem(search, std::string(menu::kNext), [this] { FindAgain(true); });
  AddItem(search, std::string(menu::kPrevious), [this] { FindAgain(false); });
  AddItem(
      search, std::string(menu::kReplace), [this] { Replace(); }, true);

  HMENU view = AddPopup(menu_, menu::kView);
  view_code_menu_ = AddPopup(view, menu::kEncoding);
  // Unlike the save-code items, these items decode the text again through SwitchViewCode.
  for (int i = 0; i < 5; ++i) {
    AddItem(view_code_menu_, std::string(menu::kCodeNames[i]), [this, i] { SwitchViewCode(static_cast<ViewCode>(i)); });
  }
  type_menu_ = AddPopup(view, menu::kFileType);
  // One item per type in list order, at positions 0 to n-1 of type_menu_, as SelectType's
  // CheckMenuRadioItem expects.
  for (size_t i = 0; i < type_names_.size(); ++i) AddItem(type_menu_, type_names_[i], [this, i] { SelectType(i); });
  AddItem(view, std::string(menu::kTypeSettings), [this] { EditTypes(); });
  AddItem(view, std::string(menu::kSplit), [this] {
    editor().SetSplit(!editor().Split());
    RefreshMenuState();
  });

  HMENU tools = AddPopup(menu_, menu::kTools);
  AddItem(tools, std::string(menu::kMacroRecord), [this] { ToggleMacroRecording(); });
  AddItem(
      tools, std::string(menu::kMacroPlay), [this] { PlayMacro(); }, true);
  AddItem(tools, std::string(menu::kMacroSave), [this] { SaveMacro(); });
  AddItem(tools, std::string(menu::kMacroLoad), [this] { LoadMacro(); });
  AppendMenuW(tools, MF_SEPARATOR, 0, nullptr);
  AddItem(tools, std::string(menu::kKeySettings), [this] { EditKeys(); });
  AddItem(tools, std::string(menu::kTagJump), [this] { TagJump(); });
}

// The first match wins. For the five code names that is the save-code item, because its submenu is
// built before the encoding submenu. An unknown caption gives 0, which MenuItemChecked treats as
// not found.
UINT TextFace::MenuItemId(std::string_view caption) const {
  for (const MenuItem& item : items_)
    if (item.caption == caption) return item.id;
  return 0;
}

// Reads back the full displayed text, shortcut part included, into a 256-character buffer; a
// longer caption comes back cut short.
std::string TextFace::MenuItemCaption(UINT id) const {
  wchar_t text[256] = {};
  GetMenuStringW(menu_, id, text, 256, MF_BYCOMMAND);
  return win::Utf8(text);
}

bool TextFace::MenuItemChecked(std::string_view caption) const {
  const UINT id = MenuItemId(caption);
  return id && (GetMenuState(menu_, id, MF_BYCOMMAND) & MF_CHECKED);
}

bool TextFace::MenuCommand(unsigned id) {
  // False tells the caller the id is not this face's, either because the face is hidden or because
  // the id lies outside the range AddItem handed out.
  if (!shown_ || id < IDM_TEXT_FIRST || id >= IDM_TEXT_FIRST + items_.size()) return false;
  const MenuItem& item = items_[id - IDM_TEXT_FIRST];
  // An editing-only item in view mode is swallowed: true is returned but nothing runs.
  if (item.editing_only && editor().ReadOnly()) return true;
  if (item.run) item.run();
  return true;
}

void TextFace::RefreshMenuState() {
  // Editing-only items are greyed whenever the face is hidden or the editor is read-only.
  const bool editing = shown_ && !editor().ReadOnly();
  for (const MenuItem& item : items_) {
    if (item.editing_only) EnableMenuItem(menu_, item.id, MF_BYCOMMAND | (editing ? MF_ENABLED : MF_GRAYED));
  }
  CheckMenuItem(menu_, MenuItemId(menu::kOverwrite), MF_BYCOMMAND | (editor().Overwrite() ? MF_CHECKED : 0));
  CheckMenuItem(menu_, MenuItemId(menu::kSplit), MF_BYCOMMAND | (editor().Split() ? MF_CHECKED : 0));
  // The bar is redrawn only while this menu is set on the window, since otherwise it is not on
  // screen.
  if (GetMenu(form_.OwnerWindow()) == menu_) DrawMenuBar(form_.OwnerWindow());
}

void TextFace::CheckCodeItems() {
  for (int i = 0; i < 5; ++i) {
    // The two menus hold items of the same names.
    const std::string name(menu::kCodeNames[i]);
    // Each code name occurs twice in items_, and the owner popup sends each id to the right
    // variable. A name skipped by the id limit leaves its id at 0.
    UINT save_id = 0, code_id = 0;
    for (const MenuItem& item : items_) {
      if (item.caption == name) (item.owner == save_code_menu_ ? save_id : code_id) = item.id;
    }
    // The save check follows save_form_ and the encoding check follows view_code_. The two can
    // point to different codes after SetSaveForm picks another save code without decoding again.
    CheckMenuItem(menu_, save_id,
                  MF_BYCOMMAND | (save_form_ == SaveFormForView(static_cast<ViewCode>(i)) ? MF_CHECKED : 0));
    CheckMenuItem(menu_, code_id, MF_BYCOMMAND | (view_code_ == static_cast<ViewCode>(i) ? MF_CHECKED : 0));
  }
}

// --- Keys ---

bool TextFace::RunShortcut(unsigned code, UINT shift) {
  // Items are tried in menu order, and the first whose key-table shortcut matches both the key and
  // the shift bits runs. If the table gives two items the same key, the earlier one wins.
  for (const MenuItem& item : items_) {
    const std::optional<EditorKey> key = ShortcutForItem(keys_, item.caption);
    if (!key || key->key != code || key->shift != shift) continue;
    // Unlike MenuCommand, a blocked editing-only shortcut returns false here, so the key goes on
    // to the editor or to ViewerKey's caller.
    if (item.editing_only && editor().ReadOnly()) return false;
    if (item.run) item.run();
    return true;
  }
  return false;
}

bool TextFace::ViewerKey(unsigned code, const Modifiers& modifiers) {
  if (!shown_) return false;
  // Esc tries to leave in both modes; ReturnToFiler may still keep the face if the user declines
  // to discard changes.
  if (code == VK_ESCAPE) {
    ReturnToFiler();
    return true;
  }
  // In edit mode the remaining keys belong to the editor.
  if (!editor().ReadOnly()) return false;
  if (modifiers.alt) return false;
  // Plain Enter on a grep result list jumps to the tag on the caret line; on any other text it
  // closes the view.
  if (code == VK_RETURN && !modifiers.ctrl && !modifiers.shift) {
    if (grep_shown_) {
      TagJump();
      return true;
    }
    ReturnToFiler();
    return true;
  }
  // E with or without Shift starts editing; StartEditing still refuses lossy text.
  if (code == 'E' && !modifiers.ctrl) {
    StartEditing();
    return true;
  }
  if (code == 'F' && modifiers.ctrl) {
    Find();
    return true;
  }
  // Any other key is tried against the key table. For example, Ctrl+Shift+K is looked up with both
  // shift bits set.
  return RunShortcut(code, ShiftOf(modifiers));
}

void TextFace::EditorDeleteLine() {
  edit::TEditor& e = editor();
  if (e.ReadOnly() || e.LineCount() == 0) return;
  const size_t row = e.Row();
  // The only line is emptied rather than deleted, so the document keeps one line.
  if (e.LineCount() == 1) {
    e.Lines().Put(0, "");
  } else {
    e.Lines().Delete(row);
    // The caret stays on the same row, or moves to the new last row when the last row was deleted.
    // For example, deleting row 4 of five lines leaves four lines with the caret at row 3.
    e.SetCaret(std::min(row, e.LineCount() - 1), 0);
  }
}

// --- Showing and leaving ---

void TextFace::Show(bool editing) {
  PrepareEditor();
  shown_ = true;
  host_.ShowTextFace();
  HWND owner = form_.OwnerWindow();
  // The filer's menu is saved only when swapping, so a second Show while already shown does not
  // overwrite filer_menu_ with this face's own menu.
  if (GetMenu(owner) != menu_) {
    filer_menu_ = GetMenu(owner);
    SetMenu(owner, menu_);
  }
  SetEditing(editing);
  ShowWindow(status_, SW_SHOW);
  // WM_SIZE makes the status bar work out its layout again inside its parent.
  SendMessageW(status_, WM_SIZE, 0, 0);
}

void TextFace::SetEditing(bool editing) {
  editor().SetReadOnly(!editing);
  window_.SetMode(editing);
  RefreshMenuState();
  UpdateStatus();
}

void TextFace::StartEditing() {
  // Lossy text stays read-only: only a notice is shown and the mode does not change.
  if (!lossless_) {
    prompter_.Ask({std::string(viewer_texts::kCannotEditLossy), "", PromptIcon::Information, PromptButtons::Ok});
    return;
  }
  SetEditing(true);
}

bool TextFace::EditorModified() { return shown_ && editor().Modified(); }

bool TextFace::ReturnToFiler() {
  // If the face is not shown, there is nothing to leave, and that counts as success.
  if (!shown_) return true;
  // For modified text, Yes saves and leaves only if the save succeeds. No asks a second question,
  // and any answer but Yes to that keeps the face open.
  if (editor().Modified()) {
    const PromptAnswer save =
        prompter_.Ask({std::string(viewer_texts::kAskSave), "", PromptIcon::Question, PromptButtons::YesNo});
    if (save == PromptAnswer::Yes) {
      if (!Save()) return false;
    } else if (prompter_.Ask({std::string(viewer_texts::kAskReturn), "", PromptIcon::Question, PromptButtons::YesNo}) !=
               PromptAnswer::Yes) {
      return false;
    }
  }
  HWND owner = form_.OwnerWindow();
  // The filer's menu goes back only if this face's menu is on the window. This menu stays alive
  // for the next Show.
  if (GetMenu(owner) == menu_) SetMenu(owner, filer_menu_);
  host_.ShowFilerFace();  // runs ResetEditor
  return true;
}

void TextFace::ResetEditor() {
  if (!window_.hwnd()) return;
  shown_ = false;
  edit::TEditor& e = editor();
  // Resets the session state back to an empty, unmodified, read-only view. encoding_, view_code_,
  // save_form_ and type_ are not reset here; OpenText, LoadText and NewEdit set them.
  e.SetSplit(false);
  e.Lines().SetText({});
  e.SetModified(false);
  e.SetReadOnly(true);
  window_.SetMode(false);
  file_path_.clear();
  // With disk_known_ false, ChangedOnDisk reports no change until a new stamp is taken.
  disk_known_ = false;
  lossless_ = true;
  grep_shown_ = false;
  ShowWindow(status_, SW_HIDE);
}

// --- Opening ---

void TextFace::FileInView() {
  const TKVFLIST& pane = form_.ActiveList();
  const FileInfo* cursor = pane.CursorItem();
  // Folders and the parent entry have no text to show, so nothing happens.
  if (!cursor || cursor->IsFolder() || cursor->IsParent()) return;
  ViewInViewer(JoinPath(pane.Directory(), cursor->Name()), pane.Directory());
}

void TextFace::ViewInViewer(const std::string& path, const std::string& folder) {
  // The display name is the part after the last backslash. With no backslash, find_last_of gives
  // npos, npos + 1 wraps to 0, and the whole path is used.
  if (host_.ShowPictureFile(path, path.substr(path.find_last_of('\\') + 1))) return;
  // When an external viewer is set, it gets the quoted path with the pane's folder as working
  // directory, and the face is not shown.
  const std::string& viewer = form_.Settings().set.viewer;
  if (!viewer.empty()) {
    const std::wstring argument = L"\"" + win::WidePath(path) + L"\"";
    ShellExecuteW(form_.OwnerWindow(), nullptr, win::WidePath(viewer).c_str(), argument.c_str(),
                  win::WidePath(folder).c_str(), SW_SHOWNORMAL);
    return;
  }
  // The first-time hint follows only a successful built-in view.
  if (ViewFile(path)) ShowFirstTimeHint();
}

bool TextFace::ViewFile(const std::string& path) { return OpenText(path, false); }

bool TextFace::OpenInEditor(std::string path) {
  // One pair of surrounding quotes is stripped, so "\"C:\\a.txt\"" becomes C:\a.txt. A lone quote
  // character has size 1 and is left alone.
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
  form_.AppendLog(std::string(viewer_texts::kEditLogPrefix) + path);
  return OpenText(path, true);
}

bool TextFace::OpenText(const std::string& path, bool editing) {
  // A large file is read and decoded while the face is put up, on threads of their own.
  TextFileReading reading(files_, path);
  Show(editing);
  file_path_ = path;
  // The type first: its settings then apply to an empty text, not to a whole file.
  editor().Lines().SetText({});
  SelectType(ChooseType(type_settings_, path));
  // On failure, the message is logged and the face is left again, with the text already emptied
  // above.
  if (!LoadText(reading.Take())) {
    form_.AppendLog(viewer_texts::kCannotOpen);
    ReturnToFiler();
    return false;
  }
  // The window caption uses the file name only, cut after the last backslash.
  std::string_view name = path;
  if (const size_t slash = name.find_last_of('\\'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  win::SetWindowTextUtf8(form_.OwnerWindow(), TextFaceCaption(name, encoding_));
  // A text with characters Shift-JIS cannot hold is only shown: saving it would lose them.
  SetEditing(editing && lossless_);
  editor().SetFocus();
  if (!lossless_) {
    prompter_.Ask({std::string(viewer_texts::kNotShiftJis), "", PromptIcon::Information, PromptButtons::Ok});
  }
  return true;
}

void TextFace::NewEdit() {
  // Show comes first so the editor exists before its text and settings are touched.
  Show(true);
  file_path_.clear();
  disk_known_ = false;
  // The encoding is value-initialised, so nothing from a previously opened file carries over.
  encoding_ = {};
  lossless_ = true;
  SelectType(0);
  // A new text is shown and saved as Shift-JIS until another code is chosen.
  view_code_ = ViewCode::kSjis;
  save_form_ = SaveForm::kSjis;
  editor().Lines().SetText({});
  editor().SetModified(false);
  CheckCodeItems();
  form_.AppendLog(viewer_texts::kNewLogLine);
  form_.AppendLog(viewer_texts::kReadyLogLine);
  win::SetWindowTextUtf8(form_.OwnerWindow(), viewer_texts::kNewFileCaption);
  SetEditing(true);
  editor().SetFocus();
}

bool TextFace::LoadText(std::optional<LoadedText> decoded) {
  // nullopt means the file could not be read or decoded; no state is changed.
  if (!decoded) return false;
  LoadedText& loaded = *decoded;
  encoding_ = loaded.encoding;
  lossless_ = loaded.lossless;
  // Both the view code and the save code come from the detected encoding, so saving unchanged text
  // writes the same code it was read in.
  view_code_ = ViewCodeFor(encoding_);
  save_form_ = SaveFormFor(encoding_);
  edit::TEditor& e = editor();
  e.Lines().SetText(std::move(loaded.sjis), std::move(loaded.lines));
  e.SetModified(false);
  e.SetCaret(0, 0);
  // The stamp is taken after loading, so a later Save can tell whether the file changed since.
  RememberDiskStamp();
  CheckCodeItems();
  UpdateStatus();
  return true;
}

void TextFace::ShowFirstTimeHint() {
  KarvoSettings& settings = form_.Settings();
  // The value 2 in start_flag records that the hint has been shown; |= leaves the other bits as
  // they were.
  if (settings.first_show.start_flag & 2) return;
  prompter_.Ask({std::string(viewer_texts::kFirstTimeHint), "", PromptIcon::Information, PromptButtons::Ok});
  settings.first_show.start_flag |= 2;
}

// --- Saving ---

void TextFace::RememberDiskStamp() {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  // For an untitled text or a file that cannot be queried, disk_known_ is false and ChangedOnDisk
  // always reports no change.
  disk_known_ =
      !file_path_.empty() && GetFileAttributesExW(win::WidePath(file_path_).c_str(), GetFileExInfoStandard, &data);
  if (!disk_known_) return;
  disk_time_ = data.ftLastWriteTime;
  // The 64-bit size is built from its two halves; a high part of 1 and a low part of 5 give
  // 4294967301.
  disk_size_ = (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

bool TextFace::ChangedOnDisk() const {
  if (!disk_known_) return false;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  // A file that has vanished counts as unchanged, so Save goes on and writes it again.
  if (!GetFileAttributesExW(win::WidePath(file_path_).c_str(), GetFileExInfoStandard, &data)) return false;
  const uint64_t size = (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
  // A difference in either write time or size counts as a change; a rewrite that keeps both the
  // same is not noticed.
  return CompareFileTime(&data.ftLastWriteTime, &disk_time_) != 0 || size != disk_size_;
}

bool TextFace::Save() {
  // An untitled text goes through the save dialog.
  if (file_path_.empty()) return SaveAs();
  // If the file changed on disk since it was read or saved, it is overwritten only after a Yes.
  if (ChangedOnDisk() && prompter_.Ask({std::string(viewer_texts::kChangedOnDisk), "", PromptIcon::Warning,
                                        PromptButtons::YesNo}) != PromptAnswer::Yes) {
    return false;
  }
  return SaveTo(file_path_);
}

std::string TextFace::EncodeCurrentText(SaveForm form) {
  edit::TEditor& e = editor();
  SaveOptions options;
  options.form = form;
  options.line_end = encoding_.line_end;
  // The BOM and the byte order come from the encoding the text was read with, not from the form
  // chosen for saving.
  options.bom = encoding_.unicode == UnicodeForm::kUtf8 ? encoding_.bom : false;
  options.big_endian = encoding_.unicode == UnicodeForm::kUtf16Be;
  // EncodeTextFile pulls lines through this callback, one per call, until it returns false after
  // the last line.
  size_t next = 0;
  const size_t count = e.LineCount();
  return EncodeTextFile(
      [&](std::string& line) {
        if (next >= count) return false;
        line = e.Lines().Get(next++);
        return true;
      },
      options);
}

bool TextFace::SaveTo(const std::string& path) {
  edit::TEditor& e = editor();
  const std::string bytes = EncodeCurrentText(save_form_);
  if (!files_.WriteFileAtomic(path, bytes)) {
    // The error code is read right after the failed write, before later calls can replace it.
    const DWORD error = GetLastError();
    wchar_t* system_text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its pointer
    // through this argument, hence the cast of the pointer's address. The buffer must be released
    // with LocalFree.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   error, 0, reinterpret_cast<wchar_t*>(&system_text), 0, nullptr);
    std::string message(viewer_texts::kSaveFailed);
    message += path;
    // When the system has no text for the code, the message holds only the prefix and the path.
    if (system_text) {
      message += "\r\n" + win::Utf8(system_text);
      LocalFree(system_text);
    }
    prompter_.Ask({message, "", PromptIcon::Error, PromptButtons::Ok});
    return false;
  }
  file_path_ = path;
  e.SetModified(false);
  RememberDiskStamp();
  UpdateStatus();
  return true;
}

std::string TextFace::SaveFileName(const std::string& folder) {
  wchar_t name[MAX_PATH * 4] = {};
  std::wstring filter = win::Wide(viewer_texts::kTextFilter);
  // The filter text uses '|' as separator, but the dialog wants NUL-separated pairs ending in two
  // NULs. push_back adds one NUL and c_str the other, so "Text|*.txt" becomes "Text\0*.txt\0\0".
  std::replace(filter.begin(), filter.end(), L'|', L'\0');
  filter.push_back(L'\0');
  const std::wstring initial = win::WidePath(folder);
  const std::wstring title = win::Wide(viewer_texts::kSaveAsCaption);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = form_.OwnerWindow();
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = name;
  dialog.nMaxFile = static_cast<DWORD>(std::size(name));
  dialog.lpstrInitialDir = initial.c_str();
  dialog.lpstrTitle = title.c_str();
  dialog.lpstrDefExt = L"txt";
  // OFN_NOCHANGEDIR keeps the process's current directory as it was after the dialog closes.
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  // Cancel or an error gives an empty string, which SaveAs treats as cancel.
  if (!GetSaveFileNameW(&dialog)) return {};
  return win::Utf8(name);
}

bool TextFace::SaveAs() {
  // The dialog opens in the active pane's folder, not in the folder of the current file.
  const std::string path = SaveFileName(form_.ActiveList().Directory());
  if (path.empty()) return false;
  if (!SaveTo(path)) return false;
  std::string_view name = path;
  if (const size_t slash = name.find_last_of('\\'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  // The caption shows the encoding the text was read with, whatever save form was chosen.
  FileEncoding shown = encoding_;
  win::SetWindowTextUtf8(form_.OwnerWindow(), TextFaceCaption(name, shown));
  return true;
}

void TextFace::SetSaveForm(SaveForm form) {
  save_form_ = form;
  CheckCodeItems();
}

// --- View codes ---

// The text read again in another code. The bytes are the file's own while the text is unchanged (so
// switching there and back gives the same text), else the text as it would be saved in the current code.
void TextFace::SwitchViewCode(ViewCode code) {
  // Choosing the code already in use does nothing.
  if (code == view_code_) return;
  edit::TEditor& e = editor();
  const bool modified = e.Modified();
  std::optional<std::string> bytes;
  // Unmodified text is decoded again from the file's own bytes. Modified text, untitled text, or a
  // failed read falls back to the text encoded in the current view code.
  if (!modified && !file_path_.empty()) bytes = files_.ReadFile(file_path_);
  if (!bytes) bytes = EncodeCurrentText(SaveFormForView(view_code_));
  // The editor's view is disabled while its text is replaced and enabled again afterwards.
  EnableWindow(e.view_hwnd(), FALSE);
  LoadedText loaded = DecodeTextAs(std::move(*bytes), SaveFormForView(code));
  e.Lines().SetText(std::move(loaded.sjis));
  // The modified flag is put back to its value before the switch.
  e.SetModified(modified);
  EnableWindow(e.view_hwnd(), TRUE);
  lossless_ = loaded.lossless;
  // Only the Unicode form and the BOM follow the new decode; the line end stays as read from the
  // file.
  encoding_.unicode = loaded.encoding.unicode;
  encoding_.bom = loaded.encoding.bom;
  view_code_ = code;
  save_form_ = SaveFormForView(code);
  // If the new decode is lossy, the editor drops back to view mode.
  if (!lossless_ && !e.ReadOnly()) SetEditing(false);
  CheckCodeItems();
  UpdateStatus();
}

// --- Printing ---

// The print settings dialog first, as in KarvoPad; the settings live in "Karvoini" beside the program.
bool TextFace::Print() {
  // Print settings are loaded on first use; an empty path means they have not been loaded yet.
  if (print_.path().empty()) print_.Load(PrintSettingsPath(Locations().program_path));
  // Cancelling the settings dialog prints nothing and returns false.
  if (!print_.Ask(form_.OwnerWindow(), file_path_)) return false;
  return PrintEditorText(form_.OwnerWindow(), editor(),
                         file_path_.empty() ? std::string(viewer_texts::kNewFileCaption) : file_path_, file_path_,
                         print_.settings());
}

// --- Editor keys ---

bool TextFace::EditKeys() {
  EditorKeysDialog dialog(keys_);
  if (!dialog.Run(form_.OwnerWindow())) return false;
  keys_ = dialog.table();
  // The new keys are applied to the menu before the file is written. If the write fails, false is
  // returned but the keys still apply for this session.
  ApplyShortcuts();
  return files_.WriteFileAtomic(ProgramFile("EditKey.Dat"), WriteEditKeyDat(keys_));
}

// --- File types ---

// "ファイルタイプ別の設定": the type dialog changes the stored settings as its buttons are pressed; when it
// closes, its list becomes the type list, the type file is written, the types' settings are read again
// and the menu follows, keeping the type of the same name applied (else the first).
void TextFace::EditTypes() {
  // The applied type is remembered by name because editing can reorder or remove types. An
  // out-of-range type_ falls back to kDefaultType.
  const std::string applied = type_ < type_names_.size() ? type_names_[type_] : std::string(kDefaultType);
  TypeList list = EditTypeList(form_.OwnerWindow(), prompter_, files_, Locations().editor_registry_root,
                               ProgramFile("KARVOPAD.typ"), {type_names_, type_settings_});
  type_names_ = std::move(list.names);
  type_settings_ = std::move(list.settings);
  const auto kept = std::find(type_names_.begin(), type_names_.end(), applied);
  // A name that no longer exists selects the first type.
  type_ = kept == type_names_.end() ? 0 : static_cast<size_t>(kept - type_names_.begin());
  // RebuildMenu ends in ApplyShortcuts, whose SelectType(type_) applies the kept type's settings
  // and radio check.
  RebuildMenu();
}

// The menu made again (its type items follow the type list), in the window when it was there.
void TextFace::RebuildMenu() {
  // The old menu is destroyed only after the new one is set, so the window never holds a destroyed
  // menu.
  HMENU old = menu_;
  const HWND owner = form_.OwnerWindow();
  const bool attached = owner && GetMenu(owner) == old;
  // Clearing items_ makes the ids start again from IDM_TEXT_FIRST.
  items_.clear();
  BuildMenu();
  if (attached) SetMenu(owner, menu_);
  if (old) DestroyMenu(old);
  ApplyShortcuts();
}

// Every item's caption with the shortcut the key table gives it now.
void TextFace::ApplyShortcuts() {
  for (const MenuItem& item : items_) {
    std::string text = item.caption;
    if (const std::optional<EditorKey> key = ShortcutForItem(keys_, item.caption)) {
      text += '\t';
      text.append(EditorKeyText(key->key, key->shift));
    } else if (item.caption == WithoutShortcut(menu::kReturn)) {
      text = std::string(menu::kReturn);
    }
    ModifyMenuW(menu_, item.id, MF_BYCOMMAND | MF_STRING, item.id, win::Wide(text).c_str());
  }
  RefreshMenuState();
  CheckCodeItems();
  // SelectType(type_) applies the type's settings again and restores the radio check that
  // ModifyMenuW may have reset.
  SelectType(type_);
}

// --- Key macros ---

void TextFace::ToggleMacroRecording() {
  // Toggling while recording or playing stops both, and the title goes back to the file path.
  if (recording_ || playing_) {
    recording_ = playing_ = false;
    win::SetWindowTextUtf8(form_.OwnerWindow(), file_path_ + " - KARVO");
    return;
  }
  // A new recording replaces the previous macro.
  macro_.clear();
  recording_ = true;
  win::SetWindowTextUtf8(form_.OwnerWindow(), "記録中");
}

void TextFace::PlayMacro() {
  if (recording_ || playing_ || editor().ReadOnly()) return;
  playing_ = true;
  // A copy is walked, so the loop stays valid even if macro_ changes during play.
  const std::vector<MacroStep> steps = macro_;
  for (const MacroStep& step : steps) {
    if (!playing_) break;  // stopped from within
    if (step.kind == MacroStep::kKey) {
      editor().ProcessKey(step.code, step.shift);
    } else {
      editor().ProcessChar(static_cast<wchar_t>(step.code));
    }
  }
  playing_ = false;
}

// Key.mac in the program folder is overwritten with the current macro.
bool TextFace::SaveMacro() { return files_.WriteFileAtomic(ProgramFile("Key.mac"), WriteKeyMacro(macro_)); }

bool TextFace::LoadMacro() {
  const std::optional<std::string> text = files_.ReadFile(ProgramFile("Key.mac"));
  // If the file is missing or its content cannot be parsed, the current macro is kept.
  if (!text) return false;
  std::optional<std::vector<MacroStep>> steps = ReadKeyMacro(*text);
  if (!steps) return false;
  macro_ = std::move(*steps);
  return true;
}

// --- Find and replace ---

void TextFace::Find() {
  FindRequest request = find_;
  // The selection, or else the word at the caret, fills in the search text. Empty or multi-line
  // text leaves the last search text in place.
  const std::string word = editor().HasSelection() ? editor().SelText() : editor().WordAtCaret();
  // The editor holds Shift-JIS, while the request holds UTF-8.
  if (!word.empty() && word.find_first_of("\r\n") == std::string::npos) request.text = SjisToUtf8(word);
  FindDialog dialog(false, request);
  if (!dialog.Run(form_.OwnerWindow())) return;
  // The request is kept for FindAgain and as the default for the next dialog.
  find_ = dialog.request();
  SearchText(find_);
}

bool TextFace::SearchText(const FindRequest& request) { return SearchInEditor(editor(), prompter_, request); }

void TextFace::FindAgain(bool down) {
  // Until something has been searched, FindAgain does nothing; InDirection supplies the request
  // with the direction set.
  if (!find_.text.empty()) SearchText(InDirection(find_, down));
}

void TextFace::Replace() {
  // In view mode the replace dialog is not opened.
  if (editor().ReadOnly()) return;
  FindRequest request = find_;
  if (editor().HasSelection()) {
    const std::string selected = editor().SelText();
    if (selected.find_first_of("\r\n") == std::string::npos) request.text = SjisToUtf8(selected);
  }
  FindDialog dialog(true, request);
  if (!dialog.Run(form_.OwnerWindow())) return;
  find_ = dialog.request();
  ReplaceWith(find_);
}

void TextFace::ReplaceWith(const FindRequest& request) { ReplaceInEditor(editor(), request, form_.OwnerWindow()); }

// --- Grep and tag jump ---

bool TextFace::Grep() {
  // Only one grep runs at a time; a call made while one is running returns false.
  if (grep_running_) return false;
  const std::unique_ptr<ValueStore> store = OpenUserRegistryStore(Locations().editor_registry_root);
  // Without the registry store the grep dialog is not shown.
  if (!store) return false;
  const std::optional<GrepSettings> chosen = AskGrep(form_.OwnerWindow(), *store, std::nullopt, false);
  // Only the first search text and the first mask are used; an empty mask list falls back to
  // "*.*".
  if (!chosen || chosen->texts.empty()) return false;
  GrepRequest request;
  request.root = form_.ActiveList().Directory();
  request.text = chosen->texts.front();
  request.mask = chosen->masks.empty() ? std::string("*.*") : chosen->masks.front();
  request.options = chosen->options;
  ShowGrep(request);
  return true;
}

bool TextFace::ShowGrep(const GrepRequest& request) {
  // Grep results replace whatever is open. If the user keeps modified text open, no grep runs.
  if (shown_ && !ReturnToFiler()) return false;
  Show(false);
  file_path_.clear();
  disk_known_ = false;
  grep_shown_ = true;
  // The root is kept after StripTailYen so that TagJump can join result paths onto it.
  grep_root_ = StripTailYen(request.root);
  edit::TEditor& e = editor();
  e.Lines().SetText({});
  SelectType(0);
  win::SetWindowTextUtf8(form_.OwnerWindow(), viewer_texts::kGrepCaption);
  std::string text;
  grep_running_ = true;
  // The progress counters and cancel flag are reset before each run and shared with the progress
  // display by pointer.
  grep_progress_.cancel = false;
  grep_progress_.files = 0;
  grep_progress_.hits = 0;
  // The search runs synchronously, so the wait cursor stays until it returns and the old cursor is
  // then restored.
  HCURSOR old_cursor = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  const bool finished = RunGrepWithProgress(
      form_.OwnerWindow(), request,
      [&](std::string line) {
        // Each result line ends in CRLF as it is appended.
        text += line;
        text += "\r\n";
      },
      &grep_progress_);
  SetCursor(old_cursor);
  grep_running_ = false;
  // The final CRLF is dropped so the list has no empty last line: "a\r\nb\r\n" becomes "a\r\nb".
  if (!text.empty()) text.resize(text.size() - 2);
  e.Lines().SetText(std::move(text));
  e.SetModified(false);
  e.SetCaret(0, 0);
  UpdateStatus();
  e.SetFocus();
  // The collected lines are shown either way; the return value is whatever RunGrepWithProgress
  // returned.
  return finished;
}

bool TextFace::TagJump() {
  if (!shown_ || editor().LineCount() == 0) return false;
  // The caret line is converted from Shift-JIS to UTF-8 before parsing.
  const std::string line = SjisToUtf8(editor().Lines().Get(editor().Row()));
  const std::optional<TagTarget> target = ParseTagLine(line, TagStyle::kKarvo);
  if (!target) return false;
  // Paths in grep results are taken relative to the grep root; otherwise they are relative to the
  // active pane's folder.
  const std::string folder = grep_shown_ ? grep_root_ : form_.ActiveList().Directory();
  const std::string path = JoinPath(folder, target->file);
  std::string program = form_.Settings().set.edit;
  if (program.empty()) return false;
  // "EDIT" names the editor as the settings keep it, often without ".exe".
  if (!files_.FileExists(program) && files_.FileExists(program + ".exe")) program += ".exe";
  const std::wstring argument = L"/j" + std::to_wstring(target->line) + L" \"" + win::Wide(path) + L"\"";
  const auto started =
      reinterpret_cast<INT_PTR>(ShellExecuteW(form_.OwnerWindow(), nullptr, win::WidePath(program).c_str(),
                                              argument.c_str(), win::WidePath(folder).c_str(), SW_SHOWNORMAL));
  // ShellExecuteW returns a value greater than 32 on success.
  return started > 32;
}

// --- Status bar ---

std::string TextFace::StatusText(int panel) const {
  const edit::TEditor& e = editor();
  switch (panel) {
    // The caret position is shown one-based: screen row 0 and column 4 display as 1 and 5.
    case 0: return CaretStatusText(e.CaretScreenRow() + 1, e.CaretScreenColumn() + 1);
    case 1: return e.Modified() ? std::string(viewer_texts::kModified) : std::string();
    case 2: return std::string(e.Overwrite() ? viewer_texts::kOverwrite : viewer_texts::kInsert);
    case 3: return e.GetSelectionMode() == edit::SelectionMode::kBox ? std::string(viewer_texts::kBoxSelection) : "";
    case 4: return std::string(LineEndName(encoding_.line_end));
    default: return {};
  }
}

// Caret moves come in bursts (keys held down): every redraw of the bar costs about as much as a page of
// text, so the panels follow a moment after the last move, and at least a few times a second.
void TextFace::ScheduleStatus() {
  // Only one timer is pending at a time; events that arrive while it is pending are absorbed.
  if (status_pending_) return;
  status_pending_ = true;
  // The flag is cleared before updating, so events raised during the update can schedule the next
  // one.
  window_.After(kStatusDelayMs, [this] {
    status_pending_ = false;
    UpdateStatus();
  });
}

void TextFace::UpdateStatus() {
  if (!status_ || !shown_) return;
  // The first call sets the panels' right edges at 130, 180, 230 and 300 pixels, and -1 stretches
  // the last panel to the bar's right edge. Filling the cache with "-" forces each panel to be
  // written unless its text is itself "-".
  if (status_texts_.empty()) {
    const int widths[kStatusPanels] = {130, 180, 230, 300, -1};
    SendMessageW(status_, SB_SETPARTS, kStatusPanels, reinterpret_cast<LPARAM>(widths));
    status_texts_.assign(kStatusPanels, "-");
  }
  for (int i = 0; i < kStatusPanels; ++i) {
    std::string text = StatusText(i);
    if (text == status_texts_[i]) continue;  // every change redraws the bar
    SendMessageW(status_, SB_SETTEXTW, i, reinterpret_cast<LPARAM>(win::Wide(text).c_str()));
    status_texts_[i] = std::move(text);
  }
}

}  // namespace karvo
