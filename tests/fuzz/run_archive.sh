#!/usr/bin/env bash
# Builds the fuzz targets of the archive readers (zip, tar, lzh) with clang's libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer, seeds each with archives made by Debian's tools, and runs each.
# Not part of the normal build or CI.
# Usage: tests/fuzz/run_archive.sh [SECONDS per target] [TARGET...]   (default: 300 seconds, all three)
set -euo pipefail
source "$(dirname "$0")/fuzz_lib.sh"
seconds=${1:-300}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(zip tar lzh)
out=$KARVO_BUILD/archive-fuzz
mkdir -p "$out"

karvo_install_clang
sources=(archivers/archive_entry.cpp archivers/command_line.cpp archivers/engine.cpp archivers/engine_fs.cpp
  archivers/operations.cpp archivers/safe_path.cpp archivers/posix/engine_fs_posix.cpp archivers/zip/zip_format.cpp
  archivers/tar/tar_format.cpp archivers/lzh/lzh_format.cpp archivers/lzh/lzh_codec.cpp
  platform/posix/codepage_iconv.cpp platform/text/utf.cpp platform/text/wildcard.cpp)

# Seeds: small archives of every kind the readers know.
seed=$out/seed-src
rm -rf "$seed" && mkdir -p "$seed/sub" && printf 'hello\n' >"$seed/a.txt" && head -c 3000 /dev/urandom >"$seed/sub/b.bin"
mkdir -p "$out/corpus-zip" "$out/corpus-tar" "$out/corpus-lzh"
(cd "$seed" && zip -q -r "$out/corpus-zip/seed.zip" . && zip -q -0 "$out/corpus-zip/stored.zip" a.txt) || true
(cd "$seed" && bsdtar -cf "$out/corpus-tar/seed.tar" . && tar --format=gnu -czf "$out/corpus-tar/seed.tgz" . &&
  bsdtar --format=pax -cf "$out/corpus-tar/pax.tar" . && gzip -c a.txt >"$out/corpus-tar/a.gz") || true
# Sparse files in the stored forms of both tars (old GNU headers, pax 0.1 and 1.0).
(cd "$seed" && truncate -s 200K holes && printf 'x' | dd of=holes bs=1 seek=70000 conv=notrunc status=none &&
  tar --sparse --format=gnu -cf "$out/corpus-tar/sparse-gnu.tar" holes &&
  tar --sparse --format=posix --sparse-version=0.1 -cf "$out/corpus-tar/sparse01.tar" holes &&
  bsdtar -cf "$out/corpus-tar/sparse10.tar" holes && rm holes) || true
(cd "$seed" && jlha a0o5 "$out/corpus-lzh/l0.lzh" a.txt sub/b.bin && jlha a1o6 "$out/corpus-lzh/l1.lzh" a.txt sub/b.bin &&
  jlha a2o7 "$out/corpus-lzh/l2.lzh" a.txt sub/b.bin) >/dev/null 2>&1 || true

# Inputs that once broke a reader run first, every time.
for t in "${targets[@]}"; do
  if [ -d "$KARVO_ROOT/tests/fuzz/regressions/$t" ]; then cp "$KARVO_ROOT/tests/fuzz/regressions/$t/"* "$out/corpus-$t/"; fi
done

for t in "${targets[@]}"; do
  KARVO_FUZZ_LIBS=-lz karvo_build_fuzzer "$out/${t}_fuzz" "tests/fuzz/${t}_fuzz.cpp" "${sources[@]}"
  log "fuzzing $t for $seconds seconds"
  "$out/${t}_fuzz" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -print_final_stats=1 \
    "$out/corpus-$t" 2>&1 | grep -E 'stat::number_of_executed_units|ERROR|SUMMARY|Done' || true
done
