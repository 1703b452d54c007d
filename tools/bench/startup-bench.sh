#!/usr/bin/env bash
# Start-up figures of Brontal and of Quorva, each against a bare Qt widgets
# window of its own main window's size, run by hand after a build:
#   tools/bench/startup-bench.sh [--display :N] [BUILD_DIR] [PAIRS] [CPUS]
# The programs run on the X display given (--display, else DISPLAY), or, with
# none, under a private Xvfb of 1920x1080 that the bench starts; a window
# manager (openbox) is started there unless one already runs, as on a desktop.
# Starts come in interleaved pairs whose order alternates, each with a home,
# settings and data folder of its own that is new (so nothing is cached between
# starts), pinned to CPUS (default 0,1). first-map times each from its start to
# the map event of its first top-level window (Brontal's splash, Quorva's
# window) and of its main window (the bare window's only one), and reads its
# resident (RSS) and proportional (PSS) memory once no window has come or gone
# for 4 s. The yardstick is the bare window at the size of the program's main
# window, read from a first, uncounted start of the program, so that both hold a
# backing store of the same size. Brontal's main window comes after its splash
# has stood for a fixed second (the hand-over interval of the start-up); the
# main window's time without that second is what the program's own work costs.
# Quorva starts on its home page: its idle memory includes the page engine with
# that page, and its line also gives the time from its start until the page is
# drawn (a fifth of its window white, read from the screen every 10 ms).
# Prints every pair, then the ratios program / bare window as medians with their
# spread (lowest-highest of the pairs), the load before and after, the display,
# and whether a session bus ran.
set -euo pipefail

if [ "${1:-}" = --display ]; then
  export DISPLAY=${2:?startup-bench: --display needs a display, e.g. :1}
  shift 2
fi
BUILD_DIR=$(realpath "${1:-build}")
PAIRS=${2:-9}
CPUS=${3:-0,1}
BRONTAL="$BUILD_DIR/stage/bin/brontal"
QUORVA="$BUILD_DIR/stage/bin/quorva"
HELP_LANGUAGE="$BUILD_DIR/stage/share/brontal/data/languages/english/brontal.rlp"
BARE="$BUILD_DIR/tools/bench/bare-window"
FIRST_MAP="$BUILD_DIR/tools/bench/first-map"
IDLE_MS=4000
SCREEN=1920x1080
SPLASH_MS=1000 # the splash's fixed second before the main window (HandOverInterval)
PAGE_COLOUR=ffffff # Quorva's home page

for tool in "$BRONTAL" "$QUORVA" "$BARE" "$FIRST_MAP"; do
  [ -x "$tool" ] || { echo "startup-bench: $tool is missing: build first" >&2; exit 1; }
done

# Like a desktop session, both run with a D-Bus session bus of their own
# (SESSION_BUS=0: without one, where Qt's accessibility bridge first tries to
# start a bus for each program, which costs the larger program more).
if [ "${BRONTAL_BENCH_INNER:-}" != 1 ]; then
  export BRONTAL_BENCH_INNER=1
  # The display given, or a private one.
  on_display=()
  [ -z "${DISPLAY:-}" ] && on_display=(xvfb-run -a -s "-screen 0 ${SCREEN}x24")
  if [ "${SESSION_BUS:-1}" != 0 ] && command -v dbus-run-session >/dev/null; then
    exec dbus-run-session -- "${on_display[@]}" "$0" "$@" 2> >(grep -v "Failed to set fd limit" >&2)
  fi
  exec "${on_display[@]}" "$0" "$@"
fi
session_bus=no
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] && session_bus=yes
xdpyinfo >/dev/null 2>&1 || xprop -root >/dev/null 2>&1 || { echo "startup-bench: no X display at $DISPLAY" >&2; exit 1; }
screen=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ { d = $2 } END { print d }')
screen=${screen:-$SCREEN}

# The window manager frames and places the windows, as on a desktop; it is up
# once it has set its check window on the root. One already running is kept.
wm=running
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
  command -v openbox >/dev/null || { echo "startup-bench: openbox is missing (scripts/install-deps)" >&2; exit 1; }
  openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  wm=openbox
  trap 'kill "$wm_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
  done
fi

