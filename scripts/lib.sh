# Shared set-up for the scripts: Debian packages, the Japanese locale, the Wine prefix, a virtual
# display and the builds. Sourced, not run.

KARVO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
KARVO_BUILD=${KARVO_BUILD:-$KARVO_ROOT/build}

KARVO_PACKAGES=(
  cmake ninja-build g++ googletest clang-format
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  libz-mingw-w64-dev zlib1g-dev zip unzip libarchive-tools lhasa jlha-utils gcab
  wine wine64 fonts-wine xvfb xauth xdotool x11-utils imagemagick fonts-ipafont-gothic locales
  nkf python3-pyftpdlib python3-openssl curl cups-daemon cups-client
  vim-runtime gnupg-l10n
)

log() { printf '== %s\n' "$*" >&2; }

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

karvo_install_packages() {
  local missing=() p
  for p in "${KARVO_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    log "installing ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
  # Wine takes its code page from the C library's locale: without ja_JP.UTF-8 it falls back to 1252.
  if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf8$'; then
    log "generating the ja_JP.UTF-8 locale"
    grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'ja_JP.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen >/dev/null
  fi
}

karvo_wine_env() {
  export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-karvo}
  export WINEDEBUG=-all WINEARCH=win64 LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
  export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installers
}

# Starts Xvfb when there is no display; KARVO_XVFB_PID is set when we started it.
karvo_ensure_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return; fi
  local n="" candidate
  for candidate in $(seq 90 250); do
    if [ ! -e "/tmp/.X11-unix/X$candidate" ] && [ ! -e "/tmp/.X$candidate-lock" ]; then n=$candidate; break; fi
  done
  [ -n "$n" ] || { log "no free X display number"; return 1; }
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  KARVO_XVFB_PID=$!
  export DISPLAY=":$n"
  for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && return; sleep 0.1; done
  log "Xvfb did not start"; return 1
}

# One persistent wineserver for the whole run, with Wine's own services already started, so that no
# test waits for them (and none holds a test's output open).
karvo_start_wine() {
  karvo_wine_env
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    log "creating the Wine prefix $WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"  # Wine makes the prefix folder itself, but not its parents
    wineboot -i >/dev/null 2>&1 </dev/null || true
  fi
  wineserver -p
  # Without a window manager, Wine waits for one each time a managed window goes away; unmanaged
  # windows make the window-heavy tests several times faster.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 </dev/null || true
}

# A printer for the printing tests: a print queue that Wine lists as "CUPS:KarvoTestPrinter". Its jobs
# never reach the queue's device: a test points Wine's spooler for that port at a file of its own.
karvo_start_printer() {
  if ! LC_ALL=C lpstat -r 2>/dev/null | grep -q 'is running'; then
    as_root cupsd || { log "the print scheduler did not start"; return 1; }
    KARVO_CUPSD_STARTED=1
    for _ in $(seq 1 50); do LC_ALL=C lpstat -r 2>/dev/null | grep -q 'is running' && break; sleep 0.1; done
  fi
  lpstat -v KarvoTestPrinter >/dev/null 2>&1 ||
    as_root lpadmin -p KarvoTestPrinter -E -v ipp://127.0.0.1:9/printers/none ||
    { log "the test printer could not be added"; return 1; }
  # Wine's default printer is the system's; with none set it would depend on the order of the queues.
  LC_ALL=C lpstat -d 2>/dev/null | grep -q '^system default destination:' || as_root lpadmin -d KarvoTestPrinter
}

karvo_stop() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "${KARVO_CUPSD_STARTED:-}" ]; then as_root pkill -x cupsd 2>/dev/null || true; fi
  if [ -n "${KARVO_XVFB_PID:-}" ]; then kill "$KARVO_XVFB_PID" 2>/dev/null || true; fi
}

# karvo_build NAME [cmake options...]: configures (once) and builds build/NAME.
karvo_build() {
  local name=$1; shift
  local dir=$KARVO_BUILD/$name
  if [ ! -f "$dir/build.ninja" ]; then
    # Where ccache is installed, worktrees of one checkout share their compiled objects.
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    cmake -S "$KARVO_ROOT" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
  fi
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$KARVO_ROOT")}
  log "building $name"
  local output status
  output=$(cmake --build "$dir" -- -k 0 2>&1)
  status=$?
  printf '%s\n' "$output" | grep -v '^\[' || true
  # Two resources of one type and ID in a program only make the linker warn, and it keeps one of
  # them: the other dialog would show the wrong template.
  if printf '%s\n' "$output" | grep -q 'rsrc merge failure'; then
    log "duplicate resource IDs in $name"
    return 1
  fi
  return $status
}

karvo_build_win64() {
  karvo_build win64 -DCMAKE_BUILD_TYPE=Release -DKARVO_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$KARVO_ROOT/cmake/toolchain-x86_64-mingw.cmake"
}
karvo_build_win32() {
  karvo_build win32 -DCMAKE_BUILD_TYPE=Release -DKARVO_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$KARVO_ROOT/cmake/toolchain-i686-mingw.cmake"
}
karvo_build_native() {
  karvo_build native -DCMAKE_BUILD_TYPE=Debug -DKARVO_WERROR=ON -DKARVO_SANITIZE=ON
}

# Every C++ file of ours is formatted as .clang-format says; lists the ones that are not.
karvo_check_format() {
  local bad=() f
  while IFS= read -r f; do
    clang-format --dry-run -Werror "$KARVO_ROOT/$f" >/dev/null 2>&1 || bad+=("$f")
  done < <(git -C "$KARVO_ROOT" ls-files '*.cpp' '*.h' 2>/dev/null || (cd "$KARVO_ROOT" && find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||'))
  if [ ${#bad[@]} -gt 0 ]; then
    log "not formatted (run clang-format -i on them): ${bad[*]}"
    return 1
  fi
}
