#!/usr/bin/env bash
# Start-up figures of Brontal against a bare Qt widgets window, run by hand after a build:
#   tools/bench/startup-bench.sh [BUILD_DIR] [PAIRS] [CPUS]
# Both programs run under one private Xvfb, in interleaved pairs whose order
# alternates, each start with a home, settings and data folder of its own that
# is new (so nothing is cached between starts), pinned to CPUS (default 0,1).
# first-map times each from its start to the map event of its first top-level
# window and reads its resident (RSS) and proportional (PSS) memory once it
# has been idle for 4 s (Brontal hands over to its main window after one).
# Prints every pair, then the ratios Brontal / bare window as medians with
# their spread (lowest-highest of the pairs), the load before and after, and
# whether a session bus ran.
set -euo pipefail

BUILD_DIR=$(realpath "${1:-build}")
PAIRS=${2:-9}
CPUS=${3:-0,1}
BRONTAL="$BUILD_DIR/stage/bin/brontal"
BARE="$BUILD_DIR/tools/bench/bare-window"
FIRST_MAP="$BUILD_DIR/tools/bench/first-map"
IDLE_MS=4000

for tool in "$BRONTAL" "$BARE" "$FIRST_MAP"; do
  [ -x "$tool" ] || { echo "startup-bench: $tool is missing: build first" >&2; exit 1; }
done

# Like a desktop session, both run with a D-Bus session bus of their own
# (SESSION_BUS=0: without one, where Qt's accessibility bridge first tries to
# start a bus for each program, which costs the larger program more).
if [ "${BRONTAL_BENCH_INNER:-}" != 1 ]; then
  export BRONTAL_BENCH_INNER=1
  if [ "${SESSION_BUS:-1}" != 0 ] && command -v dbus-run-session >/dev/null; then
    exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@" 2> >(grep -v "Failed to set fd limit" >&2)
  fi
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
session_bus=no
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] && session_bus=yes

# One start of PROGRAM in a new home; prints "ms rss_kb pss_kb".
start_once() {
  local home result
  home=$(mktemp -d)
  mkdir -p "$home/config" "$home/data" "$home/cache" "$home/runtime"
  chmod 700 "$home/runtime"
  result=$(HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
    XDG_RUNTIME_DIR=$home/runtime taskset -c "$CPUS" "$FIRST_MAP" "$IDLE_MS" "$1" 2>/dev/null || echo "- - -")
  rm -rf "$home"
  echo "$result"
}

# Median and spread of the numbers on standard input: "median (lowest-highest)".
summary() {
  sort -g | awk 'NF { v[++n] = $1 } END {
    if (n == 0) { print "none"; exit }
    m = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    printf "%.2f (%.2f-%.2f)\n", m, v[1], v[n] }'
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
launch=() rss=() pss=()
printf '%-5s %-12s %10s %10s %10s   %10s %10s %10s\n' pair first brontal_ms rss_kb pss_kb bare_ms rss_kb pss_kb
for pair in $(seq 1 "$PAIRS"); do
  if (( pair % 2 )); then
    b=$(start_once "$BRONTAL"); w=$(start_once "$BARE"); first=brontal
  else
    w=$(start_once "$BARE"); b=$(start_once "$BRONTAL"); first=bare
  fi
  read -r bms brss bpss <<<"$b"
  read -r wms wrss wpss <<<"$w"
  printf '%-5s %-12s %10s %10s %10s   %10s %10s %10s\n' "$pair" "$first" "$bms" "$brss" "$bpss" "$wms" "$wrss" "$wpss"
  if [ "$bms" != - ] && [ "$wms" != - ]; then
    launch+=("$(awk -v a="$bms" -v b="$wms" 'BEGIN { print a / b }')")
    rss+=("$(awk -v a="$brss" -v b="$wrss" 'BEGIN { print a / b }')")
    pss+=("$(awk -v a="$bpss" -v b="$wpss" 'BEGIN { print a / b }')")
  fi
done
echo
echo "launch to first window, Brontal / bare window: $(printf '%s\n' "${launch[@]}" | summary)"
echo "idle memory (RSS), Brontal / bare window:      $(printf '%s\n' "${rss[@]}" | summary)"
echo "idle memory (PSS), Brontal / bare window:      $(printf '%s\n' "${pss[@]}" | summary)"
echo "load average: before $load_before, after $(cut -d' ' -f1-3 /proc/loadavg); cpus $CPUS; ${#launch[@]} of $PAIRS pairs; session bus: $session_bus"
