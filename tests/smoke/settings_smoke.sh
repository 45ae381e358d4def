#!/usr/bin/env bash
# Smoke test of "環境設定" and the colour schemes in the real program: the dialog opened from the menu,
# a screenshot of each of its nine pages (and the end of the scrolled first page) at 96 and at 192 DPI,
# a filter set typed and OK (the settings file has it), a change and Esc (the file stays as it was), and
# the "ＤＯＳ" scheme from the menu (the file-list colours of its scheme file in the settings file), and
# the wheel setting on (the wheel then moves the pane's cursor, which the caption names).
# Usage: settings_smoke.sh BIN_DIR   (expects DISPLAY and the Wine prefix to be set up; see scripts/test)
set -euo pipefail
source "$(dirname "$0")/smoke_lib.sh"
smoke_setup "settings smoke" "$1"
mkdir -p "$work/docs"
: >"$work/docs/a.txt"
for i in $(seq 10 89); do : >"$work/docs/w$i.txt"; done
docs_win=$(winepath -w "$work/docs" 2>/dev/null)
printf '[COLOR]\r\nRealRev=0\r\nWND=8388608\r\nARC=16777215\r\nDIR=65535\r\nCSR=8421376\r\n' >"$work/Color_Dos.ini"

# The screen resolution of the prefix: set for the second round, always put back.
set_dpi() { wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 </dev/null || true; }
trap 'status=$?; smoke_exit $status; set_dpi 96' EXIT

open_settings() {
  key alt+o
  xdotool key --clearmodifiers s
  dialog_shown '環境設定'
  dialog=$(xdotool search --onlyvisible --name '^環境設定$' | head -1)
}

# shoot_pages DPI: a screenshot of every page, Ctrl+Tab turning them, and the end of the first page.
shoot_pages() {
  local page
  for page in 1 2 3 4 5 6 7 8 9; do
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    sleep 0.4
    import -window "$dialog" "$shots/settings_smoke_$1_page$page.png"
    xdotool key --clearmodifiers ctrl+Tab
  done
  # Back on the first page: the wheel scrolls its panel to the end.
  sleep 0.4
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  for _ in $(seq 1 20); do xdotool click 5; done
  sleep 0.4
  import -window "$dialog" "$shots/settings_smoke_$1_page1_end.png"
  xdotool mousemove 0 0
  echo "settings smoke: the nine pages at $1 (screenshots $shots/settings_smoke_$1_page*.png)"
}

settings_file="$work/karvo.ini"
# file_has PATTERN: the settings file has a line matching PATTERN within five seconds.
file_has() {
  for _ in $(seq 1 25); do
    grep -aq "$1" "$settings_file" 2>/dev/null && return 0
    sleep 0.2
  done
  return 1
}

set_dpi 96
start_karvo "$docs_win" "$docs_win"
open_settings
shoot_pages 96
# "ﾌｨﾙﾀ設定" is the eighth page: Ctrl+Shift+Tab twice from the first; its first field takes the text.
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+shift+Tab ctrl+shift+Tab
xdotool type --delay 60 "*.LOG"
xdotool key --clearmodifiers Return
dialog_closed '環境設定'
file_has '^LIST1=\*\.LOG' || fail "after OK the settings file has no LIST1=*.LOG"
echo "settings smoke: a filter set typed and OK are in the settings file"

before=$(md5sum <"$settings_file")
open_settings
xdotool key --clearmodifiers ctrl+shift+Tab ctrl+shift+Tab
xdotool type --delay 60 "*.BAK"
xdotool key --clearmodifiers Escape
dialog_closed '環境設定'
sleep 1
[ "$(md5sum <"$settings_file")" = "$before" ] || fail "Esc after a change wrote the settings file"
echo "settings smoke: Esc after a change leaves the settings file as it was"

# オプション → 色 → ＤＯＳ: Down to "色" (separators are passed over), Right, Down, Enter.
key alt+o
xdotool key --clearmodifiers Down Down Down Down Down Down Right Down Return
sleep 1
file_has '^WND=8388608' || fail "after ＤＯＳ the settings file has no WND=8388608"
file_has '^LZH=16776960' || fail "after ＤＯＳ the archive colour is not the scheme's default"
import -window root "$shots/settings_smoke_dos_scheme.png"
echo "settings smoke: the ＤＯＳ scheme took its file's colours (screenshot $shots/settings_smoke_dos_scheme.png)"

key alt+F4
end_karvo "Alt+F4"

# The wheel setting, stored as the settings file holds it, is honoured: the wheel over the left pane
# moves its cursor, which the caption names.
sed -i 's/^WHEEL=0/WHEEL=1/' "$settings_file"
grep -aq '^WHEEL=1' "$settings_file" || fail "the settings file has no WHEEL line to change"
set_dpi 192
start_karvo "$docs_win" "$docs_win"
open_settings
shoot_pages 192
xdotool key --clearmodifiers Escape
dialog_closed '環境設定'
focus_karvo
before_wheel=$(caption_now)
# The left pane's list (created first) under the mouse: the launcher may stand at the left of it.
at=$(wine "$bin/karvo_probe.exe" centre TKVForm TKVFLIST "" 2>/dev/null | tr -d '\r') || fail "no pane list shown"
# shellcheck disable=SC2086
xdotool mousemove $at
xdotool click 5
sleep 0.7
xdotool mousemove 0 0
[ "$(caption_now)" != "$before_wheel" ] || fail "with WHEEL=1 the wheel did not move the cursor (caption '$(caption_now)')"
echo "settings smoke: with WHEEL=1 the wheel moved the cursor ('$before_wheel' to '$(caption_now)')"
key alt+F4
end_karvo "Alt+F4 at 192 DPI"
echo "settings smoke: passed"
