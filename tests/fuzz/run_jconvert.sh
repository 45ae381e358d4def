#!/usr/bin/env bash
# Builds the fuzz target of the Japanese code detection and conversion with clang's libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs it. Not part of the normal build or CI.
# Usage: tests/fuzz/run_jconvert.sh [SECONDS] [more libFuzzer options]   (default: 300 seconds)
set -euo pipefail
source "$(dirname "$0")/fuzz_lib.sh"
seconds=${1:-300}
shift || true
out=$KARVO_BUILD/jconvert-fuzz

karvo_install_clang
mkdir -p "$out/corpus"
karvo_build_fuzzer "$out/jconvert_fuzz" tests/fuzz/jconvert_fuzz.cpp editor/jconvert.cpp editor/jconvert_text.cpp

# A few seeds: Shift-JIS, EUC-JP and JIS lines with half-width katakana and mixed breaks.
printf 'a\x88\x9f\x82\xf1\xb6\xde\r\n\xca\xdf\r' >"$out/corpus/seed-sjis"
printf 'x\xb0\xa1\xa4\xf3\x8e\xb6\x8e\xde\n\x8f\xb0\xa1\r\n' >"$out/corpus/seed-euc"
printf 'a\x1b$B0!$s\x1b(Jb\r\n\x1b$@0!\x1b(B\n' >"$out/corpus/seed-jis"

log "fuzzing for $seconds seconds"
"$out/jconvert_fuzz" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$@" "$out/corpus"
