#!/usr/bin/env bash
# The MIME type, installed into a scratch XDG data folder, recognises a diary by its name and a
# renamed diary by the magic at its start, and leaves other files alone.
# Usage: mime_type_test.sh SOURCE_DIR. Exit 77 (skipped) without the shared-mime-info tools.
set -euo pipefail
src="$1"
for tool in update-mime-database gio; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed (packages shared-mime-info, libglib2.0-bin): skipped"
    exit 77
  fi
done
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/data/mime/packages" "$scratch/files"
cp "$src/desktop/tessaryn-mime.xml" "$scratch/data/mime/packages/tessaryn.xml"
update-mime-database "$scratch/data/mime"
cp "$src/examples/sample.ivr" "$scratch/files/home.ivr"
cp "$src/examples/sample.ivr" "$scratch/files/renamed-diary"
printf 'IvarelFileType' >"$scratch/files/only-the-magic"
printf 'a shopping list\n' >"$scratch/files/list.txt"
type_of() {
  XDG_DATA_HOME="$scratch/data" gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'
}
failed=0
check() {
  local got
  got="$(type_of "$scratch/files/$1")"
  if [ "$2" = "diary" ] && [ "$got" != "application/x-ivarel-diary" ]; then
    echo "$1: $got, expected application/x-ivarel-diary"; failed=1
  elif [ "$2" = "other" ] && [ "$got" = "application/x-ivarel-diary" ]; then
    echo "$1: taken for a diary"; failed=1
  fi
}
check home.ivr diary
check renamed-diary diary
check only-the-magic diary
check list.txt other
if command -v xdg-mime >/dev/null; then
  got="$(XDG_DATA_HOME="$scratch/data" XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$scratch/files/renamed-diary" || true)"
  [ "$got" = "application/x-ivarel-diary" ] || { echo "xdg-mime: renamed-diary is $got"; failed=1; }
fi
exit $failed
