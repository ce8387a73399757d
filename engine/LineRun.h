#pragma once

// The surface's exact lines, clipped before they are walked, so that a line
// costs only its visible pixels however far its ends lie.

#include <cstdint>

#include "PixelPoint.h"

namespace cherepakha {

// A rectangle of pixels, half-open: Left <= x < Right, Top <= y < Bottom.
struct ClipBox {
  int64_t Left = 0;
  int64_t Top = 0;
  int64_t Right = 0;
  int64_t Bottom = 0;

  bool Contains(PixelPoint p) const {
    return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
  }
};

// The visible pixels of one line, ready for the stepping loop of VisitPixels.
// Error holds the value the unclipped line's error term has at the first
// visible pixel, so clipping never moves a pixel.
struct LineRun {
  bool XMajor = true;
  int64_t Major = 0;
  int64_t Minor = 0;
  int MajorStep = 1;
  int MinorStep = 1;
  uint64_t Count = 0;
  uint64_t Error = 0;
  uint64_t MinorGain = 0;  // |minor delta|
  uint64_t Wrap = 0;       // |major delta| - |minor delta|
};

// The pixels of a line from `from` to `to` that fall inside `clip`.
//
// The line paints its start pixel and not its end pixel. Along the major axis
// (x when |dx| >= |dy|) each column, or row, gets the pixel nearest the ideal
// line; a tie goes to the smaller minor coordinate whatever the direction.
// From (0,0) to (4,2) the pixels are (0,0) (1,0) (2,1) (3,1); to (-2,4) they
// are (0,0) (-1,1) (-1,2) (-2,3). Drawing B->A paints the same pixels as A->B
// except for the two ends. The work is proportional to the visible pixels,
// however far outside the box the endpoints lie.
LineRun ClipLine(PixelPoint from, PixelPoint to, const ClipBox& clip);

// Calls plot(x, y) for each pixel of the run, from the start.
template <typename Plot>
void VisitPixels(const LineRun& run, Plot&& plot) {
  int64_t major = run.Major;
  int64_t minor = run.Minor;
  uint64_t error = run.Error;
  for (uint64_t i = 0; i < run.Count; ++i) {
    if (run.XMajor) {
      plot(major, minor);
    } else {
      plot(minor, major);
    }
    major += run.MajorStep;
    // error + MinorGain >= n, written so that it cannot overflow.
    if (error >= run.Wrap) {
      error -= run.Wrap;
      minor += run.MinorStep;
    } else {
      error += run.MinorGain;
    }
  }
}

}  // namespace cherepakha
