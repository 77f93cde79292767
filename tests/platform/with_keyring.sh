#!/bin/sh
# Runs a program against a keyring of its own: a private D-Bus session with gnome-keyring's
# Secret Service in it, its keyrings in a scratch folder, unlocked with a fixed password (with
# an empty one it would ask on the screen), so the user's own keyring is never touched.
#
#   with_keyring.sh PROGRAM [ARGUMENTS...]
set -eu
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/data" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/runtime"
dbus-run-session -- sh -c '
  printf "test-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  exec "$@"' keyring "$@"
