#!/usr/bin/env bash
# Sets up a fresh machine, builds with the given preset (sanitizers by default) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-sanitize}"
bash scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
