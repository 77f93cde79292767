#!/usr/bin/env bash
# The diary's sync end to end with other programs: a radicale server on the loopback, the tool's
# sync, vdirsyncer syncing the same calendar into a folder and khal reading that folder. The
# diary's entries must show in khal, and an event made with khal must reach the diary. Exits
# non-zero with a line saying what did not match. Everything lives in a scratch folder, removed
# at the end (kept when KEEP_SCRATCH=1, for a look after a failure).
#
#   scripts/sync-end-to-end.sh [path/to/tessaryn-tool]     (default: the test build's)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
tool=$(realpath "${1:-build/test/cli/tessaryn-tool}")
phone=("/usr/bin/python3" "$repo/tests/sync/phone.py")

fail() {
    echo "sync-end-to-end: FAILED: $*" >&2
    exit 1
}
step() { echo "sync-end-to-end: $*"; }

[ -x "$tool" ] || fail "no tool at $tool (build first: cmake --build --preset test)"
for program in radicale vdirsyncer khal; do
    command -v "$program" >/dev/null || fail "$program is not installed (scripts/install_packages.sh)"
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tessaryn-sync-e2e.XXXXXX")
radicale_pid=""
cleanup() {
    if [ -n "$radicale_pid" ]; then
        kill "$radicale_pid" 2>/dev/null || true
        wait "$radicale_pid" 2>/dev/null || true
    fi
    if [ "${KEEP_SCRATCH:-0}" = 1 ]; then
        echo "sync-end-to-end: scratch folder kept: $scratch"
    else
        rm -rf "$scratch"
    fi
}
trap cleanup EXIT

# Every program reads its configuration from the scratch folder, never the user's own, and all
# times are read in one zone.
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
export XDG_CACHE_HOME="$scratch/cache" TZ=Europe/Berlin
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$scratch/calendars/diary"

# --- radicale on a free loopback port, with one htpasswd user -----------------------------------
user=diarist
password="e2e pass word"
printf '%s\n' "$password" >"$scratch/password"
printf '%s:%s\n' "$user" "$password" >"$scratch/users"
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$scratch/radicale.conf" <<EOF
[server]
hosts = 127.0.0.1:$port
[auth]
type = htpasswd
htpasswd_filename = $scratch/users
htpasswd_encryption = plain
[storage]
filesystem_folder = $scratch/storage
[rights]
type = owner_only
[logging]
level = warning
EOF
radicale --config "$scratch/radicale.conf" >"$scratch/radicale.log" 2>&1 &
radicale_pid=$!
for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    kill -0 "$radicale_pid" 2>/dev/null || fail "radicale did not start: $(cat "$scratch/radicale.log")"
    sleep 0.1
