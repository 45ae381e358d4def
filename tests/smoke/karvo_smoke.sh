#!/usr/bin/env bash
# Smoke test of the real program: starts karvo.exe under Wine in a folder of its own, finds its main
# window by class and caption, takes a screenshot, closes it with Alt+F4 typed through xdotool and
# checks that the program ended.
# Usage: karvo_smoke.sh BIN_DIR   (expects DISPLAY and the Wine prefix to be set up; see scripts/test)
set -euo pipefail
bin=$(cd "$1" && pwd)
shots=${KARVO_SCREENSHOTS:-$bin/../screenshots}
mkdir -p "$shots"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$bin/karvo.exe" "$work/"

fail() { echo "smoke: $*" >&2; wine "$bin/karvo_probe.exe" close TKVForm >/dev/null 2>&1 || true; exit 1; }

wine "$work/karvo.exe" >/dev/null 2>&1 </dev/null &
program=$!

caption=$(wine "$bin/karvo_probe.exe" wait TKVForm 60 | tr -d '\r') || fail "no window of class TKVForm appeared"
[ "$caption" = "KARVO" ] || fail "caption is '$caption', expected 'KARVO'"
echo "smoke: found TKVForm \"$caption\""

xid=$(xdotool search --sync --limit 1 --name '^KARVO$')
xdotool windowfocus --sync "$xid" 2>/dev/null || true
sleep 1
import -window root "$shots/karvo_smoke.png"
echo "smoke: screenshot $shots/karvo_smoke.png"

xdotool key --clearmodifiers alt+F4
for _ in $(seq 1 100); do
  kill -0 "$program" 2>/dev/null || break
  sleep 0.2
done
kill -0 "$program" 2>/dev/null && fail "karvo.exe did not end after Alt+F4"
wine "$bin/karvo_probe.exe" find TKVForm >/dev/null 2>&1 && fail "the main window is still there"
echo "smoke: karvo.exe closed by Alt+F4"
