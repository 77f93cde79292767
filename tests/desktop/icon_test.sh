#!/usr/bin/env bash
# The icon's bitmaps drawn at build time have the size their folder says.
# Usage: icon_test.sh ICON_DIR SIZE...
set -euo pipefail
dir="$1"; shift
for size in "$@"; do
  png="$dir/${size}x${size}/apps/tessaryn.png"
  [ -f "$png" ] || { echo "missing: $png"; exit 1; }
  # The PNG header holds width and height as 32-bit big-endian numbers at bytes 16 and 20.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || { echo "$png is ${w}x${h}"; exit 1; }
done