done
(exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || fail "radicale does not answer on port $port"
step "radicale on 127.0.0.1:$port"

export PHONE_USER="$user" PHONE_PASSWORD="$password"
calendar=$(PHONE_URL="http://127.0.0.1:$port/" "${phone[@]}" make-calendar diary "Diary" |
    /usr/bin/python3 -c 'import json, sys; print(json.load(sys.stdin)["url"])') ||
    fail "the calendar could not be made"
step "calendar $calendar"

# --- a diary with a timed entry, an untimed one and a to-do -------------------------------------
cat >"$scratch/start.ics" <<'EOF'
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Tessaryn end-to-end//EN
BEGIN:VEVENT
UID:e2e-meeting
DTSTAMP:20270101T000000Z
DTSTART:20270310T090000
DTEND:20270310T093000
SUMMARY:Team meeting
END:VEVENT
BEGIN:VEVENT
UID:e2e-market
DTSTAMP:20270101T000000Z
DTSTART;VALUE=DATE:20270311
SUMMARY:Market day
END:VEVENT
BEGIN:VTODO
UID:e2e-passport
DTSTAMP:20270101T000000Z
DUE;VALUE=DATE:20270320
SUMMARY:Renew passport
END:VTODO
END:VCALENDAR
EOF
diary="$scratch/home.ivr"
"$tool" import-ics "$scratch/start.ics" "$diary" >/dev/null || fail "the diary could not be made"

sync_diary() {
    "$tool" sync "$diary" --url "$calendar" --user "$user" --password-command "cat $scratch/password" \
        >"$scratch/sync.out" 2>&1 || fail "tessaryn-tool sync failed: $(cat "$scratch/sync.out")"
}
sync_diary
step "the diary synced: $(tr '\n' ' ' <"$scratch/sync.out")"
[ -e "$scratch/.home.ivr.sync" ] || fail "no sync state beside the diary (.home.ivr.sync)"

# --- vdirsyncer brings the calendar into a folder -----------------------------------------------
cat >"$scratch/vdirsyncer.conf" <<EOF
[general]
status_path = "$scratch/vdirsyncer-status/"

[pair diary]
a = "diary_folder"
b = "diary_server"
collections = null

[storage diary_folder]
type = "filesystem"
path = "$scratch/calendars/diary/"
fileext = ".ics"

[storage diary_server]
type = "caldav"
url = "$calendar"
username = "$user"
password.fetch = ["command", "cat", "$scratch/password"]
EOF
vdirsync() {
    vdirsyncer -c "$scratch/vdirsyncer.conf" "$@" </dev/null >"$scratch/vdirsyncer.out" 2>&1 ||
        fail "vdirsyncer $*: $(cat "$scratch/vdirsyncer.out")"
}
vdirsync discover
vdirsync sync
step "vdirsyncer copied $(find "$scratch/calendars/diary" -name '*.ics' | wc -l) items into the folder"

# --- khal shows what the diary holds ------------------------------------------------------------
cat >"$scratch/khal.conf" <<EOF
[calendars]
[[diary]]
path = $scratch/calendars/diary/
type = calendar

[locale]
local_timezone = Europe/Berlin
default_timezone = Europe/Berlin
timeformat = %H:%M
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M

[default]
default_calendar = diary
EOF
khal_list() {
    khal -c "$scratch/khal.conf" list --once --day-format "" --format "{start-date} {start-time} {title}" \
        2027-03-01 60d
}
listed=$(khal_list) || fail "khal list failed"
for expected in "2027-03-10 09:00 Team meeting" "2027-03-11  Market day"; do
    grep -qxF "$expected" <<<"$listed" || fail "khal list lacks \"$expected\"; it shows:
$listed"
done
# khal shows no to-dos; the folder holds the diary's as a VTODO.
grep -lq "SUMMARY:Renew passport" "$scratch/calendars/diary/"*.ics &&
    grep -q "BEGIN:VTODO" $(grep -l "SUMMARY:Renew passport" "$scratch/calendars/diary/"*.ics) ||
    fail "the to-do \"Renew passport\" is not in vdirsyncer's folder as a VTODO"
step "khal lists the diary's entries"

# --- an event made with khal reaches the diary --------------------------------------------------
khal -c "$scratch/khal.conf" new 2027-03-15 14:00 15:30 "Piano lesson" >/dev/null || fail "khal new failed"
vdirsync sync
sync_diary
day=$("$tool" day "$diary" 2027-03-15) || fail "tessaryn-tool day failed"
grep -qP "^DayTimed\t0\t14:00 Piano lesson\t14:00-15:30\b" <<<"$day" ||
    fail "the event made with khal is not in the diary on 2027-03-15 at 14:00-15:30; the day shows:
$day"
"$tool" dump "$diary" | grep -q '"ItemText": "Piano lesson"' || fail "the diary's dump lacks \"Piano lesson\""
step "the event made with khal is in the diary: $(grep -P '^DayTimed' <<<"$day")"

# --- and a second sync with nothing changed changes nothing -------------------------------------
before=$(sha256sum <"$diary")
sync_diary
[ "$(sha256sum <"$diary")" = "$before" ] || fail "a sync with nothing changed changed the diary"
vdirsync sync
listed=$(khal_list)
[ "$(grep -c "Piano lesson" <<<"$listed")" = 1 ] || fail "the event made with khal is not once in khal's list:
$listed"
step "passed"
