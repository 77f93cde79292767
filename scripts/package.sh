#!/usr/bin/env bash
# Builds the Debian package of Tessaryn from the release build, build/release/tessaryn_*.deb,
# and checks it with lintian.
# Installs what it needs first (with apt-get, through sudo when not run as root); does nothing
# more when everything is already there. Install the package with
#   sudo apt-get install ./build/release/tessaryn_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_packages.sh
# cpack's DEB generator computes the dependencies with dpkg-shlibdeps and builds with fakeroot;
# lintian checks the package against Debian's policy.
scripts/install_packages.sh dpkg-dev fakeroot file lintian
cmake --preset release >/dev/null
cmake --build --preset release
# A package of an earlier version left in the folder would be checked too.
rm -f build/release/tessaryn_*.deb
(cd build/release && cpack -G DEB)
deb=$(ls build/release/tessaryn_*.deb)
# Errors fail the script; warnings are shown with their explanations.
lintian --fail-on error --info "$deb"
echo "$deb"
