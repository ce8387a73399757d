#!/usr/bin/env bash
# Times cherepakha-render end to end on the benchmark drawings: process start,
# reading the command file, the run, no image. Prints the best wall time of
# five runs and the peak resident memory beside the file's size.
#
#   bench/render-end-to-end.sh build-bench
set -euo pipefail
build=${1:-build-bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%-8s %12s %10s %12s %12s\n' drawing commands "best s" "peak MiB" "file MiB"
for drawing in Plant Dragon Koch; do
  file="$work/$drawing.txt"
  params=$("$build/bench/WriteDrawing" "$drawing" 2>&1 > "$file")
  step=$(sed -E 's/.*step ([^,]+),.*/\1/' <<< "$params")
  angle=$(sed -E 's/.*angle (.+)$/\1/' <<< "$params")
  best=
  peak=0
  for _ in 1 2 3 4 5; do
    /usr/bin/time -f '%e %M' -o "$work/time" "$build/cli/cherepakha-render" --ahead "$step" \
      --right "$angle" --algo-file "$file" run > /dev/null
    read -r seconds kib < "$work/time"
    if [ -z "$best" ] || awk "BEGIN{exit !($seconds < $best)}"; then best=$seconds; fi
    [ "$kib" -gt "$peak" ] && peak=$kib
  done
  size=$(stat -c %s "$file")
  printf '%-8s %12d %10s %12.1f %12.1f\n' "$drawing" "$size" "$best" \
    "$(awk "BEGIN{print $peak/1024}")" "$(awk "BEGIN{print $size/1048576}")"
done
