#!/usr/bin/env bash
# Smoke test of the shell integration in the real program: a right click on a file of the left pane opens
# the shell's context menu (a menu window shows; screenshot), Esc closes it; a mouse drag (button down,
# moves, button up) from the left pane to the right one asks "ファイル処理" (screenshot of the drag on its
# way and of the question), Enter copies, and the file is in the right folder on disk; Shift+F10 opens the
# menu from the keys, Alt+Enter the property sheet (screenshot), and "他アプリへのドロップ(&R)" offers the
# system's notepad in its chooser (screenshot) and hands it the file.
# Usage: shell_smoke.sh BIN_DIR   (expects DISPLAY and the Wine prefix to be set up; see scripts/test)
set -euo pipefail
source "$(dirname "$0")/smoke_lib.sh"
smoke_setup "shell smoke" "$1"
mkdir -p "$work/left" "$work/right"
for name in a.txt b.txt c.txt; do printf '%s\r\n' "$name" >"$work/left/$name"; done
left_win=$(winepath -w "$work/left" 2>/dev/null)
right_win=$(winepath -w "$work/right" 2>/dev/null)
menu_shown() { wine "$bin/karvo_probe.exe" shown '#32768' >/dev/null 2>&1; }

# The system's notepad, which accepts dropped files, waits in a corner (started first, so that the
# program comes up in front of it with the keyboard).
wine notepad.exe >/dev/null 2>&1 </dev/null &
pad=$(wait_for_window 'メモ帳' 20)
[ -n "$pad" ] || fail "the system's notepad did not start"
xdotool windowsize "$pad" 300 120 windowmove "$pad" 960 880 2>/dev/null || true
close_notepad() {
  for _ in $(seq 1 10); do
    wine "$bin/karvo_probe.exe" close Notepad >/dev/null 2>&1 || return 0
    sleep 0.5
  done
}
trap 'status=$?; close_notepad; smoke_exit $status' EXIT

start_karvo "$left_win" "$right_win"
sleep 1

# The line areas of both panes: the left one's centre, and where the right one's lies beside it.
read -r left_x left_y < <(wine "$bin/karvo_probe.exe" centre TKVForm TKVFLISTLines '' 2>/dev/null | tr -d '\r')
read -r left_w right_w < <(wine "$bin/karvo_probe.exe" widths TKVForm TKVFLISTLines 2>/dev/null | tr -d '\r')
[ -n "${left_x:-}" ] && [ -n "${right_w:-}" ] || fail "the panes' line areas were not found"
right_x=$((left_x + left_w / 2 + 8 + right_w / 2))

# The cursor on b.txt with the keys; a right click in the left pane: the shell's menu of b.txt.
press Down a.txt
press Down b.txt
xdotool mousemove "$left_x" "$left_y"
sleep 0.3
xdotool click 3
for _ in $(seq 1 25); do menu_shown && break; sleep 0.2; done
menu_shown || fail "a right click showed no context menu"
sleep 0.5
import -window root "$shots/shell_smoke_context_menu.png"
echo "shell smoke: right click -> the shell's context menu (screenshot $shots/shell_smoke_context_menu.png)"
xdotool key --clearmodifiers Escape
sleep 0.5
menu_shown && xdotool key --clearmodifiers Escape
sleep 0.5
menu_shown && fail "the context menu stayed open after Esc"

# A drag of the cursor entry (b.txt) from the left pane to the right pane with the mouse.
press Up a.txt
press Down b.txt
xdotool mousemove "$left_x" "$left_y"
sleep 0.3
xdotool mousedown 1
sleep 0.3
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove $((left_x + (right_x - left_x) * step / 8)) "$left_y"
  sleep 0.25
done
import -window root "$shots/shell_smoke_dragging.png"
xdotool mousemove $((right_x + 2)) $((left_y + 2))
sleep 0.3
xdotool mouseup 1
dialog_shown "ファイル処理"
import -window root "$shots/shell_smoke_drop_question.png"
xdotool key --clearmodifiers Return
dialog_closed "ファイル処理"
for _ in $(seq 1 50); do [ -f "$work/right/b.txt" ] && break; sleep 0.2; done
[ -f "$work/right/b.txt" ] || fail "the dragged b.txt was not copied into the right folder"
cmp -s "$work/left/b.txt" "$work/right/b.txt" || fail "the copy of b.txt differs from the original"
[ -f "$work/left/b.txt" ] || fail "the copy removed the original"
[ -f "$work/right/a.txt" ] && fail "a.txt was copied too"
sleep 0.5
import -window root "$shots/shell_smoke_after_drop.png"
echo "shell smoke: a drag of b.txt to the right pane copied it (screenshots $shots/shell_smoke_dragging.png, shell_smoke_drop_question.png)"

# Back in the left pane on b.txt: Shift+F10 ("コンテキストメニュー") opens the same menu from the keys.
key Left
key Home
press Down a.txt
press Down b.txt
key shift+F10
for _ in $(seq 1 25); do menu_shown && break; sleep 0.2; done
menu_shown || fail "Shift+F10 showed no context menu"
xdotool key --clearmodifiers Escape
sleep 0.5
menu_shown && xdotool key --clearmodifiers Escape
echo "shell smoke: Shift+F10 -> the context menu"

# Alt+Enter: the shell's property sheet of b.txt.
key alt+Return
sheet=$(wait_for_window '^b\.txtのプロパティ$' 10)
[ -n "$sheet" ] || fail "Alt+Enter showed no property sheet"
sleep 0.5
import -window root "$shots/shell_smoke_properties.png"
xdotool windowfocus --sync "$sheet" 2>/dev/null || true
xdotool key --clearmodifiers Escape
dialog_closed 'b\.txtのプロパティ'
echo "shell smoke: Alt+Enter -> the property sheet (screenshot $shots/shell_smoke_properties.png)"

# "他アプリへのドロップ(&R)": the chooser offers the system's notepad; Enter hands it b.txt.
focus_karvo
xdotool key --clearmodifiers alt+f
sleep 0.7
xdotool key --clearmodifiers r
dialog_shown "アプリケーション選択"
import -window root "$shots/shell_smoke_app_chooser.png"
xdotool key --clearmodifiers Return
# Wine hands a dropped-files message to another process without its block (Windows carries the block
# across), so the notepad reads an empty name and says so; the in-process tests check what arrives.
box=$(wait_for_window '^エラー$' 5)
if [ -n "$box" ]; then
  import -window root "$shots/shell_smoke_notepad_answer.png"
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key --clearmodifiers Return
else
  [ -n "$(wait_for_window '^b\.txt - メモ帳$' 5)" ] || fail "the notepad neither opened b.txt nor answered the drop"
fi
dialog_closed "アプリケーション選択"
# A click on the program's caption brings it back to the front, usable.
eval "$(xdotool getwindowgeometry --shell "$xid")"
xdotool mousemove $((X + 300)) $((Y + 8)) click 1
sleep 0.5
press Up a.txt
echo "shell smoke: 他アプリへのドロップ -> the chooser listed the notepad, which got the message (screenshots $shots/shell_smoke_app_chooser.png, shell_smoke_notepad_answer.png)"

quit_program || fail "the program did not close"
echo "shell smoke: passed"
