#!/usr/bin/env bash
# Smoke test of the menus of the real program: starts karvo.exe under Wine with the default key file,
# opens the file menu with Alt+F (screenshot), makes a folder through "フォルダ(&D)" → "フォルダの作成(&K)"
# (the folder on disk), opens the key assignment dialog through "オプション(&O)" → "キー割り当て(&K)..."
# (screenshot), hides and shows the tool bar through "表示(&V)", and ends the program through
# "ファイル(&F)" → "KARVOの終了(&X)".
# Usage: menus_smoke.sh BIN_DIR   (expects DISPLAY and the Wine prefix to be set up; see scripts/test)
set -euo pipefail
source "$(dirname "$0")/smoke_lib.sh"
smoke_setup "menus smoke" "$1"
mkdir -p "$work/left" "$work/right"
touch "$work/left/readme.txt" "$work/right/notes.doc"
left_win=$(winepath -w "$work/left" 2>/dev/null)
right_win=$(winepath -w "$work/right" 2>/dev/null)

# A popup menu window of the program, while one is shown.
menu_shown() { wine "$bin/karvo_probe.exe" shown '#32768' >/dev/null 2>&1; }

start_karvo "$left_win" "$right_win"

# Alt+F opens the file menu.
focus_karvo
menu_shown && fail "a menu is open before Alt+F"
xdotool key --clearmodifiers alt+f
sleep 1
menu_shown || fail "Alt+F opened no menu"
import -window root "$shots/menus_smoke_file_menu.png"
xdotool key --clearmodifiers Escape Escape
sleep 0.5
menu_shown && fail "Esc left the file menu open"
echo "menus smoke: Alt+F opened the file menu (screenshot $shots/menus_smoke_file_menu.png)"

# A menu item runs its command: the folder menu's "フォルダの作成(&K)" asks for a name and makes it.
focus_karvo
xdotool key --clearmodifiers alt+d
sleep 0.7
xdotool key --clearmodifiers k
dialog=$(wait_for_window '^フォルダの作成$' 10)
[ -n "$dialog" ] || fail "フォルダ(&D) → フォルダの作成(&K) showed no dialog"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool type --delay 80 'from menu'
xdotool key --clearmodifiers Return
for _ in $(seq 1 30); do [ -d "$work/left/from menu" ] && break; sleep 0.2; done
[ -d "$work/left/from menu" ] || fail "the menu's folder command made no folder"
echo "menus smoke: フォルダの作成(&K) from the menu made 'from menu'"

# The key assignment dialog opens from "オプション(&O)".
focus_karvo
xdotool key --clearmodifiers alt+o
sleep 0.7
xdotool key --clearmodifiers k
keys=$(wait_for_window '^キー設定$' 10)
[ -n "$keys" ] || fail "オプション(&O) → キー割り当て(&K)... did not open the key dialog"
sleep 0.5
import -window root "$shots/menus_smoke_key_dialog.png"
xdotool windowfocus --sync "$keys" 2>/dev/null || true
xdotool key --clearmodifiers Escape
sleep 1
xdotool search --onlyvisible --name '^キー設定$' >/dev/null 2>&1 && fail "the key dialog stayed open after Esc"
echo "menus smoke: the key assignment dialog opened from オプション (screenshot $shots/menus_smoke_key_dialog.png)"

# "表示(&V)" → "ツールバー(&T)" hides the tool bar and shows it again.
toolbar_height() { wine "$bin/karvo_probe.exe" heights TKVForm ToolbarWindow32 2>/dev/null | tr -d '\r'; }
focus_karvo
[ "$(toolbar_height)" -gt 0 ] || fail "no tool bar at the start"
xdotool key --clearmodifiers alt+v
sleep 0.7
xdotool key --clearmodifiers t
sleep 1
import -window root "$shots/menus_smoke_no_tool_bar.png"
[ "$(toolbar_height)" = 0 ] || fail "表示(&V) → ツールバー(&T) left the tool bar shown"
focus_karvo
xdotool key --clearmodifiers alt+v
sleep 0.7
xdotool key --clearmodifiers t
sleep 1
[ "$(toolbar_height)" -gt 0 ] || fail "the tool bar did not come back"
echo "menus smoke: the tool bar toggles from 表示(&V)"

# "KARVOの終了(&X)" ends the program.
focus_karvo
xdotool key --clearmodifiers alt+f
sleep 0.7
xdotool key --clearmodifiers x
end_karvo "KARVOの終了(&X)"
echo "menus smoke: KARVOの終了(&X) ended the program"
