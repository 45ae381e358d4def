#!/usr/bin/env bash
# Smoke test of splitting and joining in the real program: / on a marked file opens "ファイルの分割",
# Tab to the size box, a typed size and Enter write the pieces into the opposite pane (checked on disk,
# with their sizes, and in the log); in that pane Space marks the pieces, Shift+/ opens "ファイルの結合",
# Enter, then "結合後の名称" takes a typed name and Enter joins them into the first pane's folder (the
# joined file is compared with the original byte for byte). Screenshots of both dialogs; Alt+F4 ends it
# and the typed size is stored.
# Usage: split_smoke.sh BIN_DIR   (expects DISPLAY and the Wine prefix to be set up; see scripts/test)
set -euo pipefail
source "$(dirname "$0")/smoke_lib.sh"
smoke_setup "split smoke" "$1"
mkdir -p "$work/source" "$work/pieces"
head -c 2500000 /dev/urandom >"$work/source/data.bin"
source_win=$(winepath -w "$work/source" 2>/dev/null)
pieces_win=$(winepath -w "$work/pieces" 2>/dev/null)

start_karvo "$source_win" "$pieces_win"
xdotool windowfocus --sync "$xid" 2>/dev/null || true
sleep 1

# / splits the cursor file (marked here) into pieces of the typed size in the opposite pane.
press Down data.bin
press space data.bin
xdotool key --clearmodifiers slash
dialog_shown 'ファイルの分割'
xdotool key --clearmodifiers Tab Tab
xdotool type --delay 80 '1,000'
sleep 0.3
import -window root "$shots/split_smoke_split_dialog.png"
xdotool key --clearmodifiers Return
dialog_closed 'ファイルの分割'
wait_for_log "$pieces_win\\data.002__bin...[完了]"
for piece in data.000__bin data.001__bin; do
  [ "$(stat -c %s "$work/pieces/$piece")" = 1024000 ] || fail "$piece is not 1,024,000 bytes"
done
[ "$(stat -c %s "$work/pieces/data.002__bin")" = 452000 ] || fail "the last piece is not 452,000 bytes"
[ ! -e "$work/pieces/data.003__bin" ] || fail "a fourth piece was written"
log_text | grep -qxF "[:分割:] $source_win\\data.bin" || fail "no split line in the log"
import -window root "$shots/split_smoke_split.png"
echo "split smoke: /, Tab Tab, '1,000', Enter wrote three pieces (screenshots split_smoke_split_dialog.png, split_smoke_split.png)"

# Shift+/ in the pieces' pane joins the marked pieces into the first pane's folder under a typed name.
xdotool key --clearmodifiers Tab
sleep 0.7
press Down data.000__bin
press space data.001__bin
press space data.002__bin
press space data.002__bin
xdotool key --clearmodifiers shift+slash
dialog_shown 'ファイルの結合'
import -window root "$shots/split_smoke_join_dialog.png"
xdotool key --clearmodifiers Return
dialog_closed 'ファイルの結合'
dialog_shown '結合後の名称'
xdotool key --clearmodifiers End shift+Home
xdotool type --delay 80 'joined.bin'
sleep 0.3
import -window root "$shots/split_smoke_join_name.png"
xdotool key --clearmodifiers Return
dialog_closed '結合後の名称'
wait_for_log "$pieces_win\\data.002__bin...[完了]"
sleep 0.5
cmp -s "$work/source/data.bin" "$work/source/joined.bin" || fail "joined.bin differs from data.bin"
[ ! -e "$work/source/Bremo.\$\$_" ] || fail "the temporary file is left"
log_text | grep -qxF "[:結合:] $source_win\\joined.bin" || fail "no join line in the log"
echo "split smoke: Space on the pieces, Shift+/, Enter, 'joined.bin', Enter joined them byte for byte (screenshots split_smoke_join_dialog.png, split_smoke_join_name.png)"

xdotool windowfocus --sync "$xid" 2>/dev/null || true
xdotool key --clearmodifiers alt+F4
end_karvo Alt+F4
echo "split smoke: karvo.exe closed by Alt+F4"
stored=$(wine reg query 'HKCU\SOFTWARE\Bremo\KARVOFM\INFO' /v SplitNum 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p')
[ "$stored" = 1000 ] || fail "SplitNum is '$stored', expected the typed 1000"
echo "split smoke: the typed size was stored as SplitNum"
