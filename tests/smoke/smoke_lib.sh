# What the smoke tests share, sourced by them (not a test itself): the work folder with the program,
# finding windows, the main window's caption and log, starting the program and waiting for it to end.
# smoke_setup NAME BIN_DIR sets: bin, shots, work (removed at exit), and the name fail() reports under.

smoke_setup() {
  smoke_name=$1
  bin=$(cd "$2" && pwd)
  shots=${KARVO_SCREENSHOTS:-$bin/../screenshots}
  mkdir -p "$shots"
  work=$(mktemp -d)
  # A command that fails outside fail() (set -e) still names itself and closes the program, so that no
  # instance outlives the test and meets the next one through the single-instance rule.
  trap 'smoke_command=$BASH_COMMAND smoke_line=$LINENO' ERR
  trap 'smoke_exit $?' EXIT
  cp "$bin/karvo.exe" "$bin/karvo.def" "$work/"
  # Each test starts as on a new installation: nothing an earlier test stored in the registry (a sort
  # order, the first start done) carries over, also when that test failed half-way.
  wine reg delete 'HKCU\Software\Bremo' /f >/dev/null 2>&1 </dev/null || true
}

smoke_exit() {
  if [ "$1" != 0 ] && [ -z "${smoke_failed:-}" ]; then
    echo "$smoke_name: stopped at line ${smoke_line:-?} by a failing command: ${smoke_command:-?}" >&2
    echo "$smoke_name: visible windows: $(visible_windows)" >&2
    quit_program || true
  fi
  rm -rf "$work"
}

# The first start ever is over (the program then leaves the external editor as its key table sets it).
first_start_done() {
  wine reg add 'HKCU\Software\Bremo\KARVOFM\INFO' /v StartFlag /t REG_SZ /d 1 /f >/dev/null 2>&1 </dev/null || true
}

# The X window of a dialog or message box whose caption matches, when one shows within the given seconds.
wait_for_window() { timeout "$2" xdotool search --sync --onlyvisible --limit 1 --name "$1" 2>/dev/null || true; }

# Closes the main window and answers its exit question, so that no instance outlives a failed test (the
# next test would meet the old window through the single-instance rule).
quit_program() {
  wine "$bin/karvo_probe.exe" close TKVForm >/dev/null 2>&1 || true
  local question
  question=$(wait_for_window '^KARVO$' 5)
  if [ -n "$question" ]; then
    xdotool windowfocus --sync "$question" 2>/dev/null || true
    xdotool key --clearmodifiers Return
  fi
  for _ in $(seq 1 50); do wine "$bin/karvo_probe.exe" find TKVForm >/dev/null 2>&1 || return 0; sleep 0.2; done
  return 1
}

# The captions of the visible windows, for a failure's report.
visible_windows() {
  local w
  for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    printf "'%s' " "$(xdotool getwindowname "$w" 2>/dev/null)"
  done
}

fail() {
  smoke_failed=1
  echo "$smoke_name: $*" >&2
  echo "$smoke_name: visible windows: $(visible_windows)" >&2
  import -window root "$shots/${smoke_name// /_}_failed.png" 2>/dev/null || true
  quit_program || true
  exit 1
}
# The probe is a process of its own, whose start can fail on a loaded machine: it is asked up to three
# times before the window counts as gone.
caption_now() {
  local caption
  for _ in 1 2 3; do
    caption=$(wine "$bin/karvo_probe.exe" find TKVForm 2>/dev/null | tr -d '\r') && {
      printf '%s\n' "$caption"
      return 0
    }
    sleep 0.3
  done
  return 1
}
log_text() { wine "$bin/karvo_probe.exe" text TKVForm KarvoEditor 2>/dev/null | tr -d '\r'; }
wait_for_log() {
  for _ in $(seq 1 50); do
    log_text | grep -qF "$1" && return 0
    sleep 0.2
  done
  fail "the log has no line with '$1'; it reads: $(log_text | tail -5)"
}

# press KEY CAPTION: the key in the main window; the caption then names the cursor entry CAPTION.
press() {
  xdotool windowfocus --sync "$xid" 2>/dev/null || true
  xdotool key --clearmodifiers "$1"
  sleep 0.7
  local now
  now=$(caption_now)
  [ "$now" = "KARVO - $2" ] || fail "after $1 the caption is '$now', expected 'KARVO - $2'"
  echo "$smoke_name: $1 -> $2"
}

