#pragma once

// A slow, obviously right line drawer in exact integers, which the fast
// line is compared with pixel by pixel.

#include <cstdint>

#include "PixelPoint.h"

namespace cherepakha::reference {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// A signed 129-bit quantity as sign and magnitude, enough for the products
// the reference compares.
struct Signed {
  bool Negative;
  UInt128 Magnitude;
};

inline Signed Product(Int128 a, Int128 b) {
  const UInt128 ma = a < 0 ? UInt128(-a) : UInt128(a);
  const UInt128 mb = b < 0 ? UInt128(-b) : UInt128(b);
  const UInt128 m = ma * mb;
  return {m != 0 && ((a < 0) != (b < 0)), m};
}

// Whether lo <= p - q <= hi for small bounds, without forming p - q.
inline bool DifferenceWithin(Signed p, Signed q, Int128 lo, Int128 hi) {
  constexpr UInt128 kLimit = UInt128(1) << 100;
  Int128 diff;
  if (p.Negative == q.Negative) {
    const bool pLarger = p.Magnitude >= q.Magnitude;
    const UInt128 m = pLarger ? p.Magnitude - q.Magnitude : q.Magnitude - p.Magnitude;
    if (m > kLimit) return false;
    diff = (pLarger != p.Negative) ? Int128(m) : -Int128(m);
  } else {
    if (p.Magnitude > kLimit || q.Magnitude > kLimit) return false;
    const Int128 m = Int128(p.Magnitude + q.Magnitude);
    diff = p.Negative ? -m : m;
  }
  return diff >= lo && diff <= hi;
}

// The obvious rule for the line from a to b (start painted, end not), pixel
// by pixel: p is on the line when it lies on one of the first n steps along
// the major axis and its minor offset j is the integer nearest to the ideal
// offset t = k * dMinor / n, a tie going to the smaller coordinate:
// t - 1/2 <= j < t + 1/2, that is -n/2 <= j * n - k * dMinor < n/2.
inline bool OnLineReference(PixelPoint a, PixelPoint b, PixelPoint p) {
  const Int128 dx = Int128(b.X) - a.X;
  const Int128 dy = Int128(b.Y) - a.Y;
  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  const Int128 dMajor = xMajor ? dx : dy;
  const Int128 dMinor = xMajor ? dy : dx;
  const Int128 n = dMajor < 0 ? -dMajor : dMajor;
  if (n == 0) return false;
  const Int128 k = (Int128(xMajor ? p.X : p.Y) - (xMajor ? a.X : a.Y)) * (dMajor < 0 ? -1 : 1);
  if (k < 0 || k >= n) return false;
  const Int128 j = Int128(xMajor ? p.Y : p.X) - (xMajor ? a.Y : a.X);
  // -floor(n/2) <= diff <= ceil(n/2) - 1 is the integer form of the bounds.
  return DifferenceWithin(Product(j, n), Product(k, dMinor), -(n / 2), (n + 1) / 2 - 1);
}

}  // namespace cherepakha::reference
