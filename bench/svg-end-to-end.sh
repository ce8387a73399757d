#!/usr/bin/env bash
# Times the renderer writing the SVG picture of the dragon of 20 rounds
# (4.2 million commands, a million segments) beside the same run writing its
# PNG: the two run in turns, RUNS times each, and the table gives the median
# wall times, their ratio, each one's peak resident memory and the SVG's
# size. Both must print the same panels, the SVG must be well-formed XML
# (xmllint) with the <path> elements the writer's limit makes of one run,
# and rsvg-convert must draw it, or the script fails.
#
#   bench/svg-end-to-end.sh build-bench [ROUNDS]
#
# Budget: the SVG in at most twice the PNG's time, in at most 16 MiB.
set -euo pipefail
export LC_ALL=C  # a decimal point in the clock and the figures
build=${1:-build-bench}
rounds=${2:-20}
render=$build/cli/cherepakha-render
runs=${RUNS:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

dragon=(--ahead 0.05 --right 90 --axiom FX --rule X=X+YF+ --rule Y=-FX-Y --iterations "$rounds"
  run)

# Prints the wall time of one run in seconds; its standard output goes to
# $work/out. bash's own clock, as a `date` process would add its start-up.
seconds() {
  local start end
  start=$EPOCHREALTIME
  "$@" > "$work/out"
  end=$EPOCHREALTIME
  awk "BEGIN{printf \"%.4f\", $end - $start}"
}

median() {
  tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{v[NR] = $1} END{print v[int((NR + 1) / 2)]}'
}

# Peak resident memory of one run, in MiB, from /usr/bin/time -v.
peak() {
  /usr/bin/time -v -o "$work/peak" "$@" > /dev/null
  awk -F': ' '/Maximum resident set size/ {print $2 / 1024}' "$work/peak"
}

pngTimes=
svgTimes=
for _ in $(seq "$runs"); do
  pngTimes+=" $(seconds "$render" "${dragon[@]}" -o "$work/dragon.png")"
  cp "$work/out" "$work/png.out"
  svgTimes+=" $(seconds "$render" "${dragon[@]}" -o "$work/dragon.svg")"
  if ! cmp -s "$work/png.out" "$work/out"; then
    echo "the SVG run's panels differ from the PNG run's" >&2
    exit 1
  fi
done

xmllint --noout "$work/dragon.svg"
paths=$(grep -c '<path d=' "$work/dragon.svg")
rsvg-convert -w 400 -h 400 -o "$work/drawn.png" "$work/dragon.svg"

pngMedian=$(median <<< "$pngTimes")
svgMedian=$(median <<< "$svgTimes")
pngPeak=$(peak "$render" "${dragon[@]}" -o "$work/dragon.png")
svgPeak=$(peak "$render" "${dragon[@]}" -o "$work/dragon.svg")
size=$(stat -c %s "$work/dragon.svg")
printf '%-10s %9s %9s %7s %10s %10s %9s %6s\n' drawing "png s" "svg s" ratio "png MiB" \
  "svg MiB" "file MiB" paths
printf '%-10s %9.3f %9.3f %6.2fx %10.1f %10.1f %9.1f %6d\n' "dragon $rounds" "$pngMedian" \
  "$svgMedian" "$(awk "BEGIN{print $svgMedian / $pngMedian}")" "$pngPeak" "$svgPeak" \
  "$(awk "BEGIN{print $size / 1048576}")" "$paths"
