#!/usr/bin/env bash
# Smoke test of archives in the panes in the real program: Enter on a ZIP lists its inside (folders
# implied by the paths), Enter on its folder and on ".." walks in and back with the cursor put back, V
# views a member from the pane's temporary folder, C
# copies an entry into the opposite pane through "ファイルのコピー" (the file checked on disk, byte for
# byte), Esc leaves the archive with the cursor on it and the pane's temporary folder emptied. Then P
# compresses a file into the opposite folder ("ファイルの圧縮" twice: the destination, then the name and
# type), U in that pane extracts it into the current folder ("ファイルの展開"), and Ctrl+Shift+P makes a
# self-extracting archive of it ("自己解凍書庫の作成"). Screenshots of the archive pane and the dialogs.
# Usage: archive_smoke.sh BIN_DIR   (expects DISPLAY and the Wine prefix to be set up; see scripts/test)
set -euo pipefail
source "$(dirname "$0")/smoke_lib.sh"
smoke_setup "archive smoke" "$1"
cp -r "$bin/archivers" "$work/"
mkdir -p "$work/src/tree/dir" "$work/dst"
printf 'alpha\r\n' >"$work/src/tree/a.txt"
seq 1 2000 >"$work/src/note.txt"
seq 1 3000 >"$work/src/tree/dir/b.txt"
(cd "$work/src/tree" && zip -q -D -X ../pane.zip a.txt dir/b.txt)
rm -rf "$work/src/tree"
src_win=$(winepath -w "$work/src" 2>/dev/null)
dst_win=$(winepath -w "$work/dst" 2>/dev/null)

start_karvo "$src_win" "$dst_win"
focus_karvo
sleep 1

press Down note.txt
press Down pane.zip
press Return ..
press Down dir
press Return ..
press Down b.txt
# V views the member from its copy in the pane's temporary folder; Enter returns to the archive pane.
focus_karvo
key v
answer_box 3 && echo "archive smoke: answered the viewer's first-time hint"
[ "$(caption_now)" = "KARVO - b.txt (SJIS) -" ] || fail "V did not view b.txt (caption '$(caption_now)')"
cmp -s <(seq 1 3000) "$work/TempL/dir/b.txt" || fail "TempL\\dir\\b.txt is not the member's copy"
import -window root "$shots/archive_smoke_view.png"
key Return
sleep 0.5
echo "archive smoke: V viewed b.txt from TempL\\dir, Enter returned (screenshot archive_smoke_view.png)"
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

# P compresses the cursor file: the opposite folder, then the name as offered and the first type (LZH).
press Up note.txt
focus_karvo
xdotool key --clearmodifiers p
dialog_shown 'ファイルの圧縮'
xdotool key --clearmodifiers Return
sleep 1
dialog_shown 'ファイルの圧縮'
import -window root "$shots/archive_smoke_pack_dialog.png"
xdotool key --clearmodifiers Return
dialog_closed 'ファイルの圧縮'
for _ in $(seq 1 30); do [ -e "$work/dst/note.LZH" ] && break; sleep 0.2; done
lha l "$work/dst/note.LZH" 2>/dev/null | grep -q ' note.txt$' || fail "note.LZH does not hold note.txt"
wait_for_log "→note.txt...[完了]"
echo "archive smoke: P, Enter, Enter packed note.txt into the opposite folder as note.LZH (screenshot archive_smoke_pack_dialog.png)"

# In that pane, U extracts it into the current folder (the second choice).
key Tab
sleep 0.5
press Down a.txt
press Down note.LZH
focus_karvo
xdotool key --clearmodifiers u
dialog_shown 'ファイルの展開'
import -window root "$shots/archive_smoke_extract_dialog.png"
xdotool key --clearmodifiers Down Return
dialog_closed 'ファイルの展開'
for _ in $(seq 1 30); do [ -e "$work/dst/note.txt" ] && break; sleep 0.2; done
cmp -s "$work/src/note.txt" "$work/dst/note.txt" || fail "the extracted note.txt differs"
echo "archive smoke: U, Down, Enter extracted note.txt from note.LZH byte for byte (screenshot archive_smoke_extract_dialog.png)"

# Ctrl+Shift+P makes note.exe beside it.
focus_karvo
xdotool key --clearmodifiers ctrl+shift+p
answer_dialog '自己解凍書庫の作成' '' archive_smoke_sfx_dialog.png
for _ in $(seq 1 30); do [ -e "$work/dst/note.exe" ] && break; sleep 0.2; done
[ -s "$work/dst/note.exe" ] || fail "no note.exe after the self-extracting command"
echo "archive smoke: Ctrl+Shift+P, Enter made note.exe (screenshot archive_smoke_sfx_dialog.png)"

focus_karvo
xdotool key --clearmodifiers alt+F4
end_karvo Alt+F4
echo "archive smoke: karvo.exe closed by Alt+F4"
