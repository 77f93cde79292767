#!/usr/bin/env bash
# Builds Tessaryn with its tests and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_packages.sh
cmake --preset test >/dev/null
cmake --build --preset test
ctest --preset test
