#!/usr/bin/env bash
# Smoke test of the text face in the real program: V on a Shift-JIS file views it (the caption carries
# the code tag; screenshot), E edits, typed text and Ctrl+S save it back in Shift-JIS through the
# program's own keys, Alt+F, P asks the print settings (kept in Karvoini) and prints a page, Esc returns to the filer; the bytes on disk are checked, then Alt+F4 ends it.
# Usage: viewer_smoke.sh BIN_DIR   (expects DISPLAY and the Wine prefix to be set up; see scripts/test)
set -euo pipefail
source "$(dirname "$0")/smoke_lib.sh"
smoke_setup "viewer smoke" "$1"
mkdir -p "$work/docs"
# 日本語の文書です。 / 二行目 ｶﾀｶﾅ in Shift-JIS with CR LF.
printf '\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x95\xb6\x8f\x91\x82\xc5\x82\xb7\x81\x42\r\n\x93\xf1\x8d\x73\x96\xda \xb6\xc0\xb6\xc5\r\n' >"$work/docs/doc.txt"
original=$(xxd -p "$work/docs/doc.txt" | tr -d '\n')
docs_win=$(winepath -w "$work/docs" 2>/dev/null)

start_karvo "$docs_win" "$docs_win"

key Down
[ "$(caption_now)" = "KARVO - doc.txt" ] || fail "the cursor is not on doc.txt (caption '$(caption_now)')"
key v
answer_box 3 && echo "viewer smoke: answered the first-time hint"
[ "$(caption_now)" = "KARVO - doc.txt (SJIS) -" ] || fail "V did not view doc.txt (caption '$(caption_now)')"
import -window root "$shots/viewer_smoke_view.png"
echo "viewer smoke: V shows doc.txt (screenshot $shots/viewer_smoke_view.png)"

key e
xdotool type --delay 60 "abc"
sleep 0.3
import -window root "$shots/viewer_smoke_edit.png"
key ctrl+s
expected="616263$original"
[ "$(xxd -p "$work/docs/doc.txt" | tr -d '\n')" = "$expected" ] ||
  fail "after E, 'abc', Ctrl+S the file holds $(xxd -p "$work/docs/doc.txt" | tr -d '\n'), expected $expected"
echo "viewer smoke: E, 'abc', Ctrl+S saved the text in Shift-JIS with its CR LF (screenshot $shots/viewer_smoke_edit.png)"

# The file type dialog from the menu: a typed name and Enter add a type, Esc closes; the type file has it.
key alt+v
key c
dialog_shown 'ファイルタイプ別設定'
xdotool key --clearmodifiers Tab # from the type list to the name
xdotool type --delay 60 "NOTES"
xdotool key --clearmodifiers Return
sleep 0.5
import -window root "$shots/viewer_smoke_types.png"
xdotool key --clearmodifiers Escape
sleep 0.7
grep -q "TYPE4=NOTES" "$work/KARVOPAD.typ" || fail "the type file has no NOTES after the type dialog: $(tr -d '\r' <"$work/KARVOPAD.typ" | tr '\n' ' ')"
echo "viewer smoke: the type dialog added NOTES to KARVOPAD.typ (screenshot $shots/viewer_smoke_types.png)"

# Alt+F, P prints through the system's print dialog: Enter prints to the test printer, whose jobs Wine
# writes into a file here (scripts/lib.sh sets the printer up).
wine reg add 'HKCU\Software\Wine\Printing\Spooler' /v 'CUPS:KarvoTestPrinter' /t REG_SZ /d "$work/printed.ps" /f \
  >/dev/null 2>&1
key alt+f
key p
# The print settings first: a header typed here is kept in Karvoini beside the program.
dialog_shown '印刷の設定'
xdotool type --delay 80 "page %p"
import -window root "$shots/viewer_smoke_print_settings.png"
xdotool key --clearmodifiers Return
dialog_shown '印刷'
import -window root "$shots/viewer_smoke_print.png"
xdotool key --clearmodifiers Return
dialog_closed '印刷'
for _ in $(seq 1 50); do grep -q '^%%EOF' "$work/printed.ps" 2>/dev/null && break; sleep 0.2; done
wine reg delete 'HKCU\Software\Wine\Printing\Spooler' /v 'CUPS:KarvoTestPrinter' /f >/dev/null 2>&1 || true
grep -q '^%%Pages: 1' "$work/printed.ps" 2>/dev/null || fail "Alt+F, P, Enter printed no page: $(head -c 300 "$work/printed.ps" 2>&1)"
echo "viewer smoke: Alt+F, P, Enter printed one page (screenshot $shots/viewer_smoke_print.png)"
# The program here is karvo.exe, so its print settings file is karvoini.
grep -a -q 'Property=1,10,36,7:page %p6:- %p -' "$work/karvoini" 2>/dev/null ||
  fail "the print settings' header did not reach karvoini ($(cat "$work/karvoini" 2>/dev/null))"
echo "viewer smoke: the header typed in 印刷の設定 was stored in karvoini"

key Escape
case "$(caption_now)" in *"(SJIS)"*) fail "Esc did not return to the filer (caption '$(caption_now)')" ;; esac
echo "viewer smoke: Esc returned to the filer"

xdotool windowfocus --sync "$xid" 2>/dev/null || true
xdotool key --clearmodifiers alt+F4
end_karvo Alt+F4
echo "viewer smoke: done"
