#!/usr/bin/env bash
# Builds the libFuzzer harnesses (preset fuzz, clang) and runs each for a bounded
# time, starting from its committed seed corpus. New inputs go to
# build/fuzz/corpus/<harness>, findings to build/fuzz/artifacts/<harness>/.
#
#   bash scripts/fuzz.sh [SECONDS [HARNESS...]]
#
# SECONDS is the time per harness (default 60); HARNESS is any of decimal_reader,
# format_fixed and calculation_run (default all three).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

seconds="${1:-60}"
shift $(($# > 0 ? 1 : 0))
harnesses=("$@")
if [ "${#harnesses[@]}" -eq 0 ]; then
  harnesses=(decimal_reader format_fixed calculation_run)
fi

cmake --preset fuzz
cmake --build --preset fuzz --parallel "$(nproc)"

for harness in "${harnesses[@]}"; do
  work="$root/build/fuzz/corpus/$harness"
  artifacts="$root/build/fuzz/artifacts/$harness"
  log="$root/build/fuzz/logs/$harness.log"
  mkdir -p "$work" "$artifacts" "$(dirname "$log")"
  echo "fuzzing $harness for $seconds s"
  if ! "$root/build/fuzz/fuzz/${harness}_fuzz" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "$work" "$root/fuzz/corpus/$harness" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzzing $harness failed; the input is in $artifacts" >&2
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log"
done
