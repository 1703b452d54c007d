#!/usr/bin/env bash
# A 1 MB page loaded and drawn: the program's page view (page-paint, a process
# that starts, shows the page, waits until its load has ended and the frame
# shows the page's end words, writes that frame and exits) against headless
# Chromium of Debian's chromium package (its binary started directly, not
# through the /usr/bin/chromium shell wrapper, with a new profile on a tmpfs)
# writing a screenshot once the same page has loaded, run by hand after a build:
#   tools/bench/page-paint-bench.sh [BUILD_DIR] [PAIRS]
# The page's only visible words come at its end (a fixed line drawn at the top
# left once the whole page is parsed; the paragraphs before it are white on
# white), and both sides are judged by the same pixel rule (page-paint --check):
# a run whose picture lacks the end words does not count. Both run as whole
# processes (start, load, draw, write the picture, exit), started the same way,
# offscreen and without the GPU, with a new home on the tmpfs each, in
# interleaved pairs whose order alternates, on the page and on a page of only
# the end line (what starting, drawing the line and ending cost each). Prints
# every pair, the medians and the ratios page view / Chromium with their
# spread, whole and net of the one-line page; the page view's memory with the
# page shown (PSS: this process, and the engine's processes); its memory after
# 30 hostile pages (the last a small one that makes the renderer grow) and the
# page again, against the page alone, offscreen and under a private Xvfb with
# openbox, there also as a plain user (nobody, through setpriv, with a home of
# its own: the engine's sandbox on); and the first
# show of a page in a maximised window on a private X server with a window
# manager (page-paint --first-show, each run a new process): the window's
# longest pause, seen from outside with _NET_WM_PING, its resident memory before
# the show, and whether it kept its X window and its maximised state.
set -euo pipefail

BUILD_DIR=$(realpath "${1:-build}")
PAIRS=${2:-7}
PAINT="$BUILD_DIR/tools/bench/page-paint"
# What /usr/bin/chromium, a shell script, runs in the end.
CHROMIUM=/usr/lib/chromium/chromium
[ -x "$PAINT" ] || { echo "page-paint-bench: $PAINT is missing: build first" >&2; exit 1; }
[ -x "$CHROMIUM" ] || { echo "page-paint-bench: no $CHROMIUM (apt-get install chromium)" >&2; exit 1; }
[ "$(findmnt -n -o FSTYPE -T /dev/shm | head -1)" = tmpfs ] || { echo "page-paint-bench: /dev/shm is no tmpfs" >&2; exit 1; }

WORK=$(mktemp -d -p /dev/shm)
trap 'rm -rf "$WORK"' EXIT
PAGE="$WORK/page.html"
TINY="$WORK/tiny.html"
HOSTILE="$WORK/hostile"
mkdir -p "$HOSTILE"
python3 - "$PAGE" "$TINY" "$HOSTILE" <<'PY'
import sys
end = ('<div style="position:fixed;left:0;top:0;width:600px;height:100px;background:#fff;color:#000;'
       'font:bold 32px sans-serif">The end of the page</div>\n')
# 1 MiB: a short sheet, paragraphs of words white on white, some in a class, and the end line.
head = ('<!DOCTYPE html><html><head><meta charset="utf-8"><style>body{color:#fff} p{margin:4px 8px}'
        ' .k{color:#fefefe}</style></head><body>\n')
out, n = [head], 0
size = len(head) + len(end)
while size < 1048576:
    line = '<p>Paragraph %d of the page, with <span class=k>some words in a class</span> and a few more after them.</p>\n' % n
    out.append(line); size += len(line); n += 1
out.append(end + '</body></html>\n')
open(sys.argv[1], 'w').write(''.join(out))
open(sys.argv[2], 'w').write('<!DOCTYPE html><html><body>' + end + '</body></html>\n')

