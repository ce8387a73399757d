#pragma once

// The turtle's moves as an SVG 1.1 picture, written as they come: the memory
// it takes is the same for ten moves and for ten billion.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "ClientSize.h"
#include "DrawingSink.h"
#include "Extended.h"

namespace cherepakha {

// Where an SvgDrawing's text goes, piece by piece, in order.
class SvgOutput {
 public:
  virtual ~SvgOutput() = default;
  virtual void Write(std::string_view text) noexcept = 0;
};

// A point in SVG user units, in thousandths: the picture's coordinates are
// written with three decimals at most, and comparing them as integers is
// how a segment is known to be of zero length in the file.
struct SvgPoint {
  int64_t X = 0;
  int64_t Y = 0;
  bool operator==(const SvgPoint&) const = default;
};

// Thousandths of a user unit in one.
inline constexpr int64_t kSvgUnit = 1000;

// The longest path data one <path> element holds, in bytes; a run of more
// goes on in the next <path> from the point where the last one stopped.
// libxml2, which rsvg-convert, xmllint and many other tools parse with,
// refuses an attribute value past 10 000 000 bytes, and its version 2.9
// (Debian 12's) also stops with "Huge input lookup" once a file has run 10
// MB past its start with attribute values of about 75 KB or more between,
// as it then never lets go of what it has parsed: a dragon of 20 rounds as
// one path of 13 MB, or as paths of 1 MB, failed so. Files of 60 MB with
// values of 32 KB parsed.
inline constexpr std::size_t kSvgPathDataLimit = 32 * 1024;

// The part of the line from `from` to `to` (in SVG user units, unrounded)
// that lies in the box -1 <= x <= width + 1, -1 <= y <= height + 1, rounded
// to thousandths, which may be a single point; nothing when the line misses
// the box. The box reaches a unit past the picture, so a clipped end and its
// round cap lie outside what is shown.
struct SvgSegment {
  SvgPoint From;
  SvgPoint To;
  bool ClippedFrom = false;  // From is where the line enters the box
  bool ClippedTo = false;    // To is where it leaves the box
};
std::optional<SvgSegment> VisibleSvgSegment(Extended fromX, Extended fromY, Extended toX,
                                            Extended toY, int64_t width, int64_t height);

// Writes "-12.345" for -12345 thousandths into `out`, which has room for 24
// characters: the integer part, then a point and the decimals only when they
// are not all zero ("200.5", "13", "-0.25"). Returns the characters written.
std::size_t FormatSvgNumber(int64_t thousandths, char* out);

// A drawing sink that writes the turtle's moves as an SVG 1.1 document of
// `width` x `height` user units, the size of the surface it mirrors: a white
// background, each reset's white fill and outline where the surface has
// them, and one <path> for every pen-down run.
//
// A pen-down run is what the turtle draws from one reset (or the start) to
// the next: the pen is never lifted in this program, so the run is drawn in
// one go, and a jump (a restore of a saved state, a lift to a fitted start)
// starts a new subpath ("M") inside it, as does a line coming back into the
// picture after leaving it. Within a subpath consecutive lines are joined
// ("L" after "L"), a straight run (lines along one heading, each going on
// the way the last went) is one segment, and a segment that rounds to a
// single point is left out, so a pen plotter lifts the pen only where the
// turtle jumped or left the paper and draws each line once.
//
// Position (x, y) is at (W div 2 + 0.5 + x, H div 2 + 0.5 - y): the turtle's
// pixel of x is round(W div 2 + x), and pixel column c covers c to c + 1 in
// user units, so the turtle at its pixel's centre stands at the centre of
// the pixel in the picture. The stroke is one unit wide with round caps and
// joins, so a line's ink stays within half a unit of it, as the surface's
// pixels do. Lines are clipped to a unit past the picture, so no coordinate
// written is larger than the picture: SVG renderers that compute in fixed
// point (cairo keeps 24 bits of integer) draw far-off lines wrongly.
//
// The text is handed to the output in pieces of at most 64 KiB; the moves
// allocate nothing, so they cannot fail. The output's Write must not throw:
// an output that fails keeps its failure for when it is asked.
class SvgDrawing final : public DrawingSink {
 public:
  SvgDrawing(SvgOutput& output, int64_t width, int64_t height,
             std::size_t pathDataLimit = kSvgPathDataLimit);
  SvgDrawing(const SvgDrawing&) = delete;
  SvgDrawing& operator=(const SvgDrawing&) = delete;

  void Reset(ClientSize client) noexcept override;
  void JumpTo(double x, double y) noexcept override;
  void LineTo(double x, double y, double heading) noexcept override;

  // Ends the picture: writes what is pending and the document's end. The
  // drawing is told nothing after.
  void Finish();

  // The <path> elements written so far, one for each pen-down run that put
  // a segment in the picture (more for a run past kSvgPathDataLimit).
  uint64_t PathCount() const { return PathCount_; }

 private:
  // The straight run being drawn, from its start to its end so far, not yet
  // written.
  void FlushStraight();
  // Writes the line from position `from` to position `to`.
  void WriteSegment(double fromX, double fromY, double toX, double toY);
  bool Inside(double x, double y) const {
    return x >= InsideLeft_ && x <= InsideRight_ && y >= InsideBottom_ && y <= InsideTop_;
  }
  void MoveTo(SvgPoint point);
  void LineTo(SvgPoint point);
  // Opens a <path> element when none is, closes one that is full.
  void MakeRoom(std::size_t bytes);
  void ClosePath();
  void Append(std::string_view text);
  void AppendNumber(int64_t thousandths);
  void AppendPoint(char command, SvgPoint point);
  void Flush();

  SvgOutput& Output_;
  int64_t Width_;
  int64_t Height_;
  // Where position (0, 0) is, in user units.
  double OriginX_;
  double OriginY_;
  std::size_t PathDataLimit_;
  // The turtle's positions whose point lies in the clipping box.
  double InsideLeft_;
  double InsideRight_;
  double InsideBottom_;
  double InsideTop_;

  // The turtle's position, as it was told.
  double PenX_ = 0;
  double PenY_ = 0;
  // The straight run: its start, its heading and whether one is pending;
  // its end is the pen.
  double StraightX_ = 0;
  double StraightY_ = 0;
  double StraightHeading_ = 0;
  bool Straight_ = false;

  bool PathOpen_ = false;
  std::size_t PathData_ = 0;  // bytes of the open element's path data
  // The last point written, and whether the next segment must start a new
  // subpath whatever its start (the last one left the picture).
  SvgPoint Last_;
  bool Broken_ = true;
  bool Finished_ = false;
  uint64_t PathCount_ = 0;

  static constexpr std::size_t kBufferSize = 64 * 1024;
  std::array<char, kBufferSize> Buffer_;
  std::size_t Used_ = 0;
};

}  // namespace cherepakha
