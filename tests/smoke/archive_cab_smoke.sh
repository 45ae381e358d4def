#!/usr/bin/env bash
# Debian's gcab reads the cabinet our CAB32.DLL makes: the CAB test of win_archive_tests keeps its
# cabinet (KARVO_CAB_OUT), gcab lists it and extracts the same bytes.
# Usage: archive_cab_smoke.sh BIN_DIR   (expects the Wine prefix to be set up; see scripts/test)
set -euo pipefail
bin=$(cd "$1" && pwd)
command -v gcab >/dev/null || { echo "smoke: gcab is not installed, skipped"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
KARVO_CAB_OUT=$(winepath -w "$work/ours.cab" 2>/dev/null) wine "$bin/win_archive_tests.exe" \
  --gtest_filter=CabEngine.CreatesListsAndExtracts --gtest_brief=1 >"$work/test.log" 2>&1 ||
  { cat "$work/test.log"; echo "smoke: the CAB test failed"; exit 1; }
[ -f "$work/ours.cab" ] || { echo "smoke: no cabinet written"; exit 1; }
# Names in Shift-JIS as stored (表 is 95 5C), the one without a Shift-JIS form in UTF-8 (flag 0x80).
gcab -l "$work/ours.cab" | cut -d' ' -f1 | LC_ALL=C sort >"$work/list"
printf '%s\n' 'a.txt' 'emoji😀.txt' 'sub\b.txt' "$(printf '\x95\x5c.txt')" | LC_ALL=C sort >"$work/expected"
cmp -s "$work/expected" "$work/list" || { echo "smoke: gcab lists other names:"; cat "$work/list"; exit 1; }
mkdir "$work/out" && (cd "$work/out" && gcab -x "$work/ours.cab")
[ "$(cat "$work/out/a.txt")" = "$(printf 'alpha\r')" ] || { echo "smoke: a.txt differs"; exit 1; }
[ "$(seq 1 20000 | md5sum)" = "$(find "$work/out" -name b.txt -exec cat {} + | md5sum)" ] ||
  { echo "smoke: sub/b.txt differs"; exit 1; }
echo "smoke: gcab read our cabinet"
