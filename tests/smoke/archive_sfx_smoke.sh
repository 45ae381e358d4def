#!/usr/bin/env bash
# The LZH self-extracting program as a user meets it: an archive made by Debian's lha behind our
# LZHSFX.EXE asks for a folder; typing one and pressing Enter extracts there and says so.
# Usage: archive_sfx_smoke.sh BIN_DIR   (expects the Wine prefix and display to be set up; see scripts/test)
set -euo pipefail
bin=$(cd "$1" && pwd)
command -v lha >/dev/null || { echo "smoke: lha is not installed, skipped"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src/sub"
printf 'hello\r\n' >"$work/src/hello.txt"
seq 1 5000 >"$work/src/sub/numbers.txt"
(cd "$work/src" && lha aq "$work/data.lzh" hello.txt sub/numbers.txt)
cat "$bin/archivers/LZHSFX.EXE" "$work/data.lzh" >"$work/data.exe"

wait_window() {
  for _ in $(seq 1 100); do
    w=$(xdotool search --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.2
  done
  return 1
}
(cd "$work" && wine data.exe >/dev/null 2>&1) &
runner=$!
asked=$(wait_window "自己解凍書庫") || { echo "smoke: no folder question"; exit 1; }
xdotool windowactivate --sync "$asked" 2>/dev/null || true
xdotool key --window "$asked" ctrl+a
xdotool type --delay 20 "$(winepath -w "$work/out")"
xdotool key Return
for _ in $(seq 1 100); do [ -f "$work/out/sub/numbers.txt" ] && break; sleep 0.2; done
[ "$(cat "$work/out/hello.txt")" = "$(printf 'hello\r')" ] || { echo "smoke: hello.txt was not extracted"; exit 1; }
cmp -s "$work/out/sub/numbers.txt" "$work/src/sub/numbers.txt" || { echo "smoke: numbers.txt differs"; exit 1; }
# The closing message; Enter ends the program.
sleep 0.5
done_box=$(wait_window "自己解凍書庫") || { echo "smoke: no closing message"; exit 1; }
xdotool key --window "$done_box" Return
wait "$runner"
echo "smoke: the self-extracting archive extracted into the folder typed"
