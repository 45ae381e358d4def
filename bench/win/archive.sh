#!/usr/bin/env bash
# The archive benchmark (bench/run archive): makes the archives with Debian's tools, times bsdtar and zip
# on them natively, runs bench_archive.exe under Wine on the same files (our DLLs through the binding,
# timed around the work itself) and prints each figure and the ratios ours ÷ theirs.
# Usage: bench/win/archive.sh BENCH_EXE (Wine and the display are set up by bench/run)
set -uo pipefail
exe=$1
work=${KARVO_BENCH_WORK:-$(mktemp -d /tmp/karvo-bench-archive-XXXXXX)}
trap 'rm -rf "$work"' EXIT
log() { printf '== %s\n' "$*" >&2; }
now() { date +%s.%N; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
win() { winepath -w "$1" 2>/dev/null; }

log "making 100,000 entries, 1 GB of mixed files and the archives in $work"
mkdir -p "$work/many" "$work/mixed" "$work/out-ours" "$work/out-theirs"
(cd "$work/many" && seq -w 1 100000 | sed 's/^/entry-/' | xargs touch)
(cd "$work" && zip -q -r many.zip many && bsdtar -cf many.tar many)
# Mixed files: text that compresses well and random bytes that do not, in files of 64 KiB to 8 MiB.
python3 - "$work/mixed" <<'PY'
import os, sys, random
root = sys.argv[1]; random.seed(7); total = 0; i = 0
words = b"archive karvo folder pane entry deflate zlib tar gzip size time name "
while total < 1 << 30:
    size = random.choice([64 << 10, 512 << 10, 2 << 20, 8 << 20])
    sub = os.path.join(root, "d%02d" % (i % 40)); os.makedirs(sub, exist_ok=True)
    data = (words * (size // len(words) + 1))[:size] if i % 2 else os.urandom(size)
    open(os.path.join(sub, "f%05d.bin" % i), "wb").write(data); total += size; i += 1
PY
(cd "$work" && bsdtar -czf mixed.tgz mixed)

start=$(now); bsdtar -tf "$work/many.zip" >/dev/null; zip_theirs=$(awk -v a="$(now)" -v b="$start" 'BEGIN{print a-b}')
start=$(now); bsdtar -tf "$work/many.tar" >/dev/null; tar_theirs=$(awk -v a="$(now)" -v b="$start" 'BEGIN{print a-b}')
# Each timed step starts with the page cache written back, so no step pays for an earlier one's writes.
sync; start=$(now); (cd "$work/mixed" && zip -q -r -6 "$work/theirs.zip" .); pack_theirs=$(awk -v a="$(now)" -v b="$start" 'BEGIN{print a-b}')

archivers=$(win "$(dirname "$exe")/../bin/archivers")
figure() { wine "$exe" "$archivers" "$@" | tr -d '\r'; }
zip_ours=$(figure list-zip "$(win "$work/many.zip")" | tee /dev/stderr | awk '$1 ~ /_seconds$/ {print $2}')
tar_ours=$(figure list-tar "$(win "$work/many.tar")" | tee /dev/stderr | awk '$1 ~ /_seconds$/ {print $2}')
# Writing 1 GB of files costs what the disk's write-back is doing at the moment, which varies by a factor
# of ten on a shared machine: each side extracts three times, taking turns at going first, and the best
# of each counts.
min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }
tgz_ours="" tgz_theirs=""
extract_theirs() {
  rm -rf "$work/out-theirs" && mkdir "$work/out-theirs" && sync
  local start; start=$(now)
  (cd "$work/out-theirs" && bsdtar -xf "$work/mixed.tgz")
  tgz_theirs=$(min "$tgz_theirs" "$(awk -v a="$(now)" -v b="$start" 'BEGIN{print a-b}')")
}
extract_ours() {
  rm -rf "$work/out-ours" && mkdir "$work/out-ours" && sync
  tgz_ours=$(min "$tgz_ours" "$(figure extract-tgz "$(win "$work/mixed.tgz")" "$(win "$work/out-ours")" | awk '{print $2}')")
}
for run in 1 2 3; do
  if [ $((run % 2)) = 1 ]; then extract_theirs; extract_ours; else extract_ours; extract_theirs; fi
done
sync
pack_ours=$(figure pack-zip "$(win "$work/ours.zip")" "$(win "$work/mixed")" | awk '{print $2}')
diff -rq "$work/out-ours/mixed" "$work/mixed" >/dev/null || log "extracted files differ"
unzip -tqq "$work/ours.zip" >/dev/null || log "our zip does not test clean"

echo "zip_list_ours_seconds $zip_ours"
echo "zip_list_bsdtar_seconds $zip_theirs"
echo "zip_list_ratio $(ratio "$zip_ours" "$zip_theirs")"
echo "tar_list_ours_seconds $tar_ours"
echo "tar_list_bsdtar_seconds $tar_theirs"
echo "tar_list_ratio $(ratio "$tar_ours" "$tar_theirs")"
echo "tgz_extract_ours_seconds $tgz_ours"
echo "tgz_extract_bsdtar_seconds $tgz_theirs"
echo "tgz_extract_ratio $(ratio "$tgz_ours" "$tgz_theirs")"
echo "zip_pack_ours_seconds $pack_ours"
echo "zip_pack_zip6_seconds $pack_theirs"
echo "zip_pack_ratio $(ratio "$pack_ours" "$pack_theirs")"
echo "zip_pack_ours_bytes $(stat -c %s "$work/ours.zip")"
echo "zip_pack_zip6_bytes $(stat -c %s "$work/theirs.zip")"
