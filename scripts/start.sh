#!/usr/bin/env bash
# Builds Tessaryn for users and starts it on the bundled sample diary. Without a display the
# program says so and how to run it under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_packages.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/tessaryn "$@" examples/sample.ivr
