#!/usr/bin/env bash
# Smoke test of folder navigation in the real program with the default key file: G and a typed relative
# path move the pane; Ctrl+Shift+J stores the folder in the jump list; B goes back; J and an initial
# letter jump at once; a network share is listed and copied from; F3 finds a file below the pane's folder and jumps to it; T opens the folder tree,
# where Enter moves the pane; S sorts through the sort dialog; O gives both panes one folder; F filters
# the listing.
# The caption names the cursor entry, so each step checks where the pane is by the entry below "..".
# Usage: navigation_smoke.sh BIN_DIR   (expects DISPLAY and the Wine prefix to be set up; see scripts/test)
set -euo pipefail
source "$(dirname "$0")/smoke_lib.sh"
smoke_setup "navigation smoke" "$1"
mkdir -p "$work/left/sub" "$work/right" "$work/target"
touch "$work/left/a.txt" "$work/left/b.doc" "$work/left/sub/inner.txt" "$work/target/target.txt" "$work/right/notes.doc"
# A folder deeper than the old 260-character path limit.
long_rel=$(for i in 1 2 3 4 5; do printf 'long%s%s/' "$i" "$(printf 'L%.0s' $(seq 1 56))"; done)
mkdir -p "$work/$long_rel"
touch "$work/${long_rel}deep.txt"
# A network share: Wine serves "\\karvo-smoke\<share>" from the folder its prefix names for it.
unc_share="share$$"
unc_server="${WINEPREFIX:?the Wine prefix is not set}/dosdevices/unc/karvo-smoke"
mkdir -p "$unc_server" "$work/unc/docs"
ln -sfn "$work/unc" "$unc_server/$unc_share"
trap 'status=$?; rm -f "$unc_server/$unc_share"; smoke_exit $status' EXIT
echo "on the share" >"$work/unc/docs/memo.txt"
left_win=$(winepath -w "$work/left" 2>/dev/null)
right_win=$(winepath -w "$work/right" 2>/dev/null)

end_program() { quit_program || true; }

start_karvo "$left_win" "$right_win"
# The cursor goes to the first entry below ".." (Home, Down) and the caption must name $1.
expect_below_parent() {
  key ctrl+Up
  key Down
  local now
  now=$(caption_now)
  [ "$now" = "KARVO - $1" ] || fail "$2: the caption is '$now', expected 'KARVO - $1'"
  echo "navigation smoke: $2 -> $1"
}

# G and a path beyond the old length limit: the pane enters it.
long_win="Z:$(printf '%s' "$work/$long_rel" | tr / '\\')"  # winepath stops at the old limit
key g
dialog_shown 'パス変更'
xdotool type --delay 5 "$long_win"
xdotool key --clearmodifiers Return
dialog_closed 'パス変更'
expect_below_parent deep.txt "G and a path of ${#long_win} characters"
key b
expect_below_parent sub "B from the long path"

# G and a network path: the pane lists the share's folder; C copies a file from it into the right pane's
# folder; BackSpace climbs to the share root; G and the left folder bring the pane back.
key g
answer_dialog 'パス変更' "\\\\karvo-smoke\\$unc_share\\docs" ''
expect_below_parent memo.txt "G \\\\karvo-smoke\\$unc_share\\docs"
import -window root "$shots/navigation_smoke_network.png"
key c
answer_dialog 'ファイルのコピー' '' ''
for _ in $(seq 1 50); do [ -s "$work/right/memo.txt" ] && break; sleep 0.2; done
cmp -s "$work/unc/docs/memo.txt" "$work/right/memo.txt" || fail "C did not copy memo.txt from the share"
echo "navigation smoke: C copied memo.txt from the share (screenshot navigation_smoke_network.png)"
key BackSpace
expect_below_parent docs "BackSpace at the share's folder"
key g
answer_dialog 'パス変更' "$left_win" ''
expect_below_parent sub "G back to the left folder"

# G and a relative path with forward slashes: the pane reads the folder in the system's spelling.
key g
answer_dialog 'パス変更' '../target' navigation_smoke_path.png
expect_below_parent target.txt "G ../target"

# Ctrl+Shift+J offers the folder's name; Enter stores it.
key ctrl+shift+j
answer_dialog 'ジャンプ名入力' '' navigation_smoke_jump_name.png
for _ in $(seq 1 30); do grep -q 'target' "$work/karvo.ini" 2>/dev/null && break; sleep 0.2; done
grep -q 'target' "$work/karvo.ini" 2>/dev/null || fail "the jump entry was not written to karvo.ini"

