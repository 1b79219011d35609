#!/usr/bin/env bash
# The release game idling on its start screen in a window of an Xvfb display (1280 x 1024, so the window
# is scaled to fit it), paced to the display's 60 Hz: the share of one core it uses, and the frames it
# shows each second.
# Usage: bench/idle-cpu.sh [RUNS]   (5 runs; each settles for 2 s, then 5 s are measured; medians).
# Target: 30% of a core at 60 frames per second.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
runs=${1:-5}
settle=${FG_SETTLE_SECONDS:-2}
measure=${FG_MEASURE_SECONDS:-5}
fg_build
fg_require "$FG_GAME" "$FG_PROBE"

data=$(mktemp -d)
out=$(mktemp)
display_file=$(mktemp)
shares=$(mktemp)
rates=$(mktemp)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$data" "$out" "$display_file" "$shares" "$rates"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to file descriptor 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  sleep 0.05
done
display=":$(head -n 1 "$display_file")"
ticks=$(getconf CLK_TCK)

# utime + stime of a process, in clock ticks.
cpu_ticks() {
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}

for ((run = 0; run < runs; run++)); do
  DISPLAY=$display SDL_AUDIODRIVER=dummy FG_PROBE_OUT=$out LD_PRELOAD=$FG_PROBE \
    "$FG_GAME" --data-dir "$data" >/dev/null 2>&1 &
  game=$!
  sleep "$settle"
  before=$(cpu_ticks "$game")
  from=$(fg_now_us)
  sleep "$measure"
  after=$(cpu_ticks "$game")
  to=$(fg_now_us)
  # SDL turns SIGTERM into a quit, so the game closes its window and the probe writes its report.
  kill -TERM "$game"
  wait "$game" || true
  ended=$(fg_now_us)
  awk -v a="$before" -v b="$after" -v hz="$ticks" -v us="$((to - from))" \
    'BEGIN { print (b - a) / hz / (us / 1e6) * 100 }' >>"$shares"
  first=$(fg_probe_value first_present_ns "$out")
  presents=$(fg_probe_value presents "$out")
  awk -v n="$presents" -v us="$((ended - first / 1000))" 'BEGIN { print n / (us / 1e6) }' >>"$rates"
  renderer=$(fg_probe_value renderer "$out")
done

echo "idle start screen of $FG_GAME on Xvfb $display, renderer '$renderer', $runs runs of ${measure} s"
fg_report "share of one core" % 30 <"$shares"
fg_report "frames shown per second" fps 60 <"$rates" | sed 's/; target 60 fps: .*/ (paced to the display: 60)/'
