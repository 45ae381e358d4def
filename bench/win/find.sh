#!/usr/bin/env bash
# The file search benchmark (bench/run find): makes a tree of 200,000 files in 200 folders (natively, in
# seconds; kept for the next run) and runs bench_find.exe on it under Wine.
# Usage: bench/win/find.sh BENCH_EXE (Wine and the display are set up by bench/run)
set -uo pipefail
exe=$1
tree=${KARVO_BENCH_FIND_TREE:-/tmp/karvo-bench-find}
log() { printf '== %s\n' "$*" >&2; }
if [ "$(find "$tree" -type f 2>/dev/null | wc -l)" != 200000 ]; then
  log "making 200,000 files in $tree"
  rm -rf "$tree"
  python3 - "$tree" <<'PY'
import os, sys
root = sys.argv[1]
n = 0
for top in range(20):
    for sub in range(10):
        folder = os.path.join(root, "top%02d" % top, "sub%02d" % sub)
        os.makedirs(folder)
        for i in range(1000):
            ext = ("txt", "cpp", "h", "jpg", "doc")[n % 5]
            name = ("資料_%06d" if n % 10 == 0 else "file_%06d") % n
            open(os.path.join(folder, name + "." + ext), "w").close()
            n += 1
PY
fi
wine "$exe" "$(winepath -w "$tree" 2>/dev/null)" | tr -d '\r'