# The main window gets the focus; key KEY... types keys into it as a user would (through the focus).
focus_karvo() { xdotool windowfocus --sync "$xid" 2>/dev/null || true; }
key() {
  focus_karvo
  xdotool key --clearmodifiers "$@"
  sleep 0.7
}

# answer_box SECONDS: answers a message box of the program with Enter when one shows in time.
answer_box() {
  local box
  box=$(wait_for_window '^KARVO$' "$1")
  [ -n "$box" ] || return 1
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key --clearmodifiers Return
  sleep 0.5
}

# dialog_shown CAPTION: waits for the program's dialog of that caption and gives it the focus.
dialog_shown() {
  local dialog
  dialog=$(wait_for_window "^$1\$" 10)
  [ -n "$dialog" ] || fail "the dialog \"$1\" did not show"
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  sleep 0.3
}
# dialog_closed CAPTION: the dialog has gone (after Enter).
dialog_closed() {
  for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "the dialog \"$1\" stayed open after Enter"
}
# open_dialog KEY CAPTION: the key in the main window and its dialog shown with the focus. A key typed
# while the program is still busy starting can be lost on a loaded machine: it is typed once more
# when no dialog came.
open_dialog() {
  key "$1"
  [ -n "$(wait_for_window "^$2\$" 10)" ] || {
    echo "$smoke_name: no \"$2\" after $1 (visible: $(visible_windows)); typing it again" >&2
    key "$1"
  }
  dialog_shown "$2"
}

# answer_dialog CAPTION TEXT SHOT: TEXT (when given) typed into the dialog's focused field, a
# screenshot SHOT (when given), Enter, and the dialog gone.
answer_dialog() {
  dialog_shown "$1"
  [ -z "$2" ] || xdotool type --delay 80 "$2"
  sleep 0.3
  [ -z "$3" ] || import -window root "$shots/$3"
  xdotool key --clearmodifiers Return
  dialog_closed "$1"
}

# start_karvo LEFT RIGHT: starts the program in the work folder with the two start folders (Windows
# paths), closes the tips when they show, and sets program (its process) and xid (its main window).
start_karvo() {
  wine "$work/karvo.exe" "$1" "$2" >/dev/null 2>&1 </dev/null &
  program=$!
  wine "$bin/karvo_probe.exe" wait TKVForm 60 >/dev/null || fail "no window of class TKVForm appeared"
  local tips
  tips=$(wait_for_window 'ワンポイント' 20)
  # Escape closes them; a key lost on a loaded machine is typed again while they stay.
  for _ in 1 2 3; do
    [ -n "$tips" ] || break
    xdotool windowfocus --sync "$tips" 2>/dev/null || true
    xdotool key --clearmodifiers Escape
    sleep 1
    tips=$(xdotool search --onlyvisible --limit 1 --name 'ワンポイント' 2>/dev/null || true)
  done
  xid=$(xdotool search --sync --onlyvisible --limit 1 --name '^KARVO( - .*)?$')
}

# end_karvo WHAT: after the keys that close the program, answers the exit question when it comes and
# waits for the process to end.
end_karvo() {
  local question
  question=$(wait_for_window '^KARVO$' 5)
  if [ -n "$question" ]; then
    xdotool windowfocus --sync "$question" 2>/dev/null || true
    xdotool key --clearmodifiers Return
  fi
  for _ in $(seq 1 100); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$program" 2>/dev/null && fail "karvo.exe did not end after $1"
  return 0
}

# command_line TEXT [SHOT]: X opens the command line, TEXT typed, a screenshot SHOT (when given), Enter,
# and the dialog gone.
command_line() {
  focus_karvo
  xdotool key --clearmodifiers x
  local dialog
  dialog=$(wait_for_window '^ファイルの実行$' 10)
  [ -n "$dialog" ] || fail "X showed no command line"
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool key --clearmodifiers ctrl+a BackSpace
  xdotool type --delay 40 "$1"
  sleep 0.3
  [ -n "${2:-}" ] && import -window root "$shots/$2"
  xdotool key --clearmodifiers Return
  for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name '^ファイルの実行$' >/dev/null 2>&1 || { sleep 0.5; return 0; }
    sleep 0.1
  done
  fail "the command line stayed open after Enter"
}
