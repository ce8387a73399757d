#include "Baseline.h"

#include <algorithm>
#include <bit>
#include <memory>

#include "Extended.h"
#include "Turtle.h"

namespace cherepakha {
namespace {

constexpr Extended kOrigin = kSurfaceSize / 2;

inline void Plot(BaselinePixel* pixels, int64_t x, int64_t y) {
  if (static_cast<uint64_t>(x) < kSurfaceSize && static_cast<uint64_t>(y) < kSurfaceSize) {
    pixels[y * kSurfaceSize + x] = kBaselineBlack;
  }
}

// Midpoint Bresenham from (x, y) towards (toX, toY), the end pixel left out.
// The minor axis steps when the ideal line passes the midpoint between two
// pixels; exactly on it, it steps only when that lowers the coordinate. The
// decision variable is even, so adding 1 for a descending minor axis turns
// "> 0" into ">= 0" there.
void BaselineLine(BaselinePixel* pixels, int64_t x, int64_t y, int64_t toX, int64_t toY) {
  const int64_t adx = toX >= x ? toX - x : x - toX;
  const int64_t ady = toY >= y ? toY - y : y - toY;
  const int64_t sx = toX >= x ? 1 : -1;
  const int64_t sy = toY >= y ? 1 : -1;
  // The same walk for both axes: `major` is x or y, whichever moves more.
  auto walk = [&](int64_t& major, int64_t& minor, int64_t n, int64_t gain, int64_t majorStep,
                  int64_t minorStep) {
    int64_t decision = 2 * gain - n + (minorStep < 0 ? 1 : 0);
    for (int64_t i = 0; i < n; ++i) {
      Plot(pixels, x, y);
      if (decision > 0) {
        minor += minorStep;
        decision -= 2 * n;
      }
      decision += 2 * gain;
      major += majorStep;
    }
  };
  if (adx >= ady) {
    walk(x, y, adx, ady, sx, sy);
  } else {
    walk(y, x, ady, adx, sy, sx);
  }
}

// Cosine and sine per heading, in 4096 slots chosen by the top twelve bits
// of a multiplicative hash of the heading's bits, which every bit reaches. Each slot starts as
// heading +0, whose cosine and sine are exactly 1 and +0.
struct SineSlot {
  uint64_t Key = 0;
  Extended Cos = 1;
  Extended Sin = 0;
};
constexpr int kSineSlots = 1 << 12;

constexpr const char* kFloatError = "a floating-point error";

// Stores v into `stored`; with kChecked, returns false instead where the
// engine raises an overflow, without it never fails.
template <bool kChecked>
inline bool Store(Extended v, double& stored) {
  if constexpr (kChecked) return TryStoreDouble(v, stored);
  stored = static_cast<double>(v);
  return true;
}

template <bool kChecked>
BaselineResult Interpret(std::string_view commands, double step, double angle, BaselinePixel* pixels);

}  // namespace

void ResetPixels(BaselinePixel* pixels) {
  std::fill(pixels, pixels + kSurfacePixels, kBaselineWhite);
  std::fill(pixels, pixels + kSurfaceSize, kBaselineBlack);
  for (int64_t y = 1; y < kSurfaceSize; ++y) pixels[y * kSurfaceSize] = kBaselineBlack;
}

BaselineResult RunBaseline(std::string_view commands, double step, double angle, BaselinePixel* pixels) {
  return Interpret<true>(commands, step, angle, pixels);
}

BaselineResult RunUncheckedBaseline(std::string_view commands, double step, double angle,
                                    BaselinePixel* pixels) {
  return Interpret<false>(commands, step, angle, pixels);
}

namespace {

template <bool kChecked>
BaselineResult Interpret(std::string_view commands, double step, double angle, BaselinePixel* pixels) {
  struct Saved {
    double X, Y, D;
    int64_t Column, Row;
  };
  Saved saved[kMaxSavedStates];
  int depth = 0;
  const auto sines = std::make_unique<SineSlot[]>(kSineSlots);

  double x = 0, y = 0, d = 0;
  int64_t column = kSurfaceSize / 2, row = kSurfaceSize / 2;
  for (const char command : commands) {
    switch (command) {
      case 'F': {
        const uint64_t key = std::bit_cast<uint64_t>(d);
        SineSlot& slot = sines[(key * 0xff51afd7ed558ccdu) >> 52];
        if (slot.Key != key) {
          const Extended r = Extended(d) * kPi / 180;
          slot = {key, Cos(r), Sin(r)};
        }
        int64_t toColumn;
        int64_t toRow;
        if (!Store<kChecked>(x + slot.Cos * step, x) || !Store<kChecked>(y + slot.Sin * step, y) ||
            !TryRoundToInt64(kOrigin + x, toColumn) || !TryRoundToInt64(kOrigin - y, toRow)) {
          return {x, y, d, kFloatError};
        }
        BaselineLine(pixels, column, row, toColumn, toRow);
        column = toColumn;
        row = toRow;
        break;
      }
      case '+':
        if (!Store<kChecked>(Extended(d) - angle, d)) return {x, y, d, kFloatError};
        break;
      case '-':
        if (!Store<kChecked>(Extended(d) + angle, d)) return {x, y, d, kFloatError};
        break;
      case '[':
        if (depth == kMaxSavedStates) return {x, y, d, "too many saved states"};
        saved[depth++] = {x, y, d, column, row};
        break;
      case ']':
        if (depth > 0) {
          const Saved& s = saved[--depth];
          x = s.X;
          y = s.Y;
          d = s.D;
          column = s.Column;
          row = s.Row;
        }
        break;
      default: break;
    }
  }
  return {x, y, d, nullptr};
}

}  // namespace
}  // namespace cherepakha