# One start of PROGRAM [ARGUMENT...] in a new home; prints "first_ms main_ms rss_kb
# pss_kb width height", and drawn_ms last when FIRST_MAP_DRAWN is set.
start_once() {
  local home result
  home=$(mktemp -d)
  mkdir -p "$home/config" "$home/data" "$home/cache" "$home/runtime"
  chmod 700 "$home/runtime"
  result=$(HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
    XDG_RUNTIME_DIR=$home/runtime taskset -c "$CPUS" "$FIRST_MAP" "$IDLE_MS" "$@" 2>/dev/null || echo "- - - - - - -")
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

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { print a / b }'; }

# The yardstick's size: that of Brontal's main window on this screen.
read -r _ _ _ _ width height <<<"$(start_once "$BRONTAL")"
if [ "$width" = - ] || (( width <= 0 || height <= 0 )); then
  echo "startup-bench: Brontal's main window did not come up" >&2
  exit 1
fi
# And Quorva's, on its home page.
read -r _ _ _ _ qwidth qheight _ <<<"$(FIRST_MAP_DRAWN=$PAGE_COLOUR start_once "$QUORVA" "$HELP_LANGUAGE")"
if [ "$qwidth" = - ] || (( qwidth <= 0 || qheight <= 0 )); then
  echo "startup-bench: Quorva's window did not come up" >&2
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
    first+=("$(ratio "$bfirst" "$wfirst")")
    main+=("$(ratio "$bmain" "$wfirst")")
    ownmain+=("$(awk -v a="$bmain" -v s="$SPLASH_MS" -v b="$wfirst" 'BEGIN { print (a - s) / b }')")
    rss+=("$(ratio "$brss" "$wrss")")
    pss+=("$(ratio "$bpss" "$wpss")")
  fi
done

echo
qfirst=() qrss=() qpss=() qdrawn=() qdrawnms=()
printf '%-5s %-7s %9s %9s %9s %9s   %9s %9s %9s\n' pair first map_ms page_ms rss_kb pss_kb bare_ms rss_kb pss_kb
for pair in $(seq 1 "$PAIRS"); do
  if (( pair % 2 )); then
    q=$(FIRST_MAP_DRAWN=$PAGE_COLOUR start_once "$QUORVA" "$HELP_LANGUAGE"); w=$(start_once "$BARE" "$qwidth" "$qheight"); order=quorva
  else
    w=$(start_once "$BARE" "$qwidth" "$qheight"); q=$(FIRST_MAP_DRAWN=$PAGE_COLOUR start_once "$QUORVA" "$HELP_LANGUAGE"); order=bare
  fi
  read -r qf _ qr qp _ _ qd <<<"$q"
  read -r wfirst _ wrss wpss _ _ <<<"$w"
  printf '%-5s %-7s %9s %9s %9s %9s   %9s %9s %9s\n' "$pair" "$order" "$qf" "$qd" "$qr" "$qp" "$wfirst" "$wrss" "$wpss"
  if [ "$qf" != - ] && [ "$wfirst" != - ]; then
    qfirst+=("$(ratio "$qf" "$wfirst")")
    qrss+=("$(ratio "$qr" "$wrss")")
    qpss+=("$(ratio "$qp" "$wpss")")
    if [ "${qd:--1}" != -1.0 ] && [ "${qd:--1}" != - ]; then
      qdrawn+=("$(ratio "$qd" "$wfirst")")
      qdrawnms+=("$qd")
    fi
  fi
done
echo
echo "display $DISPLAY, screen $screen, window manager: $wm"
echo "Brontal, against a bare Qt window of ${width}x${height} (the size of Brontal's main window):"
echo "  launch to first window (splash), Brontal / bare window:    $(printf '%s\n' "${first[@]}" | summary)"
echo "  launch to main window, Brontal / bare window:              $(printf '%s\n' "${main[@]}" | summary)"
echo "  the same without the splash's fixed ${SPLASH_MS} ms, / bare window: $(printf '%s\n' "${ownmain[@]}" | summary)"
echo "  idle memory (RSS), Brontal / bare window:                  $(printf '%s\n' "${rss[@]}" | summary)"
echo "  idle memory (PSS), Brontal / bare window:                  $(printf '%s\n' "${pss[@]}" | summary)"
echo "Quorva, against a bare Qt window of ${qwidth}x${qheight} (the size of Quorva's window):"
echo "  launch to its window, Quorva / bare window:                $(printf '%s\n' "${qfirst[@]}" | summary)"
echo "  launch to its home page drawn, ms:                         $(printf '%s\n' "${qdrawnms[@]}" | summary)"
echo "  launch to its home page drawn, / bare window's map:        $(printf '%s\n' "${qdrawn[@]}" | summary)"
echo "  idle memory with its page (RSS), Quorva / bare window:     $(printf '%s\n' "${qrss[@]}" | summary)"
echo "  idle memory with its page (PSS), Quorva / bare window:     $(printf '%s\n' "${qpss[@]}" | summary)"
echo "load average: before $load_before, after $(cut -d' ' -f1-3 /proc/loadavg); cpus $CPUS; ${#first[@]} and ${#qfirst[@]} of $PAIRS pairs; session bus: $session_bus"