# B goes back to the folder the pane came from.
key b
expect_below_parent sub "B"

# J shows the jump list; T is the only entry with that initial, so the jump happens at once.
key j
dialog=$(wait_for_window '^ジャンプ$' 10)
[ -n "$dialog" ] || fail "J showed no jump dialog"
sleep 0.5
import -window root "$shots/navigation_smoke_jump.png"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool key --clearmodifiers t
sleep 1
xdotool search --onlyvisible --name '^ジャンプ$' >/dev/null 2>&1 && fail "T left the jump dialog open"
expect_below_parent target.txt "J T"

# F3 searches below the pane's folder on a worker thread; Enter on the result jumps to it.
key b
key F3
dialog=$(wait_for_window '^ファイル検索$' 10)
[ -n "$dialog" ] || fail "F3 showed no find dialog"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool type --delay 80 'inner*'
xdotool key --clearmodifiers Return
sleep 2
import -window root "$shots/navigation_smoke_find.png"
xdotool key --clearmodifiers Return
sleep 1
now=$(caption_now)
[ "$now" = "KARVO - inner.txt" ] || fail "F3 inner*: the caption is '$now', expected 'KARVO - inner.txt'"
echo "navigation smoke: F3 inner* -> inner.txt (screenshot $shots/navigation_smoke_find.png)"

# T covers the pane with the folder tree at its folder; Down to "sub" and Enter: the pane goes there and
# the tree closes.
key BackSpace
key t
sleep 1
tree_height() { wine "$bin/karvo_probe.exe" heights TKVForm SysTreeView32 2>/dev/null | tr -d '\r'; }
[ "$(tree_height)" -gt 0 ] 2>/dev/null || fail "T showed no folder tree"
import -window root "$shots/navigation_smoke_tree.png"
xdotool key --clearmodifiers Down
sleep 0.5
xdotool key --clearmodifiers Return
sleep 1.5
[ -z "$(tree_height)" ] || fail "Enter left the folder tree open"
expect_below_parent inner.txt "T Down Enter (screenshot $shots/navigation_smoke_tree.png)"
# Esc leaves the tree with the pane where it was.
key t
[ "$(tree_height)" -gt 0 ] 2>/dev/null || fail "T showed no folder tree the second time"
xdotool key --clearmodifiers Down Escape
sleep 1
[ -z "$(tree_height)" ] || fail "Esc left the folder tree open"
expect_below_parent inner.txt "T Down Esc"

# S opens the sort dialog; D (降順) and Enter: names in descending order, folders still first.
key BackSpace
key s
dialog=$(wait_for_window '^ソート方法$' 10)
[ -n "$dialog" ] || fail "S showed no sort dialog"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool key --clearmodifiers d
sleep 0.3
import -window root "$shots/navigation_smoke_sort.png"
xdotool key --clearmodifiers Return
sleep 0.7
expect_below_parent sub "S D Enter"
key Down
now=$(caption_now)
[ "$now" = "KARVO - b.doc" ] || fail "S D Enter: the entry after sub is '$now', expected 'KARVO - b.doc'"
# Back to ascending: the order and the remembered direction are stored for the next start.
key s
dialog=$(wait_for_window '^ソート方法$' 10)
[ -n "$dialog" ] || fail "S showed no sort dialog the second time"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool key --clearmodifiers u Return
sleep 0.7
expect_below_parent sub "S U Enter"
key Down
now=$(caption_now)
[ "$now" = "KARVO - a.txt" ] || fail "S U Enter: the entry after sub is '$now', expected 'KARVO - a.txt'"

# O gives the other pane the same folder.
key o
key Right
expect_below_parent sub "O, then the right pane"
key Left

# F filters: "b" leaves only the files whose name begins with b.
key f
answer_dialog 'ファイルフィルタ' 'b' ''
expect_below_parent sub "F b"
key Down
now=$(caption_now)
[ "$now" = "KARVO - b.doc" ] || fail "F b: the entry after sub is '$now', expected 'KARVO - b.doc'"
import -window root "$shots/navigation_smoke_filter.png"
echo "navigation smoke: F b -> only b.doc (screenshot $shots/navigation_smoke_filter.png)"

end_program
for _ in $(seq 1 100); do
  kill -0 "$program" 2>/dev/null || break
  sleep 0.2
done
kill -0 "$program" 2>/dev/null && fail "karvo.exe did not end"
echo "navigation smoke: done"
