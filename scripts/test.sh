#!/usr/bin/env bash
# Sets up a fresh machine, builds with the given preset (sanitizers by default) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-sanitize}"
bash scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
# The fuzz targets, briefly, where clang and its libFuzzer runtime are installed.
if command -v clang++ >/dev/null &&
   echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
   clang++ -x c++ -fsanitize=fuzzer -o /dev/null - 2>/dev/null; then
  bash scripts/fuzz.sh
else
  echo "fuzz targets skipped: no clang with libFuzzer"
fi
