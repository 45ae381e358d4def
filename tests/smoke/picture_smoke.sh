#!/usr/bin/env bash
# Smoke test of the picture face in the real program: V on a PNG shows it at natural size over the
# panes and the alias launcher (screenshot;
# its colours counted on screen), a click on "画面に合わせる" fits it to the window (screenshot), Space
# shows the next picture of the pane past a text file, "小さい画像も拡大" enlarges a small one, a wallpaper
# button writes Wall.bmp, Backspace and Space step back and forth, Esc returns to the filer; then Alt+F4
# ends it.
# Usage: picture_smoke.sh BIN_DIR   (expects DISPLAY and the Wine prefix to be set up; see scripts/test)
set -euo pipefail
source "$(dirname "$0")/smoke_lib.sh"
smoke_setup "picture smoke" "$1"
mkdir -p "$work/docs"
# a.png: 2400 × 1600, the left half magenta, the right half cyan; c.png: 300 × 200 yellow.
convert -size 1200x1600 xc:'#FF00FF' -size 1200x1600 xc:'#00FFFF' +append "$work/docs/a.png"
printf 'text\r\n' >"$work/docs/b.txt"
convert -size 300x200 xc:'#FFFF00' "$work/docs/c.png"
docs_win=$(winepath -w "$work/docs" 2>/dev/null)

# How many pixels of the screenshot have exactly that colour.
pixels_of() { convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:round(mean*w*h)]' info:; }
label_text() { wine "$bin/karvo_probe.exe" text TKVForm Static 2>/dev/null | tr -d '\r'; }
click_control() {
  local at
  at=$(wine "$bin/karvo_probe.exe" centre TKVForm Button "$1" 2>/dev/null | tr -d '\r') || fail "no button '$1' shown"
  # shellcheck disable=SC2086
  xdotool mousemove $at click 1
  sleep 1
}

# The alias launcher's "登録" button, shown with the filer and covered by the picture face.
launcher_shown() { wine "$bin/karvo_probe.exe" centre TKVForm Button '登録' >/dev/null 2>&1; }

start_karvo "$docs_win" "$docs_win"
launcher_shown || fail "the alias launcher is not shown with the filer"

key Down
[ "$(caption_now)" = "KARVO - a.png" ] || fail "the cursor is not on a.png (caption '$(caption_now)')"
key v
answer_box 3 && echo "picture smoke: answered the first-time hint"
sleep 0.5
label_text | grep -qx 'a.png' || fail "V did not show a.png (labels: $(label_text | tr '\n' ' '))"
import -window root "$shots/picture_smoke_natural.png"
magenta=$(pixels_of "$shots/picture_smoke_natural.png" '#FF00FF')
cyan=$(pixels_of "$shots/picture_smoke_natural.png" '#00FFFF')
# At natural size the window shows only the picture's top left: magenta, no cyan.
[ "$magenta" -gt 200000 ] && [ "$cyan" -eq 0 ] ||
  fail "a.png at natural size shows $magenta magenta and $cyan cyan pixels"
launcher_shown && fail "the alias launcher stays shown beside the picture"
echo "picture smoke: V shows a.png at natural size ($magenta magenta pixels; screenshot $shots/picture_smoke_natural.png)"

click_control '画面に合わせる'
import -window root "$shots/picture_smoke_fitted.png"
magenta=$(pixels_of "$shots/picture_smoke_fitted.png" '#FF00FF')
cyan=$(pixels_of "$shots/picture_smoke_fitted.png" '#00FFFF')
# Fitted, the whole picture shows: both halves, about equally large.
[ "$magenta" -gt 20000 ] && [ "$cyan" -gt 20000 ] && [ $((magenta - cyan)) -lt $((magenta / 10)) ] &&
  [ $((cyan - magenta)) -lt $((magenta / 10)) ] || fail "a.png fitted shows $magenta magenta and $cyan cyan pixels"
echo "picture smoke: 画面に合わせる fits a.png ($magenta magenta, $cyan cyan pixels; screenshot $shots/picture_smoke_fitted.png)"
click_control '画面に合わせる'

key space
label_text | grep -qx 'c.png' || fail "Space did not show c.png (labels: $(label_text | tr '\n' ' '))"
import -window root "$shots/picture_smoke_next.png"
yellow=$(pixels_of "$shots/picture_smoke_next.png" '#FFFF00')
[ "$yellow" -eq 60000 ] || fail "c.png shows $yellow yellow pixels, expected 300 × 200"
echo "picture smoke: Space skips b.txt and shows c.png (screenshot $shots/picture_smoke_next.png)"

# A small picture fitted stays small; with "小さい画像も拡大" it fills the window's height.
click_control '画面に合わせる'
click_control '小さい画像も拡大'
import -window root "$shots/picture_smoke_enlarged.png"
yellow=$(pixels_of "$shots/picture_smoke_enlarged.png" '#FFFF00')
[ "$yellow" -gt 150000 ] || fail "c.png enlarged shows only $yellow yellow pixels"
echo "picture smoke: 小さい画像も拡大 enlarges c.png ($yellow yellow pixels; screenshot $shots/picture_smoke_enlarged.png)"
click_control '画面に合わせる'

# The wallpaper: the picture saved as Wall.bmp beside the program.
click_control '壁紙に設定（中央）'
[ -f "$work/Wall.bmp" ] || fail "no Wall.bmp after 壁紙に設定（中央）"
[ "$(identify -format "%wx%h" "$work/Wall.bmp")" = "300x200" ] ||
  fail "Wall.bmp is $(identify -format '%m %wx%h' "$work/Wall.bmp")"
echo "picture smoke: 壁紙に設定（中央） wrote Wall.bmp (300 × 200)"

key BackSpace
label_text | grep -qx 'a.png' || fail "Backspace did not show a.png (labels: $(label_text | tr '\n' ' '))"
key space
label_text | grep -qx 'c.png' || fail "Space did not show c.png again"
echo "picture smoke: Backspace shows a.png, Space c.png again"

key Escape
[ "$(caption_now)" = "KARVO - c.png" ] || fail "Esc did not return to the filer on c.png (caption '$(caption_now)')"
[ "$(wine "$bin/karvo_probe.exe" heights TKVForm TKVPictureBox 2>/dev/null | tr -d '\r')" = "0" ] ||
  fail "the picture stayed shown after Esc"
import -window root "$shots/picture_smoke_filer.png"
launcher_shown || fail "the alias launcher did not come back with the filer"
echo "picture smoke: Esc returns to the filer with the cursor on c.png and the launcher"

focus_karvo
xdotool key --clearmodifiers alt+F4
end_karvo Alt+F4
echo "picture smoke: done"
