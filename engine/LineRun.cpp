#include "LineRun.h"

#include <algorithm>

namespace cherepakha {
namespace {

// Endpoint differences reach 2^64 - 1, which their magnitudes in uint64 hold;
// the error-term products k * |dMinor| reach 2^128 - 2^65, so clipping works
// in 128 bits. `__extension__` keeps -Wpedantic quiet about the non-standard
// type.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// Where the minor coordinate stands after k steps along the major axis:
// Steps = floor((k * gain + bias) / n) pixels moved along the minor axis, and
// Error = (k * gain + bias) mod n, the stepping loop's error term there.
struct MinorOffset {
  Int128 Steps;
  uint64_t Error;
};

// The magnitude of b - a, which is below 2^64 and so exact in uint64.
uint64_t Distance(int64_t a, int64_t b) {
  return b >= a ? static_cast<uint64_t>(b) - static_cast<uint64_t>(a)
                : static_cast<uint64_t>(a) - static_cast<uint64_t>(b);
}

// a / b. Lines shorter than 2^32 pixels keep a below 2^64, where the
// processor's own division serves, several times faster than the 128-bit one.
UInt128 Divide(UInt128 a, uint64_t b) {
  if ((a >> 64) == 0) return static_cast<uint64_t>(a) / b;
  return a / b;
}

}  // namespace

LineRun ClipLine(PixelPoint from, PixelPoint to, const ClipBox& clip) {
  LineRun run;
  const uint64_t adx = Distance(from.X, to.X);
  const uint64_t ady = Distance(from.Y, to.Y);
  run.XMajor = adx >= ady;
  const uint64_t n = run.XMajor ? adx : ady;
  const uint64_t gain = run.XMajor ? ady : adx;
  if (n == 0 || clip.Left >= clip.Right || clip.Top >= clip.Bottom) return run;
  // Every pixel lies in the rectangle spanned by the two ends: the major
  // coordinate walks from one end towards the other, and the minor offset
  // grows from 0 to at most gain.
  if (std::max(from.X, to.X) < clip.Left || std::min(from.X, to.X) >= clip.Right ||
      std::max(from.Y, to.Y) < clip.Top || std::min(from.Y, to.Y) >= clip.Bottom) {
    return run;
  }

  const int64_t major0 = run.XMajor ? from.X : from.Y;
  const int64_t minor0 = run.XMajor ? from.Y : from.X;
  const bool minorAscends = run.XMajor ? to.Y >= from.Y : to.X >= from.X;
  run.MajorStep = (run.XMajor ? to.X > from.X : to.Y > from.Y) ? 1 : -1;
  run.MinorStep = minorAscends ? 1 : -1;
  run.MinorGain = gain;
  run.Wrap = n - gain;
  // The minor offset after k steps is k * gain / n rounded to nearest. A tie
  // must go to the smaller coordinate: down when the minor axis ascends, up
  // in magnitude when it descends. With n = 4, gain = 2 the ascending bias 1
  // gives offsets 0 0 1 1, the descending bias 2 gives 0 1 1 2.
  const uint64_t bias = minorAscends ? (n - 1) / 2 : n / 2;

  if (clip.Contains(from) && clip.Contains(to)) {
    run.Major = major0;
    run.Minor = minor0;
    run.Error = bias;
    run.Count = n;
    return run;
  }

  auto offsetAt = [&](Int128 k) {
    const UInt128 acc = UInt128(k) * gain + bias;
    const UInt128 steps = Divide(acc, n);
    return MinorOffset{Int128(steps), static_cast<uint64_t>(acc - steps * n)};
  };
  // The first step k >= base whose offset reaches `target`, given the error
  // term at base. Solves err + j * gain >= (target - steps) * n for the least j;
  // the gap is at most a few hundred pixels, so the product fits.
  auto firstStepReaching = [&](Int128 base, MinorOffset at, Int128 target) {
    const UInt128 need = UInt128(target - at.Steps) * n - at.Error;
    return base + Int128(Divide(need + gain - 1, gain));
  };

  const bool xMajor = run.XMajor;
  const int64_t majorLo = xMajor ? clip.Left : clip.Top;
  const int64_t majorHi = (xMajor ? clip.Right : clip.Bottom) - 1;
  const int64_t minorLo = xMajor ? clip.Top : clip.Left;
  const int64_t minorHi = (xMajor ? clip.Bottom : clip.Right) - 1;

  // Steps that keep the major coordinate inside, and never the end pixel.
  Int128 kFirst = run.MajorStep > 0 ? Int128(majorLo) - major0 : Int128(major0) - majorHi;
  Int128 kLast = run.MajorStep > 0 ? Int128(majorHi) - major0 : Int128(major0) - majorLo;
  kFirst = std::max<Int128>(kFirst, 0);
  kLast = std::min<Int128>(kLast, Int128(n) - 1);
  if (kFirst > kLast) return run;

  // Offsets that keep the minor coordinate inside; the offset only grows.
  const Int128 offsetLo = run.MinorStep > 0 ? Int128(minorLo) - minor0 : Int128(minor0) - minorHi;
  const Int128 offsetHi = run.MinorStep > 0 ? Int128(minorHi) - minor0 : Int128(minor0) - minorLo;
  const MinorOffset atFirst = offsetAt(kFirst);
  const MinorOffset atLast = offsetAt(kLast);
  if (atFirst.Steps > offsetHi || atLast.Steps < offsetLo) return run;

  // Both branches below need a growing offset, which the checks above ensure.
  const Int128 kBegin =
      atFirst.Steps >= offsetLo ? kFirst : firstStepReaching(kFirst, atFirst, offsetLo);
  const Int128 kEnd =
      atLast.Steps <= offsetHi ? kLast : firstStepReaching(kFirst, atFirst, offsetHi + 1) - 1;
  if (kBegin > kEnd) return run;

  const MinorOffset start = offsetAt(kBegin);
  run.Major = static_cast<int64_t>(Int128(major0) + run.MajorStep * kBegin);
  run.Minor = static_cast<int64_t>(Int128(minor0) + run.MinorStep * start.Steps);
  run.Error = start.Error;
  run.Count = static_cast<uint64_t>(kEnd - kBegin + 1);
  return run;
}

}  // namespace cherepakha
