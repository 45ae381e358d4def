#!/usr/bin/env bash
# Smoke test of the grep and the tag jump in the real programs: Ctrl+G in Karvo opens the grep dialog, a
# typed text and Enter fill the text face with the result lines (screenshot), and Enter on a result line
# starts KarvoPad on that file with the caret on that line (its status bar; screenshot); there a typed
# letter and a mouse click on the tool bar's save button reach the file on disk (screenshot of the tool
# bar), and the print dialog's header reaches the print settings file (KarvoPadini) on disk.
# Usage: grep_smoke.sh BIN_DIR   (expects DISPLAY and the Wine prefix to be set up; see scripts/test)
set -euo pipefail
source "$(dirname "$0")/smoke_lib.sh"
smoke_setup "grep smoke" "$1"
cp "$bin/karvopad.exe" "$work/KarvoPad.exe"  # the default external editor: KarvoPad beside Karvo
mkdir -p "$work/docs/sub"
{
  for i in $(seq 1 12); do printf '\x8d\x73 %d \x93\xfa\x96\x7b\x8c\xea\r\n' "$i"; done # 行 n 日本語
  printf 'the needle is on line 13\r\n'
  for i in $(seq 14 40); do printf 'line %d\r\n' "$i"; done
} >"$work/docs/a.txt"
printf 'one\ntwo\nneedle in EUC \xc6\xfc\xcb\xdc\xb8\xec\n' >"$work/docs/sub/b.txt"
docs_win=$(winepath -w "$work/docs" 2>/dev/null)

# A new installation has no external editor (its first start empties "EDIT"): this is a later start.
first_start_done
start_karvo "$docs_win" "$docs_win"

key ctrl+g
dialog_shown 'ファイル内検索'
xdotool type --delay 80 "needle"
xdotool key --clearmodifiers Tab Tab Tab Tab Tab Tab space # to "サブフォルダも検索"
sleep 0.3
import -window root "$shots/grep_smoke_dialog.png"
xdotool key --clearmodifiers Return
dialog_closed 'ファイル内検索'
for _ in $(seq 1 50); do [ "$(caption_now)" = "KARVO GREP" ] && break; sleep 0.2; done
[ "$(caption_now)" = "KARVO GREP" ] || fail "Ctrl+G and Enter did not show the results (caption '$(caption_now)')"
sleep 0.5
import -window root "$shots/grep_smoke_results.png"
echo "grep smoke: Ctrl+G, 'needle', Enter show the results (screenshot $shots/grep_smoke_results.png)"

key Return
pad=$(wait_for_window 'a\.txt - KARVOPAD$' 30)
[ -n "$pad" ] || fail "Enter on the first result line did not open a.txt in KarvoPad"
status=""
for _ in $(seq 1 25); do
  status=$(wine "$bin/karvo_probe.exe" text TKVEDForm msctls_statusbar32 2>/dev/null | tr -d '\r' | head -1)
  [ "$status" = "13 : 1" ] && break
  sleep 0.2
done
[ "$status" = "13 : 1" ] || fail "KarvoPad's caret is not on line 13 (status '$status')"
sleep 0.5
import -window root "$shots/grep_smoke_karvopad.png"
echo "grep smoke: Enter on 'a.txt(13) : ...' opened KarvoPad on line 13 (screenshot $shots/grep_smoke_karvopad.png)"

# The tool bar: a click in the text gives KarvoPad the focus, Ctrl+Home and a letter change line 1,
# then a click on "上書き保存" (the third button) saves it.
at=$(wine "$bin/karvo_probe.exe" button TKVEDForm 2 2>/dev/null | tr -d '\r')
[ -n "$at" ] || fail "KarvoPad has no tool bar with a save button"
read -r bx by <<<"$at"
for _ in 1 2 3; do
  xdotool mousemove "$bx" $((by + 80)) click 1
  sleep 0.5
  xdotool key --clearmodifiers ctrl+Home
  xdotool type --delay 80 "Q"
  sleep 0.5
  wine "$bin/karvo_probe.exe" text TKVEDForm msctls_statusbar32 2>/dev/null | tr -d '\r' | grep -qx '1 : 2' && break
done
xdotool mousemove "$bx" "$by"
sleep 0.8  # the button's hint shows in the screenshot
import -window root "$shots/grep_smoke_pad_tools.png"
xdotool click 1
saved=""
for _ in $(seq 1 25); do
  saved=$(head -c 1 "$work/docs/a.txt")
  [ "$saved" = "Q" ] && break
  sleep 0.2
done
[ "$saved" = "Q" ] || fail "the tool bar's save button did not save the typed letter (a.txt starts with '$saved')"
echo "grep smoke: a click on KarvoPad's save tool button wrote the edit to disk (screenshot $shots/grep_smoke_pad_tools.png)"

# The print dialog: a new header, then the system's print dialog, which is cancelled; the header is
# stored as "StringsPrinter1" "Property" in KarvoPadini beside the program.
xdotool mousemove "$bx" $((by + 80)) click 1  # the focus to KarvoPad's text
sleep 0.5
xdotool key --clearmodifiers alt+f
sleep 0.5
xdotool key --clearmodifiers p
dialog_shown '印刷の設定'
xdotool type --delay 80 "page %p"
sleep 0.3
import -window root "$shots/grep_smoke_print.png"
xdotool key --clearmodifiers Return
sleep 2
for _ in 1 2 3; do  # the system's print dialog, or its word that there is no printer
  xdotool key --clearmodifiers Escape
  sleep 0.7
done
grep -a -q 'Property=1,10,36,7:page %p6:- %p -' "$work/KarvoPadini" 2>/dev/null ||
  fail "the print dialog's header did not reach KarvoPadini ($(cat "$work/KarvoPadini" 2>/dev/null))"
echo "grep smoke: the print dialog's header was stored in KarvoPadini (screenshot $shots/grep_smoke_print.png)"

wine "$bin/karvo_probe.exe" close TKVEDForm >/dev/null 2>&1 || true
for _ in $(seq 1 50); do wine "$bin/karvo_probe.exe" find TKVEDForm >/dev/null 2>&1 || break; sleep 0.2; done
[ -f "$work/KarvoPad.ini" ] || fail "KarvoPad did not write its key file when it closed"
key Escape
[ "$(caption_now)" != "KARVO GREP" ] || fail "Esc did not return to the filer"
focus_karvo
xdotool key --clearmodifiers alt+F4
end_karvo Alt+F4
echo "grep smoke: done"
