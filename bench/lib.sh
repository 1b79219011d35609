# Shared by the scripts of bench/ (sourced, not run): where things are, building them, medians.

FG_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The release game and the probe that watches its frames from outside (bench/probe/FrameProbe.cpp).
FG_GAME=${FG_GAME:-$FG_ROOT/build/release/app/fablegrove}
FG_PROBE=${FG_PROBE:-$FG_ROOT/build/bench/bench/libfablegrove_frame_probe.so}
FG_BENCH=${FG_BENCH:-$FG_ROOT/build/bench/bench/fablegrove_bench}
# The frame budget at 60 Hz, in milliseconds.
FG_BUDGET_MS=16.667

# Builds what the scripts run: the release game, and the bench preset's probe and benchmarks. Set
# FG_NO_BUILD=1 to measure what is there.
fg_build() {
  [ -n "${FG_NO_BUILD:-}" ] && return 0
  (
    cd "$FG_ROOT"
    cmake --preset release >/dev/null
    cmake --build --preset release -j 3 >/dev/null
    cmake --preset bench >/dev/null
    cmake --build --preset bench -j 3 --target fablegrove_frame_probe fablegrove_bench >/dev/null
  )
}

# Stops the script when one of the files it runs is missing.
fg_require() {
  local file
  for file in "$@"; do
    if [ ! -f "$file" ]; then
      echo "$(basename "$0"): $file is missing (build the release and bench presets, or run without FG_NO_BUILD)" >&2
      exit 1
    fi
  done
}

# Microseconds since the epoch, without starting a process.
fg_now_us() {
  local now=${EPOCHREALTIME/[.,]/}
  echo "${now}"
}

# The value the probe wrote for KEY into FILE.
fg_probe_value() {
  sed -n "s/.*$1=\([^ ]*\).*/\1/p" "$2"
}

# Reads numbers, one a line; prints "median min max".
fg_stats() {
  sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "nan nan nan"; exit }
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    print m, v[1], v[NR] }'
}

# One line of a report: LABEL, then the median, min and max of the numbers on standard input (UNIT), and
# the median against TARGET; with "budget" as fourth argument also as a share of the 60 Hz frame budget.
fg_report() {
  local label=$1 unit=$2 target=$3 budget=${4:-}
  fg_stats | awk -v label="$label" -v unit="$unit" -v target="$target" -v budget="$budget" -v frame="$FG_BUDGET_MS" '{
    line = sprintf("%-34s median %7.1f %s (min %.1f, max %.1f)", label, $1, unit, $2, $3)
    if (budget != "") line = line sprintf(" = %.2f of the 16.67 ms budget", $1 / frame)
    line = line sprintf("; target %s %s: %s", target, unit, ($1 <= target) ? "met" : "NOT met")
    print line }'
}
