#!/usr/bin/env bash
# Sets up a fresh machine, builds the console client and plays it against the embedded local server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target koclient
exec build/release/koclient "$@"
