#!/usr/bin/env bash
# The first paint of a 1 MB page: the program's page view (page-paint, a process
# that starts, shows the page, waits for the engine's first frame with the page
# drawn and writes it) against headless Chromium of Debian's chromium package
# writing a screenshot of the same file, run by hand after a build:
#   tools/bench/page-paint-bench.sh [BUILD_DIR] [PAIRS]
# Both run as whole processes (start, paint, exit) in interleaved pairs whose
# order alternates, offscreen and without the GPU, with a new home each. Prints
# every pair, the median of each and the ratio page view / Chromium with its
# spread, the page view's own time to its first frame, and its memory with the
# page shown (this process, and the engine's processes).
set -euo pipefail

BUILD_DIR=$(realpath "${1:-build}")
PAIRS=${2:-7}
PAINT="$BUILD_DIR/tools/bench/page-paint"
CHROMIUM=$(command -v chromium || true)
[ -x "$PAINT" ] || { echo "page-paint-bench: $PAINT is missing: build first" >&2; exit 1; }
[ -n "$CHROMIUM" ] || { echo "page-paint-bench: no chromium (apt-get install chromium)" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
PAGE="$WORK/page.html"
# A page of 1 MiB: a short sheet and paragraphs of words, some in a class.
python3 - "$PAGE" <<'PY'
import sys
head = '<!DOCTYPE html><html><head><meta charset="utf-8"><style>p{margin:4px 8px} .k{color:#036}</style></head><body>\n'
out, n = [head], 0
size = len(head)
while size < 1048576:
    line = '<p>Paragraph %d of the page, with <span class=k>some words in a class</span> and a few more after them.</p>\n' % n
    out.append(line); size += len(line); n += 1
out.append('</body></html>\n')
open(sys.argv[1], 'w').write(''.join(out))
PY

now_ms() { date +%s%3N; }
run_view() {
  local home="$WORK/home-$1"; mkdir -p "$home"
  local start; start=$(now_ms)
  HOME="$home" XDG_CONFIG_HOME="$home/c" XDG_DATA_HOME="$home/d" XDG_CACHE_HOME="$home/k" \
    QT_QPA_PLATFORM=offscreen "$PAINT" "$PAGE" "$WORK/view.png" > "$WORK/view.out" 2>/dev/null
  echo $(( $(now_ms) - start ))
}
run_chromium() {
  local home="$WORK/home-$1"; mkdir -p "$home"
  local start; start=$(now_ms)
  HOME="$home" "$CHROMIUM" --headless --disable-gpu --no-sandbox --no-first-run --user-data-dir="$home/u" \
    --window-size=1024,768 --screenshot="$WORK/chromium.png" "file://$PAGE" > /dev/null 2>&1
  echo $(( $(now_ms) - start ))
}

echo "page: $(stat -c %s "$PAGE") bytes; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
views=(); chromes=(); ratios=(); firsts=()
for i in $(seq 1 "$PAIRS"); do
  if [ $((i % 2)) -eq 1 ]; then v=$(run_view "v$i"); c=$(run_chromium "c$i"); else c=$(run_chromium "c$i"); v=$(run_view "v$i"); fi
  read -r _ first _ rss _ engine < "$WORK/view.out"
  echo "pair $i: page view ${v} ms (first frame ${first} ms, rss ${rss} kB, engine ${engine} kB), chromium ${c} ms"
  views+=("$v"); chromes+=("$c"); firsts+=("$first"); ratios+=("$(echo "scale=3; $v / $c" | bc)")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
echo "median: page view $(median "${views[@]}") ms (first frame $(median "${firsts[@]}") ms), chromium $(median "${chromes[@]}") ms"
echo "ratio page view / chromium: $(median "${ratios[@]}") (spread $(printf '%s\n' "${ratios[@]}" | sort -n | head -1)-$(printf '%s\n' "${ratios[@]}" | sort -n | tail -1))"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