# 30 hostile pages: the kinds that held the old view, near the view's 4 MiB bound, and animated ones,
# the last a small page (57 KB) of 3,000 turning, blurred boxes, which makes the renderer hold much.
cap = 4 * 1024 * 1024 - 4096
def rep(unit, size): return unit * (size // len(unit))
classes = ' '.join('c%d' % i for i in range(100000))
nested = '<div>' * 250 + 'x' + '</div>' * 250
kinds = [
    '<style>' + rep('.a,', 1500000) + '.a{color:red}</style>' + '<b class=a>x</b>' * 20000,
    ('<style>.c5{color:red}</style>' + ("<b class='" + classes[:6000] + "'>x</b>") * 4000)[:cap],
    '<style>div div{margin-left:1px} div{padding:0}</style>' + rep(nested, cap),
    ''.join('<p id=i%d><a name=n%d>x</a></p>' % (i, i) for i in range(40000)),
    '<style>' + ''.join('*{margin-left:%dpx}' % (i % 50) for i in range(4000)) + '</style>' + '<p>x</p>' * 32800,
    'a' * cap,
    rep('\U0001F600a\u0301\u0302\u0303 ', cap // 2),
    '<style>@keyframes s{from{transform:rotate(0)}to{transform:rotate(360deg)}}'
    ' div{width:200px;height:200px;background:linear-gradient(red,blue);animation:s 1s linear infinite;display:inline-block}'
    '</style>' + '<div></div>' * 400,
]
blurred = ('<style>@keyframes s{from{transform:rotate(0)}to{transform:rotate(360deg)}} div{width:100px;height:100px;'
           'background:linear-gradient(red,blue);filter:blur(8px);animation:s 1s linear infinite;display:inline-block}'
           '</style>' + '<div class=b></div>' * 3000)
for i in range(30):
    open('%s/h%02d.html' % (sys.argv[3], i), 'w', encoding='utf-8').write(kinds[i % len(kinds)] if i < 29 else blurred)
PY

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# Each side: a process started directly with a new home, its time from outside;
# prints the milliseconds, or "-" when its picture lacks the end words.
run_view() { # name page
  local home="$WORK/home-$1"; mkdir -p "$home"
  local start end; start=$(now_ms)
  HOME="$home" XDG_CONFIG_HOME="$home/c" XDG_DATA_HOME="$home/d" XDG_CACHE_HOME="$home/k" \
    QT_QPA_PLATFORM=offscreen "$PAINT" "$2" "$WORK/$1.png" > "$WORK/$1.out" 2>/dev/null || true
  end=$(now_ms)
  if "$PAINT" --check "$WORK/$1.png" 2>/dev/null; then echo $((end - start)); else echo -; fi
}
run_chromium() { # name page
  local home="$WORK/home-$1"; mkdir -p "$home"
  local start end; start=$(now_ms)
  HOME="$home" "$CHROMIUM" --headless --disable-gpu --no-sandbox --no-first-run --disable-extensions \
    --disable-background-networking --user-data-dir="$home/profile" --window-size=1024,768 \
    --screenshot="$WORK/$1.png" "file://$2" > /dev/null 2>&1 || true
  end=$(now_ms)
  if "$PAINT" --check "$WORK/$1.png" 2>/dev/null; then echo $((end - start)); else echo -; fi
}

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
spread() { echo "$(printf '%s\n' "$@" | sort -n | head -1)-$(printf '%s\n' "$@" | sort -n | tail -1)"; }

echo "page: $(stat -c %s "$PAGE") bytes; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
views=(); chromes=(); ratios=(); netratios=(); netviews=(); netchromes=(); pss=(); epss=(); missed=0
for i in $(seq 1 "$PAIRS"); do
  if [ $((i % 2)) -eq 1 ]; then
    v=$(run_view "v$i" "$PAGE"); c=$(run_chromium "c$i" "$PAGE"); v0=$(run_view "w$i" "$TINY"); c0=$(run_chromium "d$i" "$TINY")
  else
    c0=$(run_chromium "d$i" "$TINY"); v0=$(run_view "w$i" "$TINY"); c=$(run_chromium "c$i" "$PAGE"); v=$(run_view "v$i" "$PAGE")
  fi
  read -r _ painted _ own _ engine < "$WORK/v$i.out" || true
  echo "pair $i: page view ${v} ms (end line only ${v0} ms; drawn at ${painted:-?} ms, pss ${own:-?} kB, engine pss ${engine:-?} kB), chromium ${c} ms (end line only ${c0} ms)"
  if [ "$v" = - ] || [ "$c" = - ] || [ "$v0" = - ] || [ "$c0" = - ]; then
    missed=$((missed + 1)); continue
  fi
  views+=("$v"); chromes+=("$c"); pss+=("$own"); epss+=("$engine")
  ratios+=("$(echo "scale=3; $v / $c" | bc)")
  netviews+=("$((v - v0))"); netchromes+=("$((c - c0))")
  cnet=$((c - c0)); [ "$cnet" -gt 0 ] || cnet=1
  netratios+=("$(echo "scale=3; ($v - $v0) / $cnet" | bc)")
done
[ "$missed" -eq 0 ] || echo "pairs left out (a picture without the end words): $missed"
if [ "${#views[@]}" -gt 0 ]; then
  echo "median: page view $(median "${views[@]}") ms, chromium $(median "${chromes[@]}") ms"
  echo "ratio page view / chromium: $(median "${ratios[@]}") (spread $(spread "${ratios[@]}"))"
  echo "net of the end line alone: page view $(median "${netviews[@]}") ms, chromium $(median "${netchromes[@]}") ms, ratio $(median "${netratios[@]}") (spread $(spread "${netratios[@]}"))"
  echo "page view memory with the page shown (PSS): $(median "${pss[@]}") kB, engine $(median "${epss[@]}") kB"
fi

# Runs COMMAND... on a private Xvfb with openbox, drawn as on a desktop.
on_x() {
  # shellcheck disable=SC2016 # the inner shell expands them
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    openbox --sm-disable >/dev/null 2>&1 & wm=$!
    for _ in $(seq 1 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
      sleep 0.05
    done
    "$@"; rc=$?
    kill "$wm" 2>/dev/null; exit "$rc"' on-x "$@"
}

# Memory after hostile pages: the page alone, then 30 hostile pages (the last an
# animated one, held 5 s) and the page again, drawn (the pixel rule; under X read
# from the screen); offscreen, and under X, as root (the engine's sandbox off)
# and as a plain user: user nobody through setpriv, with a home of its own and a
# copy of the display's key, the engine's sandbox on.
chmod 755 "$WORK"; chmod -R a+rX "$WORK"
hostile() { # platform user
  local home="$WORK/home-hostile-$1-$2" run=() as=()
  rm -rf "$home"; mkdir -p "$home"
  [ "$1" = xcb ] && run=(on_x)
  if [ "$2" = nobody ]; then
    mkdir -m 700 "$home/r"; chown -R 65534:65534 "$home"
    as=(bash -c 'if [ -n "${XAUTHORITY:-}" ]; then cp "$XAUTHORITY" "$HOME/.Xauthority"; chown 65534:65534 "$HOME/.Xauthority"; export XAUTHORITY="$HOME/.Xauthority"; fi
      XDG_RUNTIME_DIR="$HOME/r" exec setpriv --reuid=65534 --regid=65534 --clear-groups "$@"' as-nobody)
  fi
  if HOME="$home" XDG_CONFIG_HOME="$home/c" XDG_DATA_HOME="$home/d" XDG_CACHE_HOME="$home/k" QT_QPA_PLATFORM=$1 \
    "${run[@]}" "${as[@]}" "$PAINT" --hostile "$PAGE" "$HOSTILE"/h*.html > "$WORK/hostile.out" 2>/dev/null; then
    read -r _ own0 _ engine0 _ own1 _ engine1 _ ms _ pause < "$WORK/hostile.out"
    echo "memory (PSS, $1, $2) after the page alone: $own0 kB + engine $engine0 kB; after 30 hostile pages and the page: $own1 kB + engine $engine1 kB; ratio $(echo "scale=2; ($own1 + $engine1) / ($own0 + $engine0)" | bc) (hostile pages took $ms ms)"
    echo "window stall ($1, $2) while the hostile pages loaded: longest pause $pause ms, the processor wait taken off (goal 100 or less)"
  else
    echo "memory after hostile pages ($1, $2): the run failed"
  fi
}
hostile offscreen root
if command -v xvfb-run >/dev/null && command -v openbox >/dev/null; then
  hostile xcb root
  if [ "$(id -u)" = 0 ]; then hostile xcb nobody; else echo "memory after hostile pages as a plain user: run the bench as root"; fi
else
  echo "memory after hostile pages under X: no xvfb-run or openbox (scripts/install-deps)"
fi
# The first show of a page: the window's longest pause, from outside.
echo "first show, load before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$PAINT" --first-show "$TINY" "$PAIRS" 2>/dev/null || echo "first show: the run failed (Xvfb and openbox are needed)"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
