#!/usr/bin/env bash
# Start-up figures of Brontal against a bare Qt widgets window, run by hand after a build:
#   tools/bench/startup-bench.sh [BUILD_DIR] [PAIRS] [CPUS]
# Both programs run under one private Xvfb of 1920x1080 with a window manager
# (openbox), as on a desktop, in interleaved pairs whose order alternates, each
# start with a home, settings and data folder of its own that is new (so nothing
# is cached between starts), pinned to CPUS (default 0,1). first-map times each
# from its start to the map event of its first top-level window (Brontal's
# splash) and of its main window (the bare window's only one), and reads its
# resident (RSS) and proportional (PSS) memory once no window has come or gone
# for 4 s. The yardstick is the bare window at the size of Brontal's main
# window, read from a first, uncounted start of Brontal, so that both hold a
# backing store of the same size. Brontal's main window comes after its splash
# has stood for a fixed second (the hand-over interval of the start-up); the
# main window's time without that second is what the program's own work costs.
# Prints every pair, then the ratios Brontal / bare window as medians with their
# spread (lowest-highest of the pairs), the load before and after, and whether a
# session bus ran.
set -euo pipefail

BUILD_DIR=$(realpath "${1:-build}")
PAIRS=${2:-9}
CPUS=${3:-0,1}
BRONTAL="$BUILD_DIR/stage/bin/brontal"
BARE="$BUILD_DIR/tools/bench/bare-window"
FIRST_MAP="$BUILD_DIR/tools/bench/first-map"
IDLE_MS=4000
SCREEN=1920x1080
SPLASH_MS=1000 # the splash's fixed second before the main window (HandOverInterval)

for tool in "$BRONTAL" "$BARE" "$FIRST_MAP"; do
  [ -x "$tool" ] || { echo "startup-bench: $tool is missing: build first" >&2; exit 1; }
done

# Like a desktop session, both run with a D-Bus session bus of their own
# (SESSION_BUS=0: without one, where Qt's accessibility bridge first tries to
# start a bus for each program, which costs the larger program more).
if [ "${BRONTAL_BENCH_INNER:-}" != 1 ]; then
  export BRONTAL_BENCH_INNER=1
  if [ "${SESSION_BUS:-1}" != 0 ] && command -v dbus-run-session >/dev/null; then
    exec dbus-run-session -- xvfb-run -a -s "-screen 0 ${SCREEN}x24" "$0" "$@" 2> >(grep -v "Failed to set fd limit" >&2)
  fi
  exec xvfb-run -a -s "-screen 0 ${SCREEN}x24" "$0" "$@"
fi
session_bus=no
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] && session_bus=yes

# The window manager frames and places the windows, as on a desktop; it is up
# once it has set its check window on the root.
command -v openbox >/dev/null || { echo "startup-bench: openbox is missing (scripts/install-deps)" >&2; exit 1; }
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done

# One start of PROGRAM [ARGUMENT...] in a new home; prints "first_ms main_ms rss_kb
# pss_kb width height".
start_once() {
  local home result
  home=$(mktemp -d)
  mkdir -p "$home/config" "$home/data" "$home/cache" "$home/runtime"
  chmod 700 "$home/runtime"
  result=$(HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
    XDG_RUNTIME_DIR=$home/runtime taskset -c "$CPUS" "$FIRST_MAP" "$IDLE_MS" "$@" 2>/dev/null || echo "- - - - - -")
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

# The yardstick's size: that of Brontal's main window on this screen.
read -r _ _ _ _ width height <<<"$(start_once "$BRONTAL")"
if [ "$width" = - ] || (( width <= 0 || height <= 0 )); then
  echo "startup-bench: Brontal's main window did not come up" >&2
  exit 1
fi

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
first=() main=() ownmain=() rss=() pss=()
printf '%-5s %-7s %9s %9s %9s %9s   %9s %9s %9s\n' pair first splash_ms main_ms rss_kb pss_kb bare_ms rss_kb pss_kb
for pair in $(seq 1 "$PAIRS"); do
  if (( pair % 2 )); then
    b=$(start_once "$BRONTAL"); w=$(start_once "$BARE" "$width" "$height"); order=brontal
  else
    w=$(start_once "$BARE" "$width" "$height"); b=$(start_once "$BRONTAL"); order=bare
  fi
  read -r bfirst bmain brss bpss _ _ <<<"$b"
  read -r wfirst _ wrss wpss _ _ <<<"$w"
  printf '%-5s %-7s %9s %9s %9s %9s   %9s %9s %9s\n' "$pair" "$order" "$bfirst" "$bmain" "$brss" "$bpss" "$wfirst" "$wrss" "$wpss"
  if [ "$bfirst" != - ] && [ "$wfirst" != - ]; then
    first+=("$(awk -v a="$bfirst" -v b="$wfirst" 'BEGIN { print a / b }')")
    main+=("$(awk -v a="$bmain" -v b="$wfirst" 'BEGIN { print a / b }')")
    ownmain+=("$(awk -v a="$bmain" -v s="$SPLASH_MS" -v b="$wfirst" 'BEGIN { print (a - s) / b }')")
    rss+=("$(awk -v a="$brss" -v b="$wrss" 'BEGIN { print a / b }')")
    pss+=("$(awk -v a="$bpss" -v b="$wpss" 'BEGIN { print a / b }')")
  fi
done
echo
echo "screen $SCREEN with openbox; yardstick: a bare Qt window of ${width}x${height}, the size of Brontal's main window"
echo "launch to first window (splash), Brontal / bare window:    $(printf '%s\n' "${first[@]}" | summary)"
echo "launch to main window, Brontal / bare window:              $(printf '%s\n' "${main[@]}" | summary)"
echo "the same without the splash's fixed ${SPLASH_MS} ms, / bare window: $(printf '%s\n' "${ownmain[@]}" | summary)"
echo "idle memory (RSS), Brontal / bare window:                  $(printf '%s\n' "${rss[@]}" | summary)"
echo "idle memory (PSS), Brontal / bare window:                  $(printf '%s\n' "${pss[@]}" | summary)"
echo "load average: before $load_before, after $(cut -d' ' -f1-3 /proc/loadavg); cpus $CPUS; ${#first[@]} of $PAIRS pairs; session bus: $session_bus"
