#!/usr/bin/env bash
# Hears Tessaryn through a real screen reader: starts a D-Bus session, a virtual display with a
# window manager, the accessibility bus, a speech server whose only voice appends each utterance
# to a file, and Orca; then starts the program on a copy of the sample diary and presses the keys
# of scripts/screen-reader-steps.txt one step at a time. After each step it listens until the
# speech settles and checks that every phrase of the step was heard. A missing phrase prints the
# step, the phrase and what was heard, and the check exits 1. Every process it started is
# stopped on the way out, whatever happened.
#
# Usage: scripts/screen-reader-check.sh [STEPS-FILE]
# Environment: SR_DISPLAY (the X display number to try first, default 24), SR_KEEP=1 keeps the
# scratch folder (it is kept anyway when the check fails).
set -euo pipefail

if [ "${1:-}" = "--inside" ]; then
  inside=1
  shift
else
  inside=0
fi

# ---------------------------------------------------------------------------------------------
# Outside the D-Bus session: packages, the program, the scratch folder, the clean-up.
if [ "$inside" -eq 0 ]; then
  cd "$(dirname "$0")/.."
  steps=$(realpath "${1:-scripts/screen-reader-steps.txt}")
  started=$(date +%s%N)

  scripts/install_packages.sh orca speech-dispatcher at-spi2-core python3-pyatspi dbus-x11 xvfb openbox xdotool faketime

  # The program as the sources stand now: a build that is up to date costs a second.
  if [ ! -f build/test/build.ninja ]; then
    cmake --preset test >/dev/null
  fi
  cmake --build --preset test --target tessaryn >/dev/null

  scratch=$(mktemp -d /tmp/tessaryn-screen-reader.XXXXXX)
  # Whatever the session leaves behind (a daemon that forked away) still carries SR_SCRATCH
  # in its environment: those processes, and only those, are stopped at the end.
  sweep() {
    local pid
    for pid in $(grep -lsz "^SR_SCRATCH=$scratch\$" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3); do
      kill "$pid" 2>/dev/null || true
    done
  }
  finish() {
    local status=$?
    sweep
    if [ "$status" -eq 0 ] && [ "${SR_KEEP:-0}" != 1 ]; then
      rm -rf "$scratch"
    else
      echo "Spoken text, Orca's log and the program's output are kept in $scratch"
    fi
    echo "Screen-reader check took $((($(date +%s%N) - started) / 1000000000)) s"
    exit "$status"
  }
  trap finish EXIT
  trap 'exit 130' INT TERM

  set +e
  SR_SCRATCH=$scratch dbus-run-session -- bash "$0" --inside "$PWD" "$steps"
  status=$?
  set -e
  exit "$status"
fi

# ---------------------------------------------------------------------------------------------
# Inside the D-Bus session.
repo=$1
steps=$2
D=$SR_SCRATCH
program=$repo/build/test/tessaryn

mkdir -p "$D/run" "$D/home" "$D/speechd/modules" "$D/orca"
chmod 700 "$D/run"
export XDG_RUNTIME_DIR=$D/run HOME=$D/home XDG_CONFIG_HOME=$D/home/.config XDG_DATA_HOME=$D/home/.local/share
export XDG_CACHE_HOME=$D/home/.cache
# The same words and dates on every machine.
export LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC
spoken=$D/spoken.txt
: >"$spoken"

groups=()
# Starts a command in a process group of its own, remembered so that it can be stopped whole.
launch() {
  local log=$1
  shift
  setsid "$@" >>"$D/$log" 2>&1 &
  groups+=($!)
}
stop_all() {
  local g
  for g in "${groups[@]}"; do kill -TERM -- "-$g" 2>/dev/null || true; done
  sleep 0.3
  for g in "${groups[@]}"; do kill -KILL -- "-$g" 2>/dev/null || true; done
}
trap stop_all EXIT

# Polls `command` every tenth of a second for up to `seconds`; true once it succeeds.
poll() {
  local seconds=$1
  shift
  local tries=$((seconds * 10))
  while [ "$tries" -gt 0 ]; do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}
fail_start() {
  echo "screen-reader check: $1 did not start; its output is in $D" >&2
  exit 2
}

# The display: the first free one from SR_DISPLAY up.
number=${SR_DISPLAY:-24}
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
export DISPLAY=:$number
launch xvfb.log Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp
poll 20 xdotool getdisplaygeometry || fail_start Xvfb
launch openbox.log openbox
poll 20 xdotool get_num_desktops || fail_start openbox

launch at-spi.log /usr/libexec/at-spi-bus-launcher --launch-immediately
# Asked without starting it: a question to org.a11y.Bus itself would have D-Bus start another.
poll 20 bash -c 'dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q "boolean true"' ||
  fail_start "the accessibility bus"

