#!/usr/bin/env bash
# Start-up of the release game, headless (SDL's dummy video and audio drivers, the software renderer at
# 1080 x 1920):
#   exec to first frame   from just before the game is started to the return of its first SDL_RenderPresent
#   one-frame run         `fablegrove --frames 1` from start to exit
# Usage: bench/startup.sh [RUNS]   (21 runs after one warm-up run; medians). Targets: 100 ms and 150 ms.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
runs=${1:-21}
fg_build
fg_require "$FG_GAME" "$FG_PROBE"

data=$(mktemp -d)
out=$(mktemp)
firsts=$(mktemp)
totals=$(mktemp)
trap 'rm -rf "$data" "$out" "$firsts" "$totals"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

for ((run = 0; run <= runs; run++)); do
  start=$(fg_now_us)
  FG_PROBE_OUT=$out LD_PRELOAD=$FG_PROBE "$FG_GAME" --data-dir "$data" --frames 1 >/dev/null 2>&1
  end=$(fg_now_us)
  # The first run warms the file cache and makes the data folder.
  [ "$run" -eq 0 ] && continue
  first=$(fg_probe_value first_present_ns "$out")
  echo "$(( (first / 1000 - start) ))" | awk '{ print $1 / 1000 }' >>"$firsts"
  echo "$(( end - start ))" | awk '{ print $1 / 1000 }' >>"$totals"
done

echo "start-up of $FG_GAME, $runs runs"
fg_report "exec to first frame" ms 100 <"$firsts"
fg_report "one-frame run, start to exit" ms 150 <"$totals"
