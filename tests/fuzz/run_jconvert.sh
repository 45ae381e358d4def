#!/usr/bin/env bash
# Builds the fuzz target of the Japanese code detection and conversion with clang's libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs it. Not part of the normal build or CI.
# Usage: tests/fuzz/run_jconvert.sh [SECONDS] [more libFuzzer options]   (default: 300 seconds)
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib.sh"
seconds=${1:-300}
shift || true
out=$KARVO_BUILD/jconvert-fuzz

# clang and its libFuzzer runtime, from Debian.
if ! command -v clang++ >/dev/null; then
  log "installing clang"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends clang >/dev/null
fi
major=$(clang++ -dumpversion | cut -d. -f1)
if ! dpkg-query -W -f='${Status}' "libclang-rt-$major-dev" 2>/dev/null | grep -q 'install ok installed'; then
  log "installing libclang-rt-$major-dev"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "libclang-rt-$major-dev" >/dev/null
fi

mkdir -p "$out/corpus"
log "building $out/jconvert_fuzz"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$KARVO_ROOT" "$KARVO_ROOT/tests/fuzz/jconvert_fuzz.cpp" \
  "$KARVO_ROOT/editor/jconvert.cpp" "$KARVO_ROOT/editor/jconvert_text.cpp" -o "$out/jconvert_fuzz"

# A few seeds: Shift-JIS, EUC-JP and JIS lines with half-width katakana and mixed breaks.
printf 'a\x88\x9f\x82\xf1\xb6\xde\r\n\xca\xdf\r' >"$out/corpus/seed-sjis"
printf 'x\xb0\xa1\xa4\xf3\x8e\xb6\x8e\xde\n\x8f\xb0\xa1\r\n' >"$out/corpus/seed-euc"
printf 'a\x1b$B0!$s\x1b(Jb\r\n\x1b$@0!\x1b(B\n' >"$out/corpus/seed-jis"

log "fuzzing for $seconds seconds"
"$out/jconvert_fuzz" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$@" "$out/corpus"
