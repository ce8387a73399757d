#!/usr/bin/env bash
# Times cherepakha-render end to end on the benchmark drawings: process start,
# reading the command file, the run, no image. Prints the best wall time of
# five runs and the peak resident memory beside the file's size, then the
# same for the drawing typed as an L-system and streamed (--axiom, --rule,
# --iterations), which reads no file.
#
#   bench/render-end-to-end.sh build-bench
set -euo pipefail
build=${1:-build-bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs the renderer five times with the given arguments; sets best (seconds)
# and peak (KiB).
measure() {
  best=
  peak=0
  for _ in 1 2 3 4 5; do
    /usr/bin/time -f '%e %M' -o "$work/time" "$build/cli/cherepakha-render" "$@" > /dev/null
    read -r seconds kib < "$work/time"
    if [ -z "$best" ] || awk "BEGIN{exit !($seconds < $best)}"; then best=$seconds; fi
    if [ "$kib" -gt "$peak" ]; then peak=$kib; fi
  done
}

mib() { awk "BEGIN{printf \"%.1f\", $1/1024}"; }

printf '%-8s %12s %10s %10s %10s %12s %12s\n' drawing commands "file s" "file MiB" \
  "size MiB" "streamed s" "stream MiB"
for drawing in Plant Dragon Koch; do
  file="$work/$drawing.txt"
  params=$("$build/bench/WriteDrawing" "$drawing" 2>&1 > "$file")
  step=$(sed -E 's/.*step ([^,]+),.*/\1/' <<< "$params")
  angle=$(sed -E 's/.*angle (.+)$/\1/' <<< "$params")
  mapfile -t system < <("$build/bench/WriteDrawing" --arguments "$drawing")

  measure --ahead "$step" --right "$angle" --algo-file "$file" run
  fileBest=$best
  filePeak=$peak
  measure --ahead "$step" --right "$angle" "${system[@]}" run
  size=$(stat -c %s "$file")
  printf '%-8s %12d %10s %10s %10s %12s %12s\n' "$drawing" "$size" "$fileBest" \
    "$(mib "$filePeak")" "$(mib $((size / 1024)))" "$best" "$(mib "$peak")"
done
