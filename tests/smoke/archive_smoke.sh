#!/usr/bin/env bash
# Smoke test of archives in the panes in the real program: Enter on a ZIP lists its inside (folders
# implied by the paths), Enter on its folder and on ".." walks in and back with the cursor put back, C
# copies an entry into the opposite pane through "ファイルのコピー" (the file checked on disk, byte for
# byte), Esc leaves the archive with the cursor on it and the pane's temporary folder emptied.
# Screenshots of the archive pane and the copy dialog.
# Usage: archive_smoke.sh BIN_DIR   (expects DISPLAY and the Wine prefix to be set up; see scripts/test)
set -euo pipefail
source "$(dirname "$0")/smoke_lib.sh"
smoke_setup "archive smoke" "$1"
cp -r "$bin/archivers" "$work/"
mkdir -p "$work/src/tree/dir" "$work/dst"
printf 'alpha\r\n' >"$work/src/tree/a.txt"
seq 1 3000 >"$work/src/tree/dir/b.txt"
(cd "$work/src/tree" && zip -q -D -X ../pane.zip a.txt dir/b.txt)
rm -rf "$work/src/tree"
src_win=$(winepath -w "$work/src" 2>/dev/null)
dst_win=$(winepath -w "$work/dst" 2>/dev/null)

start_karvo "$src_win" "$dst_win"
focus_karvo
sleep 1

press Down pane.zip
press Return ..
press Down dir
press Return ..
press Down b.txt
press Up ..
press Return dir
import -window root "$shots/archive_smoke_pane.png"
echo "archive smoke: Enter listed pane.zip, Enter and '..' walked into dir and back onto it (screenshot archive_smoke_pane.png)"

# C copies the cursor entry into the opposite pane's folder.
press Down a.txt
focus_karvo
xdotool key --clearmodifiers c
answer_dialog 'ファイルのコピー' '' archive_smoke_copy_dialog.png
for _ in $(seq 1 30); do [ -e "$work/dst/a.txt" ] && break; sleep 0.2; done
[ "$(cat "$work/dst/a.txt" 2>/dev/null)" = "$(printf 'alpha\r\n')" ] || fail "a.txt did not arrive in the opposite folder"
echo "archive smoke: C, Enter copied a.txt out of the archive into the opposite folder"

press Escape pane.zip
[ -z "$(ls -A "$work/TempL" 2>/dev/null)" ] || fail "TempL is not empty after leaving the archive"
import -window root "$shots/archive_smoke_left.png"
echo "archive smoke: Esc left the archive with the cursor on pane.zip; TempL is empty"

focus_karvo
xdotool key --clearmodifiers alt+F4
end_karvo Alt+F4
echo "archive smoke: karvo.exe closed by Alt+F4"
