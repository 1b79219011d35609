#!/usr/bin/env bash
# The frame benchmarks of fablegrove_bench (bench preset, optimised): medians of REPS repetitions, in
# milliseconds and as shares of the 60 Hz frame budget.
# Usage: bench/frame.sh [REPS]   (10 repetitions; at least 3, for a median)
# Targets: a start-screen frame software-rendered at 1080 x 1920 within 8 ms (0.5 of the budget); the
# start screen's step with its render walk and nothing rasterised within 0.5 ms (0.03 of the budget); the
# same two targets for a frame of the full board screen.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
reps=${1:-10}
[ "$reps" -lt 3 ] && reps=3
fg_build
fg_require "$FG_BENCH"

json=$(mktemp)
trap 'rm -f "$json"' EXIT
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$FG_BENCH" --benchmark_filter='StartScreen|BoardScreen|BoardOfItems|Prepare' \
  --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true --benchmark_format=json \
  --benchmark_out="$json" --benchmark_out_format=json >/dev/null 2>&1

# Each median as "name milliseconds".
medians=$(awk '
  /"name":/ { name = $2; gsub(/[",]/, "", name) }
  /"real_time":/ { time = $2; gsub(/,/, "", time) }
  /"time_unit":/ {
    unit = $2; gsub(/[",]/, "", unit)
    if (name ~ /_median$/) {
      ms = time * (unit == "us" ? 0.001 : (unit == "ns" ? 0.000001 : (unit == "s" ? 1000 : 1)))
      sub(/(\/real_time)?_median$/, "", name)
      print name, ms
    }
  }' "$json")

target_for() {
  case "$1" in
    BM_StartScreenFrameSoftware) echo 8 ;;
    BM_StartScreenStepHeadless) echo 0.5 ;;
    BM_BoardScreenFrameSoftware) echo 8 ;;
    BM_BoardScreenStepHeadless) echo 0.5 ;;
    *) echo "" ;;
  esac
}

echo "frame benchmarks, medians of $reps repetitions"
while read -r name ms; do
  [ -z "$name" ] && continue
  target=$(target_for "$name")
  awk -v name="$name" -v ms="$ms" -v target="$target" -v frame="$FG_BUDGET_MS" 'BEGIN {
    line = sprintf("%-38s %9.3f ms = %.3f of the 16.67 ms budget", name, ms, ms / frame)
    if (target != "") line = line sprintf("; target %s ms: %s", target, (ms <= target) ? "met" : "NOT met")
    print line }'
done <<<"$medians"
