# Shared by the fuzz scripts: clang and its libFuzzer runtime from Debian, and the build of one
# target with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer. Sourced, not run.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"

karvo_install_clang() {
  if ! command -v clang++ >/dev/null; then
    log "installing clang"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends clang >/dev/null
  fi
  local major
  major=$(clang++ -dumpversion | cut -d. -f1)
  if ! dpkg-query -W -f='${Status}' "libclang-rt-$major-dev" 2>/dev/null | grep -q 'install ok installed'; then
    log "installing libclang-rt-$major-dev"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "libclang-rt-$major-dev" >/dev/null
  fi
}

# karvo_build_fuzzer OUTPUT SOURCES...: sources relative to the checkout; libraries to link in
# KARVO_FUZZ_LIBS (for example -lz).
karvo_build_fuzzer() {
  local output=$1; shift
  local sources=() s
  for s in "$@"; do sources+=("$KARVO_ROOT/$s"); done
  log "building $output"
  clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$KARVO_ROOT" "${sources[@]}" ${KARVO_FUZZ_LIBS:-} -o "$output"
}
