// The file type dialog ("ファイルタイプ別設定", TTypeSetDlg): the list of types, "<< 追加" with the name typed
// under "追加ファイルタイプ", ">> 削除" for any type but the first, and "ファイル別詳細設定" for the view
// settings of the selected type. Each button does its work at once (the settings store changes then);
// whether the dialog ends by OK or Cancel, its list becomes the type list.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editor/file_types.h"
#include "platform/file_system.h"
#include "platform/prompter.h"
#include "platform/win/dialog.h"

namespace karvo {

class TypeSettingsDialog final : public win::Dialog {
 public:
  struct Actions {
    std::function<void(const std::string& name)> added;    // a copy of DEFAULT's settings under the name
    std::function<void(const std::string& name)> removed;  // the type's stored settings go
    std::function<void(const std::string& name, HWND owner)> details;
  };
  TypeSettingsDialog(Prompter& prompter, std::vector<std::string> names, Actions actions);
  // Runs the dialog; the type list as it stands when it closes.
  std::vector<std::string> Run(HWND owner);
  const std::vector<std::string>& names() const { return names_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  void FillList(int selected);
  int Selected() const;
  void AddType();
  void RemoveType();

  Prompter& prompter_;
  std::vector<std::string> names_;
  Actions actions_;
};

// "ファイルタイプ別の設定" of both editors: the type dialog over `types` (a type added gets DEFAULT's settings
// under its name, a deleted type loses its registry subkey, "ファイル別詳細設定" edits a type's settings in the
// view settings dialog); when it closes, by OK or Cancel, its list is written to the type file and comes
// back with every type's settings read again.
TypeList EditTypeList(HWND owner, Prompter& prompter, FileSystem& files, const std::string& registry_root,
                      const std::string& type_file, const TypeList& types);

}  // namespace karvo
