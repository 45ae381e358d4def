#!/usr/bin/env bash
# Smoke test of the command line and the alias language in the real program: X opens the command line,
# "cd <folder>;allmark" and Enter change the left pane's folder (its header and the caption) and mark
# every entry, which a second command line then copies ("copy MarkFiles %DSTFOLDA"); an alias file of
# the alias folder runs by its name; Enter on a text file shows it in the viewer. Screenshots of each.
# Usage: alias_smoke.sh BIN_DIR   (expects DISPLAY and the Wine prefix to be set up; see scripts/test)
set -euo pipefail
source "$(dirname "$0")/smoke_lib.sh"
smoke_setup "alias smoke" "$1"
mkdir -p "$work/left" "$work/right" "$work/target/sub" "$work/alias"
printf 'alpha\r\n' >"$work/target/a.txt"
printf 'int main;\r\n' >"$work/target/b.c"
printf 'hello\r\n' >"$work/left/readme.txt"
left_win=$(winepath -w "$work/left" 2>/dev/null)
right_win=$(winepath -w "$work/right" 2>/dev/null)
target_win=$(winepath -w "$work/target" 2>/dev/null)
# An alias: back to the left folder and mark the files only.
printf '0\r\ncd "%s"\r\nfilemark\r\n' "$left_win" >"$work/alias/home.als"

panels() { wine "$bin/karvo_probe.exe" text TKVForm TKVPanel 2>/dev/null | tr -d '\r'; }

start_karvo "$left_win" "$right_win"

command_line "cd $target_win;allmark" alias_smoke_command_line.png
panels | grep -qxF "$target_win" || fail "the left pane's header does not show $target_win: $(panels | head -5)"
[ "$(caption_now)" = "KARVO - .." ] || fail "the caption is '$(caption_now)' after cd"
log_text | grep -qxF "[:コマンド:] cd $target_win;allmark" || fail "no command line in the log: $(log_text | tail -5)"
log_text | grep -qxF "[:展開:] allmark " || fail "no expanded allmark line: $(log_text | tail -5)"
import -window root "$shots/alias_smoke_marked.png"
echo "alias smoke: X, cd and allmark moved the left pane to $target_win and marked it (screenshot $shots/alias_smoke_marked.png)"

# What allmark marked, copied by the next command line: both files and the folder.
command_line "copy MarkFiles %DSTFOLDA"
for _ in $(seq 1 30); do [ -f "$work/right/b.c" ] && break; sleep 0.2; done
[ -f "$work/right/a.txt" ] && [ -f "$work/right/b.c" ] && [ -d "$work/right/sub" ] ||
  fail "copy MarkFiles did not copy the marked entries: $(ls "$work/right" | tr '\n' ' ')"
echo "alias smoke: copy MarkFiles copied a.txt, b.c and sub to the right pane"

# An alias file runs by its name.
command_line "home"
panels | grep -qxF "$left_win" || fail "the alias 'home' did not go back to $left_win: $(panels | head -5)"
log_text | grep -qxF "[:展開:] filemark " || fail "the alias 'home' did not run filemark: $(log_text | tail -5)"
echo "alias smoke: the alias file home.als ran by its name"

# Enter on a text file shows it in the viewer.
focus_karvo
xdotool key --clearmodifiers ctrl+a  # the marks off again
sleep 0.3
xdotool key --clearmodifiers Down
sleep 0.5
[ "$(caption_now)" = "KARVO - readme.txt" ] || fail "the cursor is not on readme.txt: '$(caption_now)'"
xdotool key --clearmodifiers Return
sleep 1.5
hint=$(wait_for_window '^KARVO$' 3)
if [ -n "$hint" ] && [ "$hint" != "$xid" ]; then
  xdotool windowfocus --sync "$hint" 2>/dev/null || true
  xdotool key --clearmodifiers Return
  sleep 0.5
fi
case "$(caption_now)" in
  "KARVO - readme.txt (SJIS)"*) ;;
  *) fail "Enter on readme.txt did not show the viewer: '$(caption_now)'" ;;
esac
import -window root "$shots/alias_smoke_viewer.png"
echo "alias smoke: Enter on readme.txt showed it in the viewer (screenshot $shots/alias_smoke_viewer.png)"

quit_program || fail "the program did not end"
echo "alias smoke: done"
