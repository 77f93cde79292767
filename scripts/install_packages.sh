#!/usr/bin/env bash
# Installs the Debian 12 packages Tessaryn needs to build, test and run, or the packages named
# as arguments (for a script that needs more, such as the package build). Does nothing when
# every package is already installed.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-svg-dev
  libsimpleini-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2
  xvfb xauth
  poppler-utils
  faketime tzdata
  libical-dev libicu-dev
  python3-icalendar python3-recurring-ical-events
  radicale
  libcups2-dev cups-daemon cups-client
  desktop-file-utils shared-mime-info libglib2.0-bin xdg-utils
  qtkeychain-qt6-dev gnome-keyring libsecret-tools dbus-daemon dbus-x11
  python3-caldav vdirsyncer khal
)

if [ $# -gt 0 ]; then
  packages=("$@")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "There is no sudo to install them with: run $0 as root, or have them installed with" >&2
    echo "  apt-get install ${missing[*]}" >&2
    exit 1
  fi
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
