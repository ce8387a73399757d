#!/usr/bin/env bash
# Times cherepakha-render end to end on the benchmark drawings (process start,
# reading the command file, the run, no image) beside LeastWork, the least
# work an exact interpreter does for the same file with sine and cosine
# remembered per heading. The two run in turns, RUNS times each; the table
# gives the median wall times, their ratio, the renderer's peak resident
# memory and the file's size. The two must print the same five panels, or the
# script fails. The last columns time the same drawing typed as an L-system
# and streamed (--axiom, --rule, --iterations), which reads no file: its
# median wall time and peak memory; its panels must be the file's too.
#
#   bench/render-end-to-end.sh build-bench [RENDERER [TODAYS-RENDERER]]
#
# RENDERER defaults to the build's own; another build's lets an older
# renderer be timed against the same yardstick (without the streamed columns
# when it predates them: set STREAMED=0). TODAYS-RENDERER, a build of the
# renderer frozen as the reference (2026-12-16), is then timed in the same
# turns on the same file, must print the same panels, and the last columns
# give its median wall time, its peak memory and the renderer's time as a
# multiple of it.
set -euo pipefail
export LC_ALL=C  # a decimal point in the clock and the figures
build=${1:-build-bench}
render=${2:-$build/cli/cherepakha-render}
today=${3:-}
runs=${RUNS:-7}
streamed=${STREAMED:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints the wall time of one run of the command in seconds; its standard
# output goes to $work/out. The clock is bash's own: a `date` process to read
# it would add its start-up, a few milliseconds, to every run timed.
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

# Peak resident memory of one run, in MiB.
peak() {
  /usr/bin/time -f '%M' -o "$work/peak" "$@" > /dev/null
  awk "BEGIN{print $(cat "$work/peak") / 1024}"
}

# Fails the script when the last output differs from the renderer's.
same_panels() {
  if ! cmp -s "$work/render.out" "$work/out"; then
    echo "$1: the renderer's panels differ from $2's:" >&2
    paste "$work/render.out" "$work/out" >&2
    exit 1
  fi
}

printf '%-7s %10s %11s %13s %7s %9s %9s %11s %11s' drawing commands "render s" "least-work s" \
  ratio "peak MiB" "file MiB" "streamed s" "stream MiB"
if [ -n "$today" ]; then printf ' %10s %11s %12s' "today's s" "today's MiB" "÷ today's"; fi
printf '\n'

for drawing in Plant Dragon Koch Drift; do
  file="$work/$drawing.txt"
  params=$("$build/bench/WriteDrawing" "$drawing" 2>&1 > "$file")
  step=$(sed -E 's/.*step ([^,]+),.*/\1/' <<< "$params")
  angle=$(sed -E 's/.*angle (.+)$/\1/' <<< "$params")
  mapfile -t system < <("$build/bench/WriteDrawing" --arguments "$drawing")
  renderTimes=
  leastTimes=
  streamTimes=
  todayTimes=
  for _ in $(seq "$runs"); do
    renderTimes+=" $(seconds "$render" --ahead "$step" --right "$angle" --algo-file "$file" run)"
    cp "$work/out" "$work/render.out"
    if [ -n "$today" ]; then
      todayTimes+=" $(seconds "$today" --ahead "$step" --right "$angle" --algo-file "$file" run)"
      same_panels "$drawing" "today's renderer"
    fi
    leastTimes+=" $(seconds "$build/bench/LeastWork" "$step" "$angle" "$file")"
    same_panels "$drawing" LeastWork
    if [ "$streamed" = 1 ]; then
      streamTimes+=" $(seconds "$render" --ahead "$step" --right "$angle" "${system[@]}" run)"
      same_panels "$drawing" "the streamed run"
    fi
  done
  renderPeak=$(peak "$render" --ahead "$step" --right "$angle" --algo-file "$file" run)
  streamMedian=-
  streamPeak=-
  if [ "$streamed" = 1 ]; then
    streamMedian=$(printf '%.3f' "$(median <<< "$streamTimes")")
    streamPeak=$(printf '%.1f' "$(peak "$render" --ahead "$step" --right "$angle" "${system[@]}" run)")
  fi
  renderMedian=$(median <<< "$renderTimes")
  leastMedian=$(median <<< "$leastTimes")
  size=$(stat -c %s "$file")
  printf '%-7s %10d %11.3f %13.3f %6.2fx %9.1f %9.1f %11s %11s' "$drawing" "$size" \
    "$renderMedian" "$leastMedian" "$(awk "BEGIN{print $renderMedian / $leastMedian}")" \
    "$renderPeak" "$(awk "BEGIN{print $size / 1048576}")" "$streamMedian" "$streamPeak"
  if [ -n "$today" ]; then
    todayMedian=$(median <<< "$todayTimes")
    todayPeak=$(peak "$today" --ahead "$step" --right "$angle" --algo-file "$file" run)
    printf ' %10.3f %11.1f %11.2fx' "$todayMedian" "$todayPeak" \
      "$(awk "BEGIN{print $renderMedian / $todayMedian}")"
  fi
  printf '\n'
done
