#!/usr/bin/env bash
# The grep benchmark under Wine (bench/run grep): bench_grep.exe on the tree that the native grep
# benchmark made (made here the same way when missing), against GNU grep -r natively on the same tree;
# also the bare reading of the same files under Wine against the same GNU grep.
# Usage: bench/win/grep.sh BENCH_EXE (Wine and the display are set up by bench/run)
set -uo pipefail
exe=$1
tree=${KARVO_BENCH_GREP_TREE:-/tmp/karvo-bench-grep}
native=$(dirname "$exe")/../../bench-native/bench/bench_grep
log() { printf '== %s\n' "$*" >&2; }
if [ ! -f "$tree/complete" ]; then
  log "making the tree with the native benchmark"
  "$native" >/dev/null || exit 1
fi
cat "$tree"/*/*.txt >/dev/null
ours=$(wine "$exe" "$(winepath -w "$tree" 2>/dev/null)" | tr -d '\r')
printf '%s\n' "$ours"
best=""
for _ in 1 2 3; do
  start=$(date +%s.%N)
  LC_ALL=C grep -r -F -e '検索対象語' "$tree" >/dev/null
  t=$(echo "$(date +%s.%N) - $start" | bc)
  if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
done
printf 'gnu_grep_seconds %.3f\n' "$best"
seconds=$(printf '%s\n' "$ours" | awk '/^grep_wine_seconds/ {print $2}')
printf 'grep_wine_vs_gnu_ratio %.2f\n' "$(echo "$seconds / $best" | bc -l)"
one=$(printf '%s\n' "$ours" | awk '/^grep_wine_one_worker_seconds/ {print $2}')
printf 'grep_wine_one_worker_vs_gnu_ratio %.2f\n' "$(echo "$one / $best" | bc -l)"
# What reading the files alone costs under Wine, against the same GNU grep: the floor of the ratio with
# one worker.
read_seconds=$(printf '%s\n' "$ours" | awk '/^grep_wine_read_seconds/ {print $2}')
printf 'grep_wine_read_vs_gnu_ratio %.2f\n' "$(echo "$read_seconds / $best" | bc -l)"
# Of that, the part that is no reading: the three requests to the Wine server per file (open, the file's
# descriptor, close).
open_seconds=$(printf '%s\n' "$ours" | awk '/^grep_wine_open_seconds/ {print $2}')
printf 'grep_wine_open_vs_gnu_ratio %.2f\n' "$(echo "$open_seconds / $best" | bc -l)"
