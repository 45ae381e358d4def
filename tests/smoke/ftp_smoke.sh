#!/usr/bin/env bash
# Smoke test of the FTP panes in the real program against a server on 127.0.0.1 (pyftpdlib, started
# here): G and "ftp" open the site dialog, the typed site connects and the left pane lists the server;
# Enter goes into a folder and ".." back; C downloads a file (screenshot while it runs) and, from the
# local pane, uploads one; D deletes on the server after the question; K makes a folder there; ".." at
# the top returns to the local folders. Each step is checked on disk, in the caption or in the log.
# Usage: ftp_smoke.sh BIN_DIR   (expects DISPLAY and the Wine prefix to be set up; see scripts/test)
set -euo pipefail
source "$(dirname "$0")/smoke_lib.sh"
smoke_setup "ftp smoke" "$1"
server=
stop_server() { [ -z "$server" ] || kill "$server" 2>/dev/null || true; }
trap 'status=$?; stop_server; smoke_exit $status' EXIT

root="$work/server"
mkdir -p "$root/docs" "$work/left" "$work/right"
echo "inside" >"$root/docs/inner.txt"
printf 'one\ntwo\n' >"$root/a.HTML"
head -c $((40 << 20)) /dev/urandom >"$root/big.bin"
echo "from the local pane" >"$work/right/up.txt"
/usr/bin/python3 "$(dirname "$0")/../win/ftp/ftp_server.py" --root "$root" --port-file "$work/port" &
server=$!
for _ in $(seq 1 100); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || fail "the FTP server did not start"
port=$(cat "$work/port")

# Keys typed while the server works are dropped (only Esc counts then): wait for the command's end.
wait_ready() {
  for _ in $(seq 1 100); do
    [ "$(log_text | grep -v "^ *$" | tail -1)" = "Ready." ] && return 0
    sleep 0.2
  done
  fail "the command did not end; the log reads: $(log_text | tail -5)"
}

# press_await KEY CAPTION: a key that makes the server work (Enter in the FTP pane); the caption is
# polled until it names CAPTION.
press_await() {
  focus_karvo
  xdotool key --clearmodifiers "$1"
  for _ in $(seq 1 75); do
    [ "$(caption_now)" = "KARVO - $2" ] && { echo "ftp smoke: $1 -> $2"; return 0; }
    sleep 0.2
  done
  fail "after $1 the caption is '$(caption_now)', expected 'KARVO - $2'"
}

start_karvo "$(winepath -w "$work/left" 2>/dev/null)" "$(winepath -w "$work/right" 2>/dev/null)"

# G, "ftp": the site dialog; the fields are typed after Tab from the site list. The user "slow" gets
# data at 16 MB a second, so that the download can be seen running.
open_dialog g 'パス変更'
answer_dialog 'パス変更' 'ftp' ''
dialog_shown 'FTP接続設定'
for text in 127.0.0.1 slow secret "$port"; do
  xdotool key --clearmodifiers Tab
  xdotool type --delay 40 "$text"
done
sleep 0.3
import -window root "$shots/ftp_smoke_dialog.png"
xdotool key --clearmodifiers Return
dialog_closed 'FTP接続設定'
wait_for_log "PASS ****"
wait_ready
log_text | grep -qF secret && fail "the password shows in the log"
press Down docs
press Down a.HTML
import -window root "$shots/ftp_smoke_pane.png"
echo "ftp smoke: the site dialog connected and the pane lists the server (screenshots ftp_smoke_dialog.png, ftp_smoke_pane.png)"

# Enter into docs and back with "..".
press Up docs
press_await Return ..
press Down inner.txt
press Home ..
press_await Return docs

# C downloads big.bin into the right pane's folder.
press Down a.HTML
press Down big.bin
key c
answer_dialog 'ファイルのコピー' '' ''
sleep 1
import -window root "$shots/ftp_smoke_transfer.png"
wait_for_log "[:複写:] /big.bin ... [完了]"
wait_ready
cmp -s "$root/big.bin" "$work/right/big.bin" || fail "the downloaded big.bin differs from the server's"
echo "ftp smoke: C downloaded big.bin byte for byte (screenshot while it ran: ftp_smoke_transfer.png)"

# Tab to the local pane, C uploads up.txt into the FTP folder.
press Tab ..
press Down big.bin
press Down up.txt
key c
answer_dialog 'ファイルのコピー' '' ''
wait_for_log "up.txt ... [完了]"
wait_ready
cmp -s "$work/right/up.txt" "$root/up.txt" || fail "the uploaded up.txt differs"
echo "ftp smoke: C uploaded up.txt"

# Back in the FTP pane (Left): D deletes up.txt on the server after the question.
press Left ..
press ctrl+Down up.txt
key d
answer_box 10 || fail "D showed no question"
wait_for_log "/up.txt ...[完了]"
wait_ready
[ ! -e "$root/up.txt" ] || fail "D left up.txt on the server"
echo "ftp smoke: D deleted up.txt on the server"

# K makes a folder on the server and the pane moves into it.
key k
answer_dialog 'フォルダの作成' 'made there' ''
wait_ready
[ -d "$root/made there" ] || fail "K made no folder on the server"
press Home ..

# ".." up to the top, and ".." at the top returns to the local folder's parent.
press_await Return 'made there'
press Home ..
press_await Return left
wait_for_log "切断しました"
import -window root "$shots/ftp_smoke_local.png"
echo "ftp smoke: \"..\" at the top closed the connection and the pane shows its local folders again"

quit_program || fail "the program did not close"
