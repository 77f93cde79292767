#!/usr/bin/env bash
# Builds Tessaryn for users and starts it on the bundled sample diary.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_packages.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/cli/tessaryn-tool dump examples/sample.ivr
