// The file type dialog (see type_settings_dialog.h).
#include "editor/win/type_settings_dialog.h"

#include <algorithm>

#include "editor/win/type_settings_ids.h"
#include "editor/win/view_settings_dialog.h"
#include "platform/settings/registry_store.h"
#include "platform/text/ascii_case.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

// A type's name names its settings' registry key: two types of one name would share them, and a
// backslash would reach into another key.
constexpr char kNameTaken[] = "同じ名前のファイルタイプがあります。";
constexpr char kNameInvalid[] = "ファイルタイプの名前に \\ は使えません。";

}  // namespace

TypeSettingsDialog::TypeSettingsDialog(Prompter& prompter, std::vector<std::string> names, Actions actions)
    : Dialog(IDD_TYPE_SETTINGS), prompter_(prompter), names_(std::move(names)), actions_(std::move(actions)) {}

// The result of RunModal is ignored: the list as edited is returned whether the dialog ended by OK
// or Cancel, since each change has already been applied through the actions.
std::vector<std::string> TypeSettingsDialog::Run(HWND owner) {
  RunModal(owner);
  return names_;
}

void TypeSettingsDialog::OnInit() { FillList(0); }

// Rebuilds the list from names_ and selects the entry at `selected`.
void TypeSettingsDialog::FillList(int selected) {
  SendItem(IDC_TYPES_LIST, LB_RESETCONTENT);
  for (const std::string& name : names_)
    SendItem(IDC_TYPES_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::Wide(name).c_str()));
  SendItem(IDC_TYPES_LIST, LB_SETCURSEL, static_cast<WPARAM>(selected));
}

// LB_GETCURSEL gives -1 when nothing is selected.
int TypeSettingsDialog::Selected() const { return static_cast<int>(SendItem(IDC_TYPES_LIST, LB_GETCURSEL)); }

// The name is refused when empty (silently), when it holds a backslash, or when it matches a
// present type ignoring ASCII case ("Text" against "TEXT"); the action runs only after it joins
// the list, and the new entry is then selected.
void TypeSettingsDialog::AddType() {
  const std::string name = ItemText(IDC_TYPES_NEW);
  if (name.empty()) return;
  if (name.find('\\') != std::string::npos) {
    prompter_.Inform(kNameInvalid);
    return;
  }
  if (std::any_of(names_.begin(), names_.end(),
                  [&](const std::string& taken) { return EqualsIgnoringAsciiCase(taken, name); })) {
    prompter_.Inform(kNameTaken);
    return;
  }
  names_.push_back(name);
  if (actions_.added) actions_.added(name);
  SetItemText(IDC_TYPES_NEW, "");
  FillList(static_cast<int>(names_.size()) - 1);
}

void TypeSettingsDialog::RemoveType() {
  const int index = Selected();
  // Index 0 and no selection (-1) both return here. Since index is at least 1, at least one name
  // stays after the erase, so the min below is never negative: deleting index 2 of three names
  // selects the new last entry, index 1.
  if (index <= 0 || index >= static_cast<int>(names_.size())) return;  // the first type stays
  const std::string name = names_[static_cast<size_t>(index)];
  names_.erase(names_.begin() + index);
  if (actions_.removed) actions_.removed(name);
  FillList(std::min(index, static_cast<int>(names_.size()) - 1));
}

bool TypeSettingsDialog::OnCommand(int id, int code) {
  switch (id) {
    case IDC_TYPES_ADD:
      if (code == BN_CLICKED) AddType();
      return true;
    case IDC_TYPES_DELETE:
      if (code == BN_CLICKED) RemoveType();
      return true;
    case IDOK:
      // Enter after a typed name adds the type, as a user typing there expects; it does not close.
      if (GetFocus() == Item(IDC_TYPES_NEW) && !ItemText(IDC_TYPES_NEW).empty()) {
        AddType();
        return true;
      }
      return Dialog::OnCommand(id, code);
    case IDC_TYPES_DETAILS:
      // Details needs a selection; without one the click does nothing.
      if (code == BN_CLICKED && Selected() >= 0 && actions_.details)
        actions_.details(names_[static_cast<size_t>(Selected())], hwnd());
      return true;
    default: return Dialog::OnCommand(id, code);
  }
}

TypeList EditTypeList(HWND owner, Prompter& prompter, FileSystem& files, const std::string& registry_root,
                      const std::string& type_file, const TypeList& types) {
  // The store may be missing; then additions and details write nothing, though removal still
  // deletes the registry key.
  const std::unique_ptr<ValueStore> store = OpenUserRegistryStore(registry_root);
  // New types copy the first type's settings, or the built-in defaults when there is no type.
  const edit::TEditorProp defaults = types.settings.empty() ? edit::TEditorProp{} : types.settings[0];
  TypeSettingsDialog::Actions actions;
  actions.added = [&](const std::string& name) {
    if (store) defaults.Save(*store, name, "property");
  };
  actions.removed = [&](const std::string& name) {
    RegDeleteTreeW(HKEY_CURRENT_USER, win::Wide(registry_root + "\\" + name).c_str());
  };
  // The editor starts from the defaults and loads the type's stored values over them; only an OK
  // in the view dialog writes them back.
  actions.details = [&](const std::string& name, HWND dialog_owner) {
    edit::TEditorProp settings = defaults;
    if (store) settings.Load(*store, name, "property");
    ViewSettingsDialog dialog(prompter, settings);
    if (dialog.Run(dialog_owner) && store) dialog.settings().Save(*store, name, "property");
  };
  TypeSettingsDialog dialog(prompter, types.names, std::move(actions));
  TypeList list;
  list.names = dialog.Run(owner);
  // The type file is rewritten and every type's settings are read afresh, so the returned list
  // reflects each change the actions made.
  files.WriteFileAtomic(type_file, WriteTypeFile(list.names));
  list.settings = ReadTypeSettings(store.get(), list.names);
  return list;
}

}  // namespace karvo
