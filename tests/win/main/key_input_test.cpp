// Menu shortcuts from the key slots on a real menu, and key messages into the dispatcher.
#include "karvo/main/win/key_input.h"

#include <gtest/gtest.h>

#include "platform/win/wide.h"

namespace karvo {
namespace {

std::string Text(HMENU menu, UINT id) {
  wchar_t buffer[256] = {};
  GetMenuStringW(menu, id, buffer, 256, MF_BYCOMMAND);
  return win::Utf8(buffer);
}

void Append(HMENU menu, UINT id, std::string_view text, ULONG_PTR tag = 0) {
  AppendMenuW(menu, MF_STRING, id, win::Wide(text).c_str());
  MENUITEMINFOW info{sizeof(info)};
  info.fMask = MIIM_DATA;
  info.dwItemData = tag;
  SetMenuItemInfoW(menu, id, FALSE, &info);
}

TEST(MenuShortcuts, SlotsShowAsShortcutsAndRunOnlyEnabledItems) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  Append(file, 101, "ファイルのコピー(&C)\tCtrl+Z");
  Append(file, 102, "マーク");
  Append(file, 103, "環境設定(&S)...\tCtrl+S", 255);
  Append(file, 104, "ファイルの移動(&M)\tM");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"File");

  KeySlots slots;
  slots.Set(SlotIndex(*KeyIndexOfName("F5"), true, true), "ファイルのコピー");
  slots.Set(SlotIndex(*KeyIndexOfName("SPACE"), false, false), "マーク");
  MenuShortcuts shortcuts;
  shortcuts.Apply(bar, slots);
  EXPECT_EQ(Text(bar, 101), "ファイルのコピー(&C)\tCtrl+Shift+F5");
  EXPECT_EQ(Text(bar, 102), "マーク");
  EXPECT_EQ(Text(bar, 103), "環境設定(&S)...\tCtrl+S") << "a tagged item keeps its own";
  EXPECT_EQ(Text(bar, 104), "ファイルの移動(&M)") << "no slot: the shortcut goes";
  const KeyChord ctrl_shift_f5{VK_F5, true, true};
  EXPECT_EQ(shortcuts.Find(ctrl_shift_f5), 101u);
  EXPECT_EQ(shortcuts.Find({VK_SPACE, false, false}), 0u);

  // A disabled item swallows its key without running.
  EnableMenuItem(bar, 101, MF_BYCOMMAND | MF_GRAYED);
  EXPECT_TRUE(shortcuts.Run(nullptr, bar, ctrl_shift_f5));
  EXPECT_FALSE(shortcuts.Run(nullptr, bar, {VK_F6, false, false}));

  // A slot gives the tagged item a shortcut; a reload without that slot leaves it with the item (text
  // and key), while the untagged item loses the one it had.
  KeySlots tagged;
  tagged.Set(SlotIndex(*KeyIndexOfName("X"), false, true), "環境設定");
  tagged.Set(SlotIndex(*KeyIndexOfName("F5"), true, true), "ファイルのコピー");
  shortcuts.Apply(bar, tagged);
  EXPECT_EQ(Text(bar, 103), "環境設定(&S)...\tCtrl+X");
  shortcuts.Apply(bar, KeySlots{});
  EXPECT_EQ(Text(bar, 103), "環境設定(&S)...\tCtrl+X");
  EXPECT_EQ(shortcuts.Find({'X', false, true}), 103u);
  EXPECT_EQ(Text(bar, 101), "ファイルのコピー(&C)");
  EXPECT_EQ(shortcuts.Find(ctrl_shift_f5), 0u);
  DestroyMenu(bar);
}

}  // namespace
}  // namespace karvo
