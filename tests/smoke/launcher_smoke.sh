#!/usr/bin/env bash
# Smoke test of the alias launcher in the real program: the groups of "lanch.dat" as tabs with the kind
# pictures and a program's icon (Ctrl+L into the launcher, Ctrl+Down to the next tab, Ctrl+Shift+L out),
# the editing dialog from the options menu, and the recorder: recording started from the menu, a folder
# made, recording stopped, the alias registered in its dialog, the folder removed on disk, and the new
# alias started from the launcher with the keys makes it again, also with the second Enter key ("ENTERキー"
# on H); the launcher's menu bar opened, and its "環境設定(&S)..." ticking a box by its access key, which
# reaches the settings file. Screenshots of each.
# Usage: launcher_smoke.sh BIN_DIR   (expects DISPLAY and the Wine prefix to be set up; see scripts/test)
set -euo pipefail
source "$(dirname "$0")/smoke_lib.sh"
smoke_setup "launcher smoke" "$1"
mkdir -p "$work/left" "$work/right" "$work/alias"
printf 'hello\r\n' >"$work/left/a.txt"
left_win=$(winepath -w "$work/left" 2>/dev/null)
right_win=$(winepath -w "$work/right" 2>/dev/null)
program_win=$(winepath -w "$work/karvo.exe" 2>/dev/null)
printf '0\r\nallmark\r\n' >"$work/alias/tools.als"
printf '9\r\n"%s"\r\n' "$program_win" >"$work/alias/karvo.als"
printf '5\r\npack "%s\\x.zip"\r\n' "$right_win" >"$work/alias/zip.als"
# "mk" has no alias file yet: a group header until the recording registers it.
printf 'tools0\r\nmkA\r\nNetA\r\nkarvo9\r\nzip5\r\n' >"$work/alias/lanch.dat"
# H becomes the second Enter key.
enter_binding=$(printf 'H=ENTERキー\r' | iconv -f UTF-8 -t SHIFT_JIS)
LC_ALL=C awk -v line="$enter_binding" '{ print } /^\[KEY_SET\]/ { print line }' "$work/karvo.def" >"$work/karvo.def.new"
mv "$work/karvo.def.new" "$work/karvo.def"

# Small icons, whatever an earlier run left in the registry: Down then goes from one alias to the next.
wine reg add 'HKCU\Software\Bremo\KARVOFM\INFO' /v LANCHVIEWICON /t REG_SZ /d 0 /f >/dev/null 2>&1 </dev/null || true
start_karvo "$left_win" "$right_win"
sleep 1
import -window root "$shots/launcher_smoke_start.png"

# Ctrl+L into the launcher, Ctrl+Down twice to the tab "Net" (the program's icon), Ctrl+Shift+L out.
key ctrl+l
key ctrl+Down
key ctrl+Down
import -window root "$shots/launcher_smoke_net_tab.png"
key ctrl+shift+l
echo "launcher smoke: Ctrl+L, Ctrl+Down to the tab Net (screenshot $shots/launcher_smoke_net_tab.png), Ctrl+Shift+L"

# オプション(&O) → the fifth item down is "エイリアス記録開始・終了"; the fourth "エイリアス編集(&Z)...".
options_item() {
  focus_karvo
  xdotool key --clearmodifiers alt+o
  sleep 0.7
  local i
  for i in $(seq 1 "$1"); do xdotool key --clearmodifiers Down; done
  xdotool key --clearmodifiers Return
  sleep 0.7
}

options_item 4
dialog_shown "エイリアス編集"
import -window root "$shots/launcher_smoke_edit_dialog.png"
xdotool key --clearmodifiers Escape
dialog_closed "エイリアス編集"
echo "launcher smoke: the edit dialog opened (screenshot $shots/launcher_smoke_edit_dialog.png)"

# Recording: start, a new folder through フォルダ(&D) → フォルダの作成(&K), stop.
options_item 5
log_text | grep -qxF "==*エイリアス記録開始*==" || fail "recording did not start: $(log_text | tail -3)"
sleep 0.6
import -window root "$shots/launcher_smoke_recording.png"
focus_karvo
xdotool key --clearmodifiers alt+d
sleep 0.7
xdotool key --clearmodifiers k
answer_dialog "フォルダの作成" "made" ""
for _ in $(seq 1 30); do [ -d "$work/left/made" ] && break; sleep 0.2; done
[ -d "$work/left/made" ] || fail "no folder made while recording"
options_item 5
dialog_shown "エイリアス登録"
xdotool type --delay 80 "mk"
sleep 0.3
import -window root "$shots/launcher_smoke_register_dialog.png"
xdotool key --clearmodifiers Return
dialog_closed "エイリアス登録"
[ -f "$work/alias/mk.als" ] || fail "the recording was not registered as mk.als"
grep -q '^mkdir "made"' "$work/alias/mk.als" || fail "mk.als holds no mkdir line: $(tr -d '\r' <"$work/alias/mk.als")"
head -2 "$work/alias/mk.als" | tr -d '\r' | tail -1 | grep -qx "BackupFolda all" || fail "mk.als does not start with BackupFolda all"
echo "launcher smoke: the recording became mk.als: $(tr -d '\r' <"$work/alias/mk.als" | tr '\n' '|')"

# replay_mk KEY WHAT: the folder goes; mk (second item of ルート) started from the launcher with KEY makes it
# again. A screenshot of launcher mode before the key.
replay_mk() {
  rmdir "$work/left/made"
  key ctrl+l
  key Down
  import -window root "$shots/launcher_smoke_launcher_mode.png"
  key "$1"
  for _ in $(seq 1 30); do [ -d "$work/left/made" ] && break; sleep 0.2; done
  [ -d "$work/left/made" ] || fail "$2 did not start mk from the launcher: $(log_text | tail -5)"
  echo "launcher smoke: $2 started mk from the launcher, which made left/made again"
}

replay_mk Return "Enter"
import -window root "$shots/launcher_smoke_played.png"
# The second Enter key.
replay_mk h "H, the second Enter key,"

# The launcher's menu bar: オプション(&O) opened in launcher mode, its first item "環境設定(&S)...", where
# Alt+H ticks "ホイールスクロールでカーソル移動(&H)"; OK writes WHEEL=1 into the settings file.
grep -q '^WHEEL=1' "$work/karvo.ini" 2>/dev/null && fail "WHEEL is already on before the settings dialog"
key ctrl+l
focus_karvo
xdotool key --clearmodifiers alt+o
sleep 0.7
import -window root "$shots/launcher_smoke_menu_bar.png"
xdotool key --clearmodifiers Return
dialog_shown "環境設定"
xdotool key --clearmodifiers alt+h
sleep 0.3
import -window root "$shots/launcher_smoke_settings.png"
xdotool key --clearmodifiers Return
dialog_closed "環境設定"
for _ in $(seq 1 30); do grep -q '^WHEEL=1' "$work/karvo.ini" 2>/dev/null && break; sleep 0.2; done
grep -q '^WHEEL=1' "$work/karvo.ini" ||
  fail "環境設定 from the launcher menu did not write WHEEL=1: $(grep -a WHEEL "$work/karvo.ini" | tr -d '\r')"
echo "launcher smoke: 環境設定 from the launcher menu bar wrote WHEEL=1 (screenshots $shots/launcher_smoke_menu_bar.png, $shots/launcher_smoke_settings.png)"

quit_program || fail "the program did not end"
echo "launcher smoke: done"
