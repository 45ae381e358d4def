# What the smoke tests of karvo.exe share; sourced by tests/smoke/*_smoke.sh.
#   smoke_setup NAME BIN_DIR   sets bin, shots and work (a folder of its own, removed at exit) and copies
#                              the program and its default key file into it; NAME starts every message
#   start_karvo LEFT RIGHT     starts the copy in work with two start folders (Windows paths), waits for
#                              the main window, closes the tips when they show, sets program and xid
#   key KEY...                 types keys into the main window as a user would (through the focus)
#   caption_now                the main window's caption
#   wait_for_window TITLE SECONDS, answer_box SECONDS, fail MESSAGE
# Expects DISPLAY and the Wine prefix to be set up (see scripts/test).

smoke_setup() {
  smoke_name=$1
  bin=$(cd "$2" && pwd)
  shots=${KARVO_SCREENSHOTS:-$bin/../screenshots}
  mkdir -p "$shots"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp "$bin/karvo.exe" "$bin/karvo.def" "$work/"
}

fail() {
  echo "$smoke_name: $*" >&2
  wine "$bin/karvo_probe.exe" close TKVForm >/dev/null 2>&1 || true
  exit 1
}

# The X window of a dialog or message box with that title, when one shows within the given seconds.
wait_for_window() { timeout "$2" xdotool search --sync --onlyvisible --limit 1 --name "$1" 2>/dev/null || true; }

caption_now() { wine "$bin/karvo_probe.exe" find TKVForm 2>/dev/null | tr -d '\r'; }

start_karvo() {
  wine "$work/karvo.exe" "$1" "$2" >/dev/null 2>&1 </dev/null &
  program=$!
  wine "$bin/karvo_probe.exe" wait TKVForm 60 >/dev/null || fail "no window of class TKVForm appeared"
  # A first start shows the tips; under load they may take a while.
  local tips
  tips=$(wait_for_window 'ワンポイント' 20)
  if [ -n "$tips" ]; then
    xdotool windowfocus --sync "$tips" 2>/dev/null || true
    xdotool key --clearmodifiers Escape
    sleep 1
  fi
  xid=$(xdotool search --sync --limit 1 --name '^KARVO( - .*)?$')
}

focus_karvo() { xdotool windowfocus --sync "$xid" 2>/dev/null || true; }

key() {
  focus_karvo
  xdotool key --clearmodifiers "$@"
  sleep 0.7
}

# Answers a message box of the program with Enter when one shows within the given seconds.
answer_box() {
  local box
  box=$(wait_for_window '^KARVO$' "$1")
  [ -n "$box" ] || return 1
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key --clearmodifiers Return
  sleep 0.5
}
