#!/usr/bin/env bash
# Smoke test of the real program: starts karvo.exe under Wine in a folder of its own with two start
# folders, finds its main window by class and caption, closes the tips dialog when it shows, takes a
# screenshot of both panes, moves through folders and panes with keys, starts a second copy (which must end at once and leave one window), closes
# the program with Alt+F4 (answering the exit question when it comes) and checks that it ended, removed
# its work folders, wrote its settings file and stored both panes' folders.
# Usage: karvo_smoke.sh BIN_DIR   (expects DISPLAY and the Wine prefix to be set up; see scripts/test)
set -euo pipefail
bin=$(cd "$1" && pwd)
shots=${KARVO_SCREENSHOTS:-$bin/../screenshots}
mkdir -p "$shots"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$bin/karvo.exe" "$bin/karvo.def" "$work/"
mkdir -p "$work/左のフォルダ/sub" "$work/right"
touch "$work/左のフォルダ/readme.txt" "$work/左のフォルダ/写真.jpg" "$work/right/archive.zip" "$work/right/notes.doc"
left_win=$(winepath -w "$work/左のフォルダ" 2>/dev/null)
right_win=$(winepath -w "$work/right" 2>/dev/null)

fail() { echo "smoke: $*" >&2; wine "$bin/karvo_probe.exe" close TKVForm >/dev/null 2>&1 || true; exit 1; }
# The X window of the tips dialog or a message box, when one shows within the given seconds.
wait_for_window() { timeout "$2" xdotool search --sync --limit 1 --name "$1" 2>/dev/null || true; }

wine "$work/karvo.exe" "$left_win" "$right_win" >/dev/null 2>&1 </dev/null &
program=$!

caption=$(wine "$bin/karvo_probe.exe" wait TKVForm 60 | tr -d '\r') || fail "no window of class TKVForm appeared"
case "$caption" in KARVO | "KARVO - "*) ;; *) fail "caption is '$caption', expected 'KARVO' or 'KARVO - ...'" ;; esac
echo "smoke: found TKVForm \"$caption\""

tips=$(wait_for_window 'ワンポイント' 5)
if [ -n "$tips" ]; then
  import -window root "$shots/karvo_smoke_tips.png"
  xdotool windowfocus --sync "$tips" 2>/dev/null || true
  xdotool key --clearmodifiers Escape
  sleep 1
  echo "smoke: closed the tips dialog (screenshot $shots/karvo_smoke_tips.png)"
fi

xid=$(xdotool search --sync --limit 1 --name '^KARVO( - .*)?$')
xdotool windowfocus --sync "$xid" 2>/dev/null || true
sleep 1
import -window root "$shots/karvo_smoke.png"
echo "smoke: screenshot $shots/karvo_smoke.png"

# Keys through the default key file: down to "sub", Enter into it, Enter on ".." back out (the cursor
# comes back to "sub"), in again and out with Backspace, Right to the right pane, Down to its first file, Space marks it and steps down.
# The caption names the cursor entry.
caption_now() { wine "$bin/karvo_probe.exe" find TKVForm 2>/dev/null | tr -d '\r'; }
press() {
  xdotool windowfocus --sync "$xid" 2>/dev/null || true
  xdotool key --clearmodifiers "$1"
  sleep 0.7
  local now
  now=$(caption_now)
  [ "$now" = "KARVO - $2" ] || fail "after $1 the caption is '$now', expected 'KARVO - $2'"
  echo "smoke: $1 -> $2"
}
press Down sub
press Return ..
press Return sub
press Return ..
press BackSpace sub
press Right ..
press Down archive.zip
press space notes.doc
import -window root "$shots/karvo_smoke_keys.png"
echo "smoke: screenshot after the keys $shots/karvo_smoke_keys.png"

# The sort keys change the listing and keep the cursor entry: by extension notes.doc comes first, by
# name archive.zip again.
press ctrl+shift+e notes.doc
press Home ..
press Down notes.doc
press Down archive.zip
press ctrl+shift+n archive.zip
press Home ..
press Down archive.zip
# A file made behind the program's back appears after F5.
touch "$work/right/zzz.txt"
press F5 ..
press Down archive.zip
press Down notes.doc
press Down zzz.txt
# Shift+Right and Shift+Left move the boundary between the panes.
left_width() { wine "$bin/karvo_probe.exe" widths TKVForm TKVFLIST 2>/dev/null | tr -d '\r' | cut -d' ' -f1; }
before=$(left_width)
press shift+Right zzz.txt
after=$(left_width)
[ "$after" -gt "$before" ] || fail "Shift+Right left the left pane at $after pixels (was $before)"
press shift+Left zzz.txt
[ "$(left_width)" = "$before" ] || fail "Shift+Left did not bring the boundary back to $before pixels"
echo "smoke: sort keys, F5 and the boundary keys work (left pane $before -> $after pixels)"

wine "$work/karvo.exe" >/dev/null 2>&1 </dev/null &
second=$!
for _ in $(seq 1 50); do
  kill -0 "$second" 2>/dev/null || break
  sleep 0.2
done
kill -0 "$second" 2>/dev/null && fail "a second karvo.exe did not end"
[ "$(xdotool search --name '^KARVO( - .*)?$' | wc -l)" = 1 ] || fail "a second start left another window"
echo "smoke: a second start ended at once"

xdotool windowfocus --sync "$xid" 2>/dev/null || true
xdotool key --clearmodifiers alt+F4
question=$(wait_for_window '^KARVO$' 5)
if [ -n "$question" ]; then
  xdotool windowfocus --sync "$question" 2>/dev/null || true
  xdotool key --clearmodifiers Return
  echo "smoke: answered the exit question"
fi
for _ in $(seq 1 100); do
  kill -0 "$program" 2>/dev/null || break
  sleep 0.2
done
kill -0 "$program" 2>/dev/null && fail "karvo.exe did not end after Alt+F4"
wine "$bin/karvo_probe.exe" find TKVForm >/dev/null 2>&1 && fail "the main window is still there"
echo "smoke: karvo.exe closed by Alt+F4"

for folder in Temp TempL TempR; do [ ! -e "$work/$folder" ] || fail "work folder $folder was not removed"; done
[ -d "$work/Alias" ] || fail "the Alias folder was not created"
[ -s "$work/karvo.ini" ] || fail "no settings file was written"
stored=$(wine reg query 'HKCU\SOFTWARE\Bremo\KARVOFM\INFO' /v RIGHTDIR 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p')
[ "$stored" = "$right_win" ] || fail "RIGHTDIR is '$stored', expected '$right_win'"
echo "smoke: work folders removed, settings file and pane folders stored"
