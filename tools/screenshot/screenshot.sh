#!/usr/bin/env bash
# Pictures of the main window for reviewers, run by hand after a build:
#   tools/screenshot/screenshot.sh [--menus LIST] OUTPUT_FOLDER [BUILD_DIR]
# SCREEN_SIZE=WxH picks the X displays' size (1600x1000 unless set).
# Writes, for each shipped theme (daylight, midnight), one PNG per page (0-5), one
# per dialog frame and one per open menu (the window menu, the eight menu-bar menus
# and every submenu their items open; --menus picks others, as manager-shot reads
# it: M or M:ID, e.g. "3,3:40,-1:1"), three times over:
#   OUTPUT/offscreen/THEME/  drawn by Qt's offscreen platform
#   OUTPUT/x-nowm/THEME/     taken from an Xvfb display without a window manager
#   OUTPUT/x-openbox/THEME/  taken from an Xvfb display managed by openbox
# and, for each X run, OUTPUT/x-*/brontal-start.png: the screen a few seconds after
# the real program was started there (splash handed over to the main window), and
# brontal-start-THEME.png the same in each theme. Beside the pages, frames and
# menus, each theme's folder holds what a new user meets first: explorer-start.png,
# message-raised.png, message-report.png, about.png, run-cancelled.png and
# platform-after-new.png.
# Quorva's help window goes beside them, one PNG per view (view-0 pages, view-1
# page index, view-2 search, view-3 question form), in OUTPUT/*/THEME/quorva/.
# A live session (the window scans 127.0.0.0/24, joins real session-peer processes
# and chats with them) goes to OUTPUT/*/THEME/session/: the found servers, the
# chat page with its user list, the platform list and the hosting dialog.
# The online pictures (online-page-4.png, online-directory.png, online-update.png
# in each theme's folder) come from the site BRONTAL_SITE names, or from the
# stand-in site (tools/site-standin) started on loopback for the run.
set -euo pipefail

THEMES=(daylight midnight)

if [ "${1:-}" = "--inner" ]; then
  # One X run, already inside its own Xvfb display.
  wm=$2 out=$3 build=$4
  menus=()
  if [ -n "${5:-}" ]; then menus=(--menus "$5"); fi
  wm_pid=""
  if [ "$wm" = openbox ]; then
    openbox >/dev/null 2>&1 &
    wm_pid=$!
    sleep 1
  fi
  # The real program a few seconds after its start, as a new user first sees it
  # (the explorer bar just after the hand-over), once in each theme.
  for theme in "" "${THEMES[@]}"; do
    home=$(mktemp -d)
    name=brontal-start.png
    if [ -n "$theme" ]; then
      name=brontal-start-$theme.png
      mkdir -p "$home/config/Velmori Software"
      printf '[SOFTWARE]\nVelmori%%20Software\\Brontal\\CurrentTheme=%s/\nVelmori%%20Software\\CurrentTheme=%s/\n' \
        "$theme" "$theme" >"$home/config/Velmori Software/registry.ini"
    fi
    XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data "$build/stage/bin/brontal" >/dev/null 2>&1 &
    app_pid=$!
    "$build/tools/screen-grab/screen-grab" "$out/$name" 4000 || echo "screenshot: no start-up picture" >&2
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    rm -rf "$home"
  done
  status=0
  for theme in "${THEMES[@]}"; do
    QT_QPA_PLATFORM=xcb "$build/tools/manager-shot/manager-shot" --screen --theme "$theme" \
      --site "$BRONTAL_SITE" "${menus[@]}" "$out/$theme" "$build/stage" || status=1
    QT_QPA_PLATFORM=xcb "$build/tools/quorva-shot/quorva-shot" --screen --theme "$theme" \
      "$out/$theme/quorva" "$build/stage" || status=1
    QT_QPA_PLATFORM=xcb "$build/tools/manager-shot/manager-shot" --screen --live-session --theme "$theme" \
      "$out/$theme/session" "$build/stage" || status=1
  done
  if [ -n "$wm_pid" ]; then
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
  fi
  exit "$status"
fi

if [ -z "${BRONTAL_SITE:-}" ]; then
  exec "$(dirname "$0")/../site-standin/run-with-standin" "$0" "$@"
fi

menu_list=""
if [ "${1:-}" = "--menus" ]; then
  menu_list=${2:-}
  shift 2 || true
fi
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 [--menus LIST] OUTPUT_FOLDER [BUILD_DIR]" >&2
  exit 2
fi
menus=()
if [ -n "$menu_list" ]; then menus=(--menus "$menu_list"); fi
out=$(realpath -m "$1")
build=$(realpath "${2:-build}")
for tool in "$build/tools/manager-shot/manager-shot" "$build/tools/quorva-shot/quorva-shot" \
  "$build/tools/screen-grab/screen-grab" "$build/tools/session-peer/session-peer" "$build/stage/bin/brontal"; do
  if [ ! -x "$tool" ]; then
    echo "screenshot: $tool is missing; build it first" >&2
    exit 1
  fi
done
if ! command -v openbox >/dev/null; then
  echo "screenshot: openbox is not installed (scripts/install-deps installs it)" >&2
  exit 1
fi

# The program finds a sound device as it would on a desktop.
"$(dirname "$0")/../../scripts/start-sound-server" || echo "screenshot: no sound server" >&2

status=0
for theme in "${THEMES[@]}"; do
  QT_QPA_PLATFORM=offscreen "$build/tools/manager-shot/manager-shot" --theme "$theme" \
    --site "$BRONTAL_SITE" "${menus[@]}" "$out/offscreen/$theme" "$build/stage" || status=1
  QT_QPA_PLATFORM=offscreen "$build/tools/quorva-shot/quorva-shot" --theme "$theme" \
    "$out/offscreen/$theme/quorva" "$build/stage" || status=1
  QT_QPA_PLATFORM=offscreen "$build/tools/manager-shot/manager-shot" --live-session --theme "$theme" \
    "$out/offscreen/$theme/session" "$build/stage" || status=1
done
for wm in nowm openbox; do
  mkdir -p "$out/x-$wm"
  xvfb-run -a -s "-screen 0 ${SCREEN_SIZE:-1600x1000}x24" "$0" --inner "$wm" "$out/x-$wm" "$build" "$menu_list" || status=1
done
echo "screenshot: pictures in $out"
exit "$status"
