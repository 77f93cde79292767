#!/usr/bin/env bash
# Builds Tessaryn with its tests and runs the whole suite, today and again at a moment far from
# today.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_packages.sh
cmake --preset test >/dev/null
cmake --build --preset test
ctest --preset test
# The sync end to end with radicale, vdirsyncer and khal (a few seconds).
scripts/sync-end-to-end.sh
# What a screen reader says through the windows, heard through Orca (about a minute).
scripts/screen-reader-check.sh
# Once more at a moment far from today, in a zone far from UTC: a test that depends on the
# real date or zone fails on the day it is written, not months later.
echo "The suite again under faketime, 2031-02-28 23:59:30 in Pacific/Kiritimati (UTC+14):"
TZ=Pacific/Kiritimati faketime '2031-02-28 23:59:30' ctest --preset test
