#!/usr/bin/env bash
# Builds the fuzz targets with clang (the fuzz preset) and runs each for a
# short while (KO_FUZZ_SECONDS, 20 by default) from its seed inputs in
# fuzz/corpus/. A crash, undefined behaviour, a leak or a time-out fails the
# run; the input that did it is kept in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${KO_FUZZ_SECONDS:-20}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
findings=build/fuzz/findings
mkdir -p "$findings"
status=0
for target in fight_reply section_entry records server_request; do
  # New inputs go to a scratch copy: the committed seeds stay as they are.
  work="$(mktemp -d)"
  cp fuzz/corpus/"$target"/* "$work"/
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$findings/$target-")
  [ -f fuzz/"$target".dict ] && options+=(-dict=fuzz/"$target".dict)
  log="$findings/$target.log"
  if build/fuzz/fuzz_"$target" "${options[@]}" "$work" >"$log" 2>&1; then
    echo "fuzz_$target: $(grep -o 'Done [0-9]* runs.*' "$log" | tail -1)"
  else
    cat "$log"
    echo "fuzz_$target FAILED (input kept in $findings/)"
    status=1
  fi
  rm -rf "$work"
done
exit "$status"
