#!/usr/bin/env bash
# The first paint of a 1 MB page: the program's page view (page-paint, a process
# that starts, shows the page, waits for the engine's first frame with the page
# drawn and writes it) against headless Chromium of Debian's chromium package
# writing a screenshot of the same file, run by hand after a build:
#   tools/bench/page-paint-bench.sh [BUILD_DIR] [PAIRS]
# Both run as whole processes (start, paint, exit) in interleaved pairs whose
# order alternates, offscreen and without the GPU, with a new home each, on the
# page and on a page of one word (what starting, painting anything and ending
# cost each). Prints every pair, the medians and the ratios page view / Chromium
# with their spread, whole and less the one-word page's time, the page view's
# own time to its first frame, and its memory with the page shown (this
# process, and the engine's processes).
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

TINY="$WORK/tiny.html"
echo '<!DOCTYPE html><html><body><p>word</p></body></html>' > "$TINY"

now_ms() { date +%s%3N; }
run_view() { # home page [out]
  local home="$WORK/home-$1"; mkdir -p "$home"
  local start; start=$(now_ms)
  HOME="$home" XDG_CONFIG_HOME="$home/c" XDG_DATA_HOME="$home/d" XDG_CACHE_HOME="$home/k" \
    QT_QPA_PLATFORM=offscreen "$PAINT" "$2" "$WORK/view.png" > "$WORK/view${3:-}.out" 2>/dev/null
  echo $(( $(now_ms) - start ))
}
run_chromium() { # home page
  local home="$WORK/home-$1"; mkdir -p "$home"
  local start; start=$(now_ms)
  HOME="$home" "$CHROMIUM" --headless --disable-gpu --no-sandbox --no-first-run --user-data-dir="$home/u" \
    --window-size=1024,768 --screenshot="$WORK/chromium.png" "file://$2" > /dev/null 2>&1
  echo $(( $(now_ms) - start ))
}

echo "page: $(stat -c %s "$PAGE") bytes; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
views=(); chromes=(); ratios=(); firsts=(); netratios=(); netviews=(); netchromes=()
for i in $(seq 1 "$PAIRS"); do
  if [ $((i % 2)) -eq 1 ]; then
    v=$(run_view "v$i" "$PAGE"); c=$(run_chromium "c$i" "$PAGE"); v0=$(run_view "w$i" "$TINY" 0); c0=$(run_chromium "d$i" "$TINY")
  else
    c0=$(run_chromium "d$i" "$TINY"); v0=$(run_view "w$i" "$TINY" 0); c=$(run_chromium "c$i" "$PAGE"); v=$(run_view "v$i" "$PAGE")
  fi
  read -r _ first _ rss _ engine < "$WORK/view.out"
  echo "pair $i: page view ${v} ms (one word ${v0} ms; first frame ${first} ms, rss ${rss} kB, engine ${engine} kB), chromium ${c} ms (one word ${c0} ms)"
  views+=("$v"); chromes+=("$c"); firsts+=("$first"); ratios+=("$(echo "scale=3; $v / $c" | bc)")
  netviews+=("$((v - v0))"); netchromes+=("$((c - c0))")
  cnet=$((c - c0)); [ "$cnet" -gt 0 ] || cnet=1
  netratios+=("$(echo "scale=3; ($v - $v0) / $cnet" | bc)")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
echo "median: page view $(median "${views[@]}") ms (first frame $(median "${firsts[@]}") ms), chromium $(median "${chromes[@]}") ms"
echo "ratio page view / chromium: $(median "${ratios[@]}") (spread $(printf '%s\n' "${ratios[@]}" | sort -n | head -1)-$(printf '%s\n' "${ratios[@]}" | sort -n | tail -1))"
echo "less the one-word page: page view $(median "${netviews[@]}") ms, chromium $(median "${netchromes[@]}") ms, ratio $(median "${netratios[@]}") (spread $(printf '%s\n' "${netratios[@]}" | sort -n | head -1)-$(printf '%s\n' "${netratios[@]}" | sort -n | tail -1))"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
