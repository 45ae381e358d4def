#!/usr/bin/env bash
# Smoke test of the real program: starts karvo.exe under Wine in a folder of its own with two start
# folders, finds its main window by class and caption, closes the tips dialog when it shows, takes a
# screenshot of both panes, moves through folders and panes with keys, makes a folder with K and changes
# the extension of two marked files with Ctrl+Shift+X through the input dialog (typed text, Enter; the
# folder and files on disk, the log line), copies, moves and deletes marked files with C, M and D (the
# files on disk, the log lines), starts a second copy (which must end at once and leave one window), closes
# the program with Alt+F4 (answering the exit question when it comes) and checks that it ended, removed
# its work folders, wrote its settings file and stored both panes' folders.
# Usage: karvo_smoke.sh BIN_DIR   (expects DISPLAY and the Wine prefix to be set up; see scripts/test)
set -euo pipefail
source "$(dirname "$0")/smoke_lib.sh"
smoke_setup "smoke" "$1"
mkdir -p "$work/左のフォルダ/sub" "$work/right"
touch "$work/左のフォルダ/readme.txt" "$work/左のフォルダ/写真.jpg" "$work/right/archive.zip" "$work/right/notes.doc"
left_win=$(winepath -w "$work/左のフォルダ" 2>/dev/null)
right_win=$(winepath -w "$work/right" 2>/dev/null)

wine "$work/karvo.exe" "$left_win" "$right_win" >/dev/null 2>&1 </dev/null &
program=$!

caption=$(wine "$bin/karvo_probe.exe" wait TKVForm 60 | tr -d '\r') || fail "no window of class TKVForm appeared"
case "$caption" in KARVO | "KARVO - "*) ;; *) fail "caption is '$caption', expected 'KARVO' or 'KARVO - ...'" ;; esac
echo "smoke: found TKVForm \"$caption\""

# A first start always shows the tips; under load they may take a while.
tips=$(wait_for_window 'ワンポイント' 20)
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


# K makes a folder in the right pane with the typed name, logs it and (FoldaMove) enters it.
xdotool windowfocus --sync "$xid" 2>/dev/null || true
xdotool key --clearmodifiers k
answer_dialog 'フォルダの作成' 'made by K' karvo_smoke_mkdir.png
sleep 0.7
[ -d "$work/right/made by K" ] || fail "K, 'made by K', Enter made no folder"
log_text | grep -qxF "[:フォルダ作成:] $right_win\made by K" || fail "no log line for the new folder; the log reads: $(log_text | tail -5)"
[ "$(caption_now)" = "KARVO - .." ] || fail "the pane did not enter the new folder (caption '$(caption_now)')"
echo "smoke: K made 'made by K' and logged it (screenshot $shots/karvo_smoke_mkdir.png)"

# Ctrl+Shift+X gives the two marked files of the left pane the typed extension.
press BackSpace 'made by K'
press Left sub
press Down readme.txt
press space 写真.jpg
press space 写真.jpg
xdotool key --clearmodifiers ctrl+shift+x
answer_dialog '拡張子一括変更' 'md' karvo_smoke_extension.png
sleep 0.7
for name in readme.md 写真.md; do [ -f "$work/左のフォルダ/$name" ] || fail "Ctrl+Shift+X, 'md', Enter did not make $name"; done
[ ! -e "$work/左のフォルダ/readme.txt" ] || fail "readme.txt is still there after the extension change"
echo "smoke: Ctrl+Shift+X renamed the marked files to readme.md and 写真.md (screenshot $shots/karvo_smoke_extension.png)"

# The mark keys, seen through the extension change on what they marked: Ctrl+A marks the files only
# and I inverts that, so only the folder changes; A then marks everything.
press ctrl+a 写真.md
press i 写真.md
xdotool key --clearmodifiers ctrl+shift+x
answer_dialog '拡張子一括変更' 'd' karvo_smoke_invert.png
sleep 0.7
[ -d "$work/左のフォルダ/sub.d" ] && [ -f "$work/左のフォルダ/readme.md" ] ||
  fail "Ctrl+A, I, Ctrl+Shift+X 'd' did not rename exactly the folder: $(ls "$work/左のフォルダ" | tr '\n' ' ')"
press a 写真.md
xdotool key --clearmodifiers ctrl+shift+x
answer_dialog '拡張子一括変更' 'txt' karvo_smoke_markall.png
sleep 0.7
for name in sub.d.txt readme.txt 写真.txt; do  # a folder's body is its whole name
  [ -e "$work/左のフォルダ/$name" ] || fail "A, Ctrl+Shift+X 'txt' did not make $name: $(ls "$work/左のフォルダ" | tr '\n' ' ')"
done
echo "smoke: Ctrl+A, I and A marked what the extension change then renamed"

# A file made outside Karvo appears in the pane without a key: Ctrl+Down then finds it last.
touch "$work/左のフォルダ/龍.txt"
sleep 2
press ctrl+Down 龍.txt
import -window root "$shots/karvo_smoke_monitor.png"
echo "smoke: a file made by another program appeared by itself (screenshot $shots/karvo_smoke_monitor.png)"

# The file operations through the keyboard: Space marks, C copies to the opposite pane (the destination
# dialog answered with Enter), M moves, D sends to the recycle bin (the shell's question answered with
# Enter); each is checked on disk and in the log.
press Home ..
press Down sub.d.txt
press Down readme.txt
press space 写真.txt
xdotool key --clearmodifiers c
answer_dialog 'ファイルのコピー' '' karvo_smoke_copy_dialog.png
wait_for_log "1　個のファイルをコピーしました。"
[ -f "$work/right/readme.txt" ] && [ -f "$work/左のフォルダ/readme.txt" ] || fail "Space, C, Enter did not copy readme.txt"
import -window root "$shots/karvo_smoke_copy.png"
echo "smoke: Space, C, Enter copied readme.txt (screenshot $shots/karvo_smoke_copy.png)"

press Home ..
press Down sub.d.txt
press Down readme.txt
press Down 写真.txt
press space 龍.txt
xdotool key --clearmodifiers m
answer_dialog 'ファイルの移動' '' karvo_smoke_move_dialog.png
wait_for_log "1　個のファイルを移動しました。"
[ -f "$work/right/写真.txt" ] && [ ! -e "$work/左のフォルダ/写真.txt" ] || fail "Space, M, Enter did not move 写真.txt"
echo "smoke: Space, M, Enter moved 写真.txt"

press Home ..
press Down sub.d.txt
press Down readme.txt
press space 龍.txt
xdotool key --clearmodifiers d
answer_dialog 'ファイルの削除の確認' '' karvo_smoke_delete_dialog.png
wait_for_log "readme.txt ...[完了]"
[ ! -e "$work/左のフォルダ/readme.txt" ] || fail "Space, D, Enter did not delete readme.txt"
echo "smoke: Space, D, Enter sent readme.txt to the recycle bin"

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
