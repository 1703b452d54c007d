#!/usr/bin/env bash
# Launch figures of Brontal, run by hand after a build:
#   tools/bench/startup-bench.sh [BUILD_DIR] [RUNS]
# Starts build/stage/bin/brontal under its own Xvfb (fresh settings each run) and
# prints, per run, the milliseconds from launch until its first window (the
# splash) is on screen, and its resident memory once it has been idle for 3 s
# after the hand-over to the main window.
set -euo pipefail

BUILD_DIR=${1:-build}
RUNS=${2:-5}
APP=$(realpath "$BUILD_DIR/stage/bin/brontal")

if [ "${BRONTAL_BENCH_INNER:-}" != 1 ]; then
  export BRONTAL_BENCH_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$BUILD_DIR" "$RUNS"
fi

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# True once a top-level window of the program is mapped and viewable.
shown() {
  local id
  for id in $(xwininfo -root -children 2>/dev/null | awk '/\("brontal" "Brontal"\)/ {print $1}'); do
    if xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable'; then
      return 0
    fi
  done
  return 1
}

printf '%-5s %12s %12s\n' run first_ms idle_rss_kb
for run in $(seq 1 "$RUNS"); do
  home=$(mktemp -d)
  start=$(now_ms)
  XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data "$APP" >/dev/null 2>&1 &
  pid=$!
  first=""
  for _ in $(seq 1 2000); do
    if shown; then
      first=$(( $(now_ms) - start ))
      break
    fi
    sleep 0.005
  done
  sleep 4 # hand-over after one second, then idle
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo "?")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$home"
  printf '%-5s %12s %12s\n' "$run" "${first:-none}" "$rss"
done