# The speech server's one voice appends each utterance to the spoken file: no sound card needed.
cat >"$D/speechd/speechd.conf" <<EOF
AddModule "filelog" "sd_generic" "filelog.conf"
DefaultModule filelog
LanguageDefaultModule "en" "filelog"
DefaultLanguage "en"
AudioOutputMethod "libao"
EOF
cat >"$D/speechd/modules/filelog.conf" <<EOF
Debug 0
GenericExecuteSynth "printf '%s\\\\n' \'\$DATA\' >> $spoken"
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "en"
EOF
launch speechd.log speech-dispatcher -s -t 0 -C "$D/speechd"
heard_ready() { spd-say -w "speech ready" && grep -q "speech ready" "$spoken"; }
poll 20 heard_ready || fail_start speech-dispatcher

# Orca with settings of its own (speech on, no first-run questions).
orca_up() { grep -qi "screen reader on" "$spoken"; }
for attempt in 1 2 3; do
  launch orca.log orca --replace -u "$D/orca" -e speech --debug-file="$D/orca-debug.txt"
  poll 30 orca_up && break
  [ "$attempt" -eq 3 ] && fail_start Orca
  kill -TERM -- "-${groups[-1]}" 2>/dev/null || true
done

# What was spoken from byte `offset` of the spoken file on, as one line.
heard_since() { tail -c "+$(($1 + 1))" "$spoken" | tr '\r\n' '  ' | sed 's/  */ /g; s/ $//'; }
size() { stat -c %s "$spoken"; }

# Listens from byte `offset` for up to `limit` seconds: done once every phrase was heard and
# nothing more was said for `quiet` tenths of a second (a step with no phrases waits only for the
# quiet). Prints what was heard; false when a phrase was still missing at the end.
listen() {
  local offset=$1 limit=$2 quiet=8
  shift 2
  local ticks=0 still=0 last
  last=$(size)
  while :; do
    sleep 0.1
    ticks=$((ticks + 1))
    local now
    now=$(size)
    if [ "$now" -eq "$last" ]; then still=$((still + 1)); else still=0; last=$now; fi
    local text all=1 phrase
    text=$(heard_since "$offset")
    for phrase in "$@"; do
      [[ "$text" == *"$phrase"* ]] || { all=0; break; }
    done
    if [ "$all" -eq 1 ] && [ "$still" -ge "$quiet" ]; then
      printf '%s' "$text"
      return 0
    fi
    if [ "$ticks" -ge $((limit * 10)) ]; then
      printf '%s' "$text"
      [ "$all" -eq 1 ]
      return
    fi
  done
}

# Starts the program afresh: a new copy of the sample, its clock starting at `moment`, the INI's
# last alarm scan `scan` ("" for none).
program_group=""
start_program() {
  local moment=$1 scan=$2
  if [ -n "$program_group" ]; then
    kill -TERM -- "-$program_group" 2>/dev/null || true
    poll 10 bash -c "! kill -0 -- -$program_group" || kill -KILL -- "-$program_group" 2>/dev/null || true
  fi
  local run=$D/program-$((${#groups[@]}))
  mkdir -p "$run"
  cp "$repo/examples/sample.ivr" "$run/sample.ivr"
  : >"$run/tessaryn.ini"
  [ -n "$scan" ] && printf '[Alarms]\nLast scan=%s\n' "$scan" >"$run/tessaryn.ini"
  launch program.log env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 FAKETIME_DONT_FAKE_MONOTONIC=1 \
    faketime "$moment" "$program" --ini "$run/tessaryn.ini" "$run/sample.ivr"
  program_group=${groups[-1]}
}

failures=0
step=0
while IFS= read -r line || [ -n "$line" ]; do
  step=$((step + 1))
  [[ "$line" =~ ^[[:space:]]*(#|$) ]] && continue
  IFS='|' read -r action argument phrases <<<"$line"
  action=$(echo "$action" | xargs)
  argument=$(echo "$argument" | sed 's/^ *//; s/ *$//')
  wanted=()
  IFS=';' read -ra parts <<<"${phrases:-}"
  for p in "${parts[@]}"; do
    p=$(echo "$p" | sed 's/^ *//; s/ *$//')
    [ -n "$p" ] && wanted+=("$p")
  done
  offset=$(size)
  limit=8
  case "$action" in
  start)
    moment=${argument%%,*}
    scan=""
    [[ "$argument" == *", last scan "* ]] && scan=${argument##*, last scan }
    start_program "$moment" "$scan"
    limit=30
    ;;
  key)
    # shellcheck disable=SC2086 # the keys are separate words, pressed in turn
    xdotool key --delay 150 $argument
    ;;
  wait)
    limit=$argument
    ;;
  *)
    echo "$steps:$step: unknown action \"$action\"" >&2
    exit 2
    ;;
  esac
  if text=$(listen "$offset" "$limit" "${wanted[@]}"); then
    echo "ok   $step: $action $argument: $text"
  else
    failures=$((failures + 1))
    echo "FAIL $step: $action $argument"
    for p in "${wanted[@]}"; do
      [[ "$text" == *"$p"* ]] || echo "       wanted: \"$p\""
    done
    echo "       heard:  \"$text\""
  fi
done <"$steps"

if [ "$failures" -gt 0 ]; then
  echo "screen-reader check: $failures step(s) did not say what they must"
  exit 1
fi
echo "screen-reader check: every step said what it must"
