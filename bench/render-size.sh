#!/usr/bin/env bash
# Times cherepakha-render end to end drawing the dragon as a poster of
# SIDE x SIDE pixels (--size) beside the same command line on the window's
# 400 x 400 surface, in turns, RUNS times each: median wall times, their
# ratio and each one's peak resident memory. Two command lines: the fitted
# dragon (--fit, each fitted to its own surface) and a fixed step from the
# origin (the poster's fitted step, so the poster draws as many pixels as
# it would fitted). Both must print the same panels. Then one poster of
# BIG x BIG pixels of the dragon of BIGROUNDS rounds, its time and peak.
#
#   bench/render-size.sh build-bench [ROUNDS [SIDE]]
#
# ROUNDS defaults to 28, SIDE to 16384; BIG (65536) and BIGROUNDS (26) come
# from the environment, BIG=0 leaves the big poster out.
set -euo pipefail
export LC_ALL=C
build=${1:-build-bench}
rounds=${2:-28}
side=${3:-16384}
big=${BIG:-65536}
bigRounds=${BIGROUNDS:-26}
runs=${RUNS:-3}
render=$build/cli/cherepakha-render
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

dragon=(--right 90 --axiom FX --rule X=X+YF+ --rule Y=-FX-Y --iterations "$rounds")

# Runs the renderer under /usr/bin/time; prints "seconds peak-MiB" and keeps
# its standard output in $work/out.
timed() {
  /usr/bin/time -f '%e %M' -o "$work/time" "$render" "$@" > "$work/out"
  awk '{printf "%.2f %.1f\n", $1, $2 / 1024}' "$work/time"
}

median() {
  tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{v[NR] = $1} END{print v[int((NR + 1) / 2)]}'
}

# The poster's fitted step: the fit of the same dragon within SIDE x SIDE,
# read back from the saved system.
"$render" --size "${side}x$side" "${dragon[@]}" --fit --save-lsystem "$work/fitted.lsys" > /dev/null
step=$(sed -n 's/^ahead //p' "$work/fitted.lsys")

printf '%-22s %9s %9s %9s %9s %7s\n' "dragon $rounds, ${side}²" "400 s" "400 MiB" "poster s" \
  "poster MiB" ratio
for variant in fitted "step $step"; do
  if [ "$variant" = fitted ]; then
    actions=("${dragon[@]}" --fit run)
  else
    actions=(--ahead "$step" "${dragon[@]}" run)
  fi
  smallTimes= bigTimes= smallPeak= bigPeak=
  for _ in $(seq "$runs"); do
    read -r seconds peak < <(timed --client 0x0 "${actions[@]}" -o "$work/small.png")
    smallTimes+=" $seconds"; smallPeak=$peak
    cp "$work/out" "$work/small.out"
    read -r seconds peak < <(timed --size "${side}x$side" --client 0x0 "${actions[@]}" \
      -o "$work/poster.png")
    bigTimes+=" $seconds"; bigPeak=$peak
    if [ "$variant" != fitted ] && ! cmp -s "$work/small.out" "$work/out"; then
      echo "the poster's panels differ from the surface's" >&2
      exit 1
    fi
  done
  small=$(median <<< "$smallTimes")
  poster=$(median <<< "$bigTimes")
  printf '%-22s %9s %9s %9s %9s %7s\n' "$variant" "$small" "$smallPeak" "$poster" "$bigPeak" \
    "$(awk "BEGIN{printf \"%.2f\", $poster / $small}")"
done

if [ "$big" != 0 ]; then
  read -r seconds peak < <(timed --size "${big}x$big" --client 0x0 --right 90 --axiom FX \
    --rule X=X+YF+ --rule Y=-FX-Y --iterations "$bigRounds" --fit run -o "$work/big.png")
  printf 'poster %sx%s, dragon %s, fitted: %s s, peak %s MiB, file %s MiB\n' "$big" "$big" \
    "$bigRounds" "$seconds" "$peak" "$(du -m "$work/big.png" | cut -f1)"
fi
