#!/usr/bin/env bash
# Smoke test of the command line's internal commands in the real program, each typed after X and checked
# on disk or in the log: mkdir, ren (extension form), mark with move, clearmark (then nothing to move),
# mask with allmark and copy, del, pack of a marked file, rightwindow and leftwindow, backupfolda and
# restorefolda, hidecommand (no echo), nomarktocurrentmark, and karvoedit (the built-in editor takes
# the keys at once: typed text and Ctrl+S reach the file). Screenshots of the marked pane and the editor.
# Usage: alias_commands_smoke.sh BIN_DIR   (expects DISPLAY and the Wine prefix to be set up; see scripts/test)
set -euo pipefail
source "$(dirname "$0")/smoke_lib.sh"
smoke_setup "alias commands smoke" "$1"
cp -r "$bin/archivers" "$work/"
mkdir -p "$work/cmd" "$work/right"
for name in a.txt b.txt c.log keep.dat d.bin; do printf '%s\r\n' "$name" >"$work/cmd/$name"; done
cmd_win=$(winepath -w "$work/cmd" 2>/dev/null)
right_win=$(winepath -w "$work/right" 2>/dev/null)

panels() { wine "$bin/karvo_probe.exe" text TKVForm TKVPanel 2>/dev/null | tr -d '\r'; }
wait_for() {  # wait_for TEST...: up to 6 s for the test to hold
  for _ in $(seq 1 30); do "$@" && return 0; sleep 0.2; done
  return 1
}

start_karvo "$cmd_win" "$right_win"

command_line "mkdir made"
wait_for test -d "$work/cmd/made" || fail "mkdir made made no folder"
wait_for_log "[:フォルダ作成:] "
echo "alias commands smoke: mkdir made the folder"

command_line "ren c.log *.txt"
wait_for test -f "$work/cmd/c.txt" || fail "ren c.log *.txt did not rename: $(ls "$work/cmd" | tr '\n' ' ')"
[ ! -e "$work/cmd/c.log" ] || fail "c.log is still there after ren"
echo "alias commands smoke: ren c.log *.txt renamed it to c.txt"

command_line "mark *.txt;move MarkFiles %DSTFOLDA" alias_commands_smoke_move.png
wait_for test -f "$work/right/c.txt" || fail "mark *.txt;move moved nothing: $(log_text | tail -12)"
for name in a.txt b.txt c.txt; do
  [ -f "$work/right/$name" ] && [ ! -e "$work/cmd/$name" ] || fail "$name was not moved to the right pane"
done
[ -f "$work/cmd/keep.dat" ] || fail "move took keep.dat, which was not marked"
echo "alias commands smoke: mark *.txt and move MarkFiles moved the three text files"

command_line "mark keep.dat;clearmark;move MarkFiles %DSTFOLDA"
wait_for_log "//* マークされていません。 *//"
[ -f "$work/cmd/keep.dat" ] || fail "keep.dat moved although clearmark cleared its mark"
echo "alias commands smoke: clearmark left nothing marked to move"

command_line "mask *.dat;allmark;copy MarkFiles %DSTFOLDA;mask *.*"
wait_for test -f "$work/right/keep.dat" || fail "mask *.dat, allmark and copy did not copy keep.dat"
[ ! -e "$work/right/d.bin" ] || fail "d.bin was copied although the mask hid it"
[ -f "$work/cmd/keep.dat" ] || fail "copy removed keep.dat"
echo "alias commands smoke: mask *.dat hid d.bin from allmark; copy took keep.dat (and the folder)"

command_line "del d.bin"
wait_for test ! -e "$work/cmd/d.bin" || fail "del d.bin left the file"
echo "alias commands smoke: del d.bin deleted it"

command_line "mark keep.dat;pack $cmd_win\\keep.lzh"
wait_for test -s "$work/cmd/keep.lzh" || fail "pack made no keep.lzh"
sleep 0.5
lha l "$work/cmd/keep.lzh" 2>/dev/null | grep -q ' keep.dat$' || fail "keep.lzh does not hold keep.dat"
echo "alias commands smoke: mark and pack put keep.dat into keep.lzh"

# The caption names the active pane's cursor entry: the right pane's first entry is a.txt.
command_line "rightwindow"
[ "$(caption_now)" = "KARVO - .." ] || [ "$(caption_now)" = "KARVO - a.txt" ] || fail "rightwindow: caption '$(caption_now)'"
log_text | grep -qxF "[:展開:] rightwindow " || fail "rightwindow did not run: $(log_text | tail -3)"
command_line "leftwindow"
log_text | grep -qxF "[:展開:] leftwindow " || fail "leftwindow did not run: $(log_text | tail -3)"
echo "alias commands smoke: rightwindow and leftwindow ran"

# backupfolda right keeps the left pane's folder; after cd elsewhere, restorefolda right brings it back.
command_line "backupfolda right;cd $right_win"
panels | grep -qxF "$right_win" || fail "cd $right_win did not move the left pane: $(panels | head -4)"
command_line "restorefolda right"
[ "$(panels | grep -cxF "$cmd_win")" -ge 1 ] || fail "restorefolda right did not bring back $cmd_win: $(panels | head -4)"
echo "alias commands smoke: backupfolda and restorefolda brought the left pane back to $cmd_win"

command_line "hidecommand;mkdir quiet"
wait_for test -d "$work/cmd/quiet" || fail "hidecommand;mkdir quiet made no folder"
if log_text | grep -qxF "[:展開:] mkdir quiet "; then fail "hidecommand left the echo on"; fi
echo "alias commands smoke: hidecommand ran mkdir without its echo"

# nomarktocurrentmark marks the cursor entry: with the cursor on keep.dat, the move takes it alone.
focus_karvo
for _ in $(seq 1 10); do
  [ "$(caption_now)" = "KARVO - keep.dat" ] && break
  xdotool key --clearmodifiers Down
  sleep 0.3
done
[ "$(caption_now)" = "KARVO - keep.dat" ] || fail "the cursor did not reach keep.dat: '$(caption_now)'"
rm -f "$work/right/keep.dat"
command_line "nomarktocurrentmark;move MarkFiles %DSTFOLDA" alias_commands_smoke_current.png
wait_for test -f "$work/right/keep.dat" || fail "nomarktocurrentmark;move did not move keep.dat"
[ -f "$work/cmd/keep.lzh" ] || fail "the move took keep.lzh too"
echo "alias commands smoke: nomarktocurrentmark marked the cursor entry, which move took alone"

# karvoedit opens the built-in editor with the keys in it: typed text and Ctrl+S reach the file.
command_line "karvoedit $right_win\\a.txt"
for _ in $(seq 1 20); do case "$(caption_now)" in *a.txt*) break ;; esac; sleep 0.2; done
case "$(caption_now)" in *a.txt*) ;; *) fail "karvoedit did not open a.txt: '$(caption_now)'" ;; esac
xdotool type --delay 60 "xyz"
sleep 0.3
import -window root "$shots/alias_commands_smoke_edit.png"
xdotool key --clearmodifiers ctrl+s
sleep 0.7
[ "$(head -c 3 "$work/right/a.txt")" = "xyz" ] || fail "the typed text did not reach a.txt: $(head -c 20 "$work/right/a.txt" | xxd -p)"
key Escape
echo "alias commands smoke: karvoedit took the keys at once; xyz and Ctrl+S saved a.txt"

quit_program || fail "the program did not end"
echo "alias commands smoke: done"
