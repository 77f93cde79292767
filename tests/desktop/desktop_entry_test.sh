#!/usr/bin/env bash
# The desktop entry is valid by desktop-file-validate and says what the program needs.
# Usage: desktop_entry_test.sh SOURCE_DIR. Exit 77 (skipped) without desktop-file-utils.
set -euo pipefail
entry="$1/desktop/tessaryn.desktop"
if ! command -v desktop-file-validate >/dev/null; then
  echo "desktop-file-validate is not installed (package desktop-file-utils): skipped"
  exit 77
fi
desktop-file-validate "$entry"
for line in "Exec=tessaryn %f" "Icon=tessaryn" "GenericName=Diary" "MimeType=application/x-ivarel-diary;" \
            "Categories=Office;Calendar;"; do
  grep -qxF "$line" "$entry" || { echo "missing: $line"; exit 1; }
done
