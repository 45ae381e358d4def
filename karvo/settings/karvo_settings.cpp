// Defaults that are not plain constants (see karvo_settings.h).
#include "karvo/settings/karvo_settings.h"

#include "platform/text/paths.h"

namespace karvo {

// A function-local static built on the first call; ToolBarSettings copies it as the default for
// its tools member.
const std::vector<std::string>& BuiltInToolBar() {
  static const std::vector<std::string> tools = {
      "終了",        "-----", "ﾚｼﾞｽﾄﾘｴﾃﾞｨﾀ",  "ｺﾝﾄﾛｰﾙﾊﾟﾈﾙ", "DOSﾌﾟﾛﾝﾌﾟﾄ", "-----",       "ﾌｧｲﾙの検索", "-----",
      "ﾌｫﾙﾀﾞの作成", "-----", "ﾌｧｲﾙの削除",   "-----",      "ｿｰﾄの方向",  "-----",       "ｿｰﾄの方法",  "-----",
      "表示項目",    "-----", "ｼﾞｬﾝﾌﾟの設定", "ｼﾞｬﾝﾌﾟ",     "-----",      "ｴﾃﾞｨﾀの起動", "ﾌｧｲﾙの閲覧",
  };
  return tools;
}

// Appends the index in plain decimal with no padding: ("LIST", 1) gives "LIST1", and
// ("RECSORTDIREC", 0) gives "RECSORTDIREC0".
std::string IndexedKey(std::string_view key, size_t index) {
  std::string indexed(key);
  indexed += std::to_string(index);
  return indexed;
}

std::string DefaultEditorPath(std::string_view program_folder) { return JoinPath(program_folder, "KarvoPad"); }

// Only the editor path depends on the folder; every other value comes from the member
// initializers.
KarvoSettings DefaultSettings(std::string_view program_folder) {
  KarvoSettings settings;
  settings.set.edit = DefaultEditorPath(program_folder);
  return settings;
}

}  // namespace karvo
