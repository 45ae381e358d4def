#!/usr/bin/env bash
# The archive pane benchmark (bench/run archive_pane): makes a ZIP of 100,000 entries (ten folders of
# 10,000) with Debian's zip, times `bsdtar -tf` on it natively, runs bench_archive_pane.exe under Wine on
# the same file and prints the figures and archive_pane_open_ratio = ours ÷ bsdtar (goal ≤ 2).
# Usage: bench/win/archive_pane.sh BENCH_EXE (Wine and the display are set up by bench/run)
set -uo pipefail
exe=$1
work=${KARVO_BENCH_WORK:-$(mktemp -d /tmp/karvo-bench-arcpane-XXXXXX)}
trap 'rm -rf "$work"' EXIT
log() { printf '== %s\n' "$*" >&2; }
now() { date +%s.%N; }

log "making a ZIP of 100,000 entries in $work"
mkdir -p "$work/tree" "$work/panes"
(cd "$work/tree" && for d in $(seq 0 9); do
  mkdir -p "folder$d" && (cd "folder$d" && seq -w 1 10000 | sed 's/^/entry-/;s/$/.txt/' | xargs touch)
done)
(cd "$work/tree" && zip -q -r -D "$work/panes/many.zip" .)
rm -rf "$work/tree"
# Our DLLs beside the benchmark, where the program looks for them.
bench_dir=$(dirname "$exe")
[ -d "$bench_dir/archivers" ] || cp -r "$bench_dir/../bin/archivers" "$bench_dir/archivers"

best_theirs=""
for _ in 1 2 3; do
  start=$(now); bsdtar -tf "$work/panes/many.zip" >/dev/null
  t=$(awk -v a="$(now)" -v b="$start" 'BEGIN{print a-b}')
  best_theirs=$(awk -v a="$t" -v b="${best_theirs:-$t}" 'BEGIN{print (a < b ? a : b)}')
done
best_ours=""
for _ in 1 2 3; do
  out=$(wine "$exe" "$(winepath -w "$work/panes" 2>/dev/null)" many.zip folder3 | tr -d '\r')
  printf '%s\n' "$out" >&2
  t=$(printf '%s\n' "$out" | awk '/^archive_pane_open_ours_seconds/ {print $2}')
  enter=$(printf '%s\n' "$out" | awk '/^archive_pane_enter_folder_seconds/ {print $2}')
  [ -n "$t" ] || { log "the benchmark program failed"; exit 1; }
  best_ours=$(awk -v a="$t" -v b="${best_ours:-$t}" 'BEGIN{print (a < b ? a : b)}')
done
echo "archive_pane_open_ours_seconds $best_ours"
echo "archive_pane_bsdtar_list_seconds $best_theirs"
echo "archive_pane_open_ratio $(awk -v a="$best_ours" -v b="$best_theirs" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
echo "archive_pane_enter_folder_seconds $enter"
