#include "SvgDrawing.h"

#include <algorithm>
#include <cstring>

#include "PositionPixel.h"

namespace cherepakha {
namespace {

// Room for one "M" or "L" and two numbers, with the space between.
constexpr std::size_t kPointBytes = 1 + 24 + 1 + 24;

SvgPoint Rounded(Extended x, Extended y) {
  return {RoundInRange(x * kSvgUnit), RoundInRange(y * kSvgUnit)};
}

// The thousandths nearest `units`, ties to even, for |units| below 2^40:
// adding 1.5 x 2^52 leaves no bits for a fraction, so the sum is rounded as
// the processor rounds, without a call to the library.
int64_t Thousandths(double units) {
  constexpr double kNoFraction = 0x1.8p52;
  return static_cast<int64_t>((units * kSvgUnit + kNoFraction) - kNoFraction);
}

}  // namespace

std::optional<SvgSegment> VisibleSvgSegment(Extended fromX, Extended fromY, Extended toX,
                                            Extended toY, int64_t width, int64_t height) {
  // Liang and Barsky's clipping: the line is from + t (to - from), 0 <= t <=
  // 1, and each side of the box cuts off the values of t on its outside. The
  // ends are doubles at most 2^63 from the picture, whose differences the
  // extended format holds to within 2^-64 of their size, so a line between
  // two far ends that crosses the picture is placed there to a hair.
  const Extended low = -1;
  const Extended highX = static_cast<Extended>(width) + 1;
  const Extended highY = static_cast<Extended>(height) + 1;
  const Extended dx = toX - fromX;
  const Extended dy = toY - fromY;
  Extended enter = 0;
  Extended leave = 1;
  // Keeps the part of the line where p * t <= q.
  const auto keep = [&enter, &leave](Extended p, Extended q) {
    if (p == 0) return q >= 0;
    const Extended t = q / p;
    if (p < 0) {
      if (t > leave) return false;
      enter = std::max(enter, t);
    } else {
      if (t < enter) return false;
      leave = std::min(leave, t);
    }
    return true;
  };
  if (!keep(-dx, fromX - low) || !keep(dx, highX - fromX) || !keep(-dy, fromY - low) ||
      !keep(dy, highY - fromY)) {
    return std::nullopt;
  }
  SvgSegment segment;
  segment.ClippedFrom = enter > 0;
  segment.ClippedTo = leave < 1;
  segment.From = segment.ClippedFrom ? Rounded(fromX + enter * dx, fromY + enter * dy)
                                     : Rounded(fromX, fromY);
  segment.To = segment.ClippedTo ? Rounded(fromX + leave * dx, fromY + leave * dy)
                                 : Rounded(toX, toY);
  return segment;
}

std::size_t FormatSvgNumber(int64_t thousandths, char* out) {
  // Written forwards into `out`, the integer part's length counted first:
  // a number is written for every point of a drawing of millions, where
  // building it elsewhere and copying it took a third of the writer's time.
  char* at = out;
  // The magnitude as unsigned, so that INT64_MIN has one too.
  uint64_t magnitude = static_cast<uint64_t>(thousandths);
  if (thousandths < 0) {
    magnitude = 0 - magnitude;
    *at++ = '-';
  }
  uint64_t whole = magnitude / kSvgUnit;
  auto decimals = static_cast<unsigned>(magnitude % kSvgUnit);
  int digits = 1;
  for (uint64_t bound = 10; digits < 20 && whole >= bound; bound *= 10) ++digits;
  at += digits;
  char* digit = at;
  do {
    *--digit = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  if (decimals != 0) {
    *at++ = '.';
    *at++ = static_cast<char>('0' + decimals / 100);
    decimals %= 100;
    if (decimals != 0) {
      *at++ = static_cast<char>('0' + decimals / 10);
      decimals %= 10;
      if (decimals != 0) *at++ = static_cast<char>('0' + decimals);
    }
  }
  return static_cast<std::size_t>(at - out);
}

SvgDrawing::SvgDrawing(SvgOutput& output, int64_t width, int64_t height,
                       std::size_t pathDataLimit)
    : Output_(output),
      Width_(width),
      Height_(height),
      // Exact for any side below 2^52.
      OriginX_(static_cast<double>(OriginPixelOf(width)) + 0.5),
      OriginY_(static_cast<double>(OriginPixelOf(height)) + 0.5),
      // Room for a subpath's start and one segment, at the least.
      PathDataLimit_(std::max(pathDataLimit, 2 * kPointBytes)),
      // The turtle's positions whose point lies in the clipping box; the
      // box's edges are exact in double for any side up to 2^52.
      InsideLeft_(-1 - OriginX_),
      InsideRight_(static_cast<double>(width) + 1 - OriginX_),
      InsideBottom_(OriginY_ - static_cast<double>(height) - 1),
      InsideTop_(OriginY_ + 1) {
  Append("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n");
  Append("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"");
  AppendNumber(width * kSvgUnit);
  Append("\" height=\"");
  AppendNumber(height * kSvgUnit);
  Append("\" viewBox=\"0 0 ");
  AppendNumber(width * kSvgUnit);
  Append(" ");
  AppendNumber(height * kSvgUnit);
  Append("\">\n<rect width=\"");
  AppendNumber(width * kSvgUnit);
  Append("\" height=\"");
  AppendNumber(height * kSvgUnit);
  Append("\" fill=\"#fff\"/>\n");
  Append(
      "<g fill=\"none\" stroke=\"#000\" stroke-width=\"1\" stroke-linecap=\"round\" "
      "stroke-linejoin=\"round\">\n");
}

void SvgDrawing::Reset(ClientSize client) noexcept {
  FlushStraight();
  ClosePath();
  // The client rectangle is filled white and outlined black, clipped to the
  // picture: with the designed client the outline's top row and left
  // column show, the right and bottom lie past the surface.
  const int64_t right = std::min(client.Width, Width_);
  const int64_t bottom = std::min(client.Height, Height_);
  if (right > 0 && bottom > 0) {
    Append("<rect width=\"");
    AppendNumber(right * kSvgUnit);
    Append("\" height=\"");
    AppendNumber(bottom * kSvgUnit);
    Append("\" fill=\"#fff\" stroke=\"none\"/>\n");
    // The outline's pixel rows and columns, as lines from pixel centre to
    // pixel centre; a side of one pixel is a black square.
    const auto side = [this](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
      if (x0 == x1 && y0 == y1) {
        Append("<rect x=\"");
        AppendNumber(x0 * kSvgUnit);
        Append("\" y=\"");
        AppendNumber(y0 * kSvgUnit);
        Append("\" width=\"1\" height=\"1\" fill=\"#000\" stroke=\"none\"/>\n");
        return;
      }
      constexpr int64_t kCentre = kSvgUnit / 2;
      Append("<line x1=\"");
      AppendNumber(x0 * kSvgUnit + kCentre);
      Append("\" y1=\"");
      AppendNumber(y0 * kSvgUnit + kCentre);
      Append("\" x2=\"");
      AppendNumber(x1 * kSvgUnit + kCentre);
      Append("\" y2=\"");
      AppendNumber(y1 * kSvgUnit + kCentre);
      Append("\"/>\n");
    };
    side(0, 0, right - 1, 0);
    if (bottom > 1) side(0, 0, 0, bottom - 1);
    if (client.Width - 1 < Width_ && client.Width > 1) {
      side(client.Width - 1, 0, client.Width - 1, bottom - 1);
    }
    if (client.Height - 1 < Height_ && client.Height > 1) {
      side(0, client.Height - 1, right - 1, client.Height - 1);
    }
  }
  PenX_ = 0;
  PenY_ = 0;
  Broken_ = true;
}

void SvgDrawing::JumpTo(double x, double y) noexcept {
  FlushStraight();
  PenX_ = x;
  PenY_ = y;
}

void SvgDrawing::LineTo(double x, double y, double heading) noexcept {
  if (x == PenX_ && y == PenY_) return;
  // A line goes on the straight run when it keeps its heading and goes the
  // same way: a negative step after a positive one along one heading turns
  // back over the run, which must not swallow it. The products are of
  // doubles below 2^63, which cannot overflow.
  if (Straight_ && heading == StraightHeading_ &&
      (x - PenX_) * (PenX_ - StraightX_) + (y - PenY_) * (PenY_ - StraightY_) > 0) {
    PenX_ = x;
    PenY_ = y;
    return;
  }
  FlushStraight();
  StraightX_ = PenX_;
  StraightY_ = PenY_;
  StraightHeading_ = heading;
  Straight_ = true;
  PenX_ = x;
  PenY_ = y;
}

void SvgDrawing::Finish() {
  if (Finished_) return;
  FlushStraight();
  ClosePath();
  Append("</g>\n</svg>\n");
  Flush();
  Finished_ = true;
}

void SvgDrawing::FlushStraight() {
  if (!Straight_) return;
  Straight_ = false;
  WriteSegment(StraightX_, StraightY_, PenX_, PenY_);
}

void SvgDrawing::WriteSegment(double fromX, double fromY, double toX, double toY) {
  std::optional<SvgSegment> segment;
  if (Inside(fromX, fromY) && Inside(toX, toY)) {
    // Both ends in the box, as nearly every line is: mapped in double,
    // which holds a position in the box to a billionth of a unit.
    segment = SvgSegment{{Thousandths(OriginX_ + fromX), Thousandths(OriginY_ - fromY)},
                         {Thousandths(OriginX_ + toX), Thousandths(OriginY_ - toY)}};
  } else {
    segment = VisibleSvgSegment(Extended(OriginX_) + fromX, Extended(OriginY_) - fromY,
                                Extended(OriginX_) + toX, Extended(OriginY_) - toY, Width_,
                                Height_);
  }
  if (!segment) {
    // A line wholly outside the picture: the next one inside starts a
    // subpath wherever it starts.
    Broken_ = true;
    return;
  }
  if (segment->From == segment->To) {
    // Too short to write; the point last written stands for its ends.
    Broken_ = Broken_ || segment->ClippedTo;
    return;
  }
  if (segment->ClippedFrom || Broken_ || !PathOpen_ || !(segment->From == Last_)) {
    MoveTo(segment->From);
  }
  LineTo(segment->To);
  Broken_ = segment->ClippedTo;
}

void SvgDrawing::MoveTo(SvgPoint point) {
  MakeRoom(2 * kPointBytes);
  AppendPoint('M', point);
  Last_ = point;
}

void SvgDrawing::LineTo(SvgPoint point) {
  if (PathOpen_ && PathData_ + kPointBytes > PathDataLimit_) {
    // Full: the run goes on in the next element from where it stands.
    const SvgPoint from = Last_;
    ClosePath();
    MoveTo(from);
  }
  AppendPoint('L', point);
  Last_ = point;
}

void SvgDrawing::MakeRoom(std::size_t bytes) {
  if (PathOpen_ && PathData_ + bytes > PathDataLimit_) ClosePath();
  if (PathOpen_) return;
  Append("<path d=\"");
  PathOpen_ = true;
  PathData_ = 0;
  ++PathCount_;
}

void SvgDrawing::ClosePath() {
  if (!PathOpen_) return;
  Append("\"/>\n");
  PathOpen_ = false;
}

void SvgDrawing::Append(std::string_view text) {
  if (Used_ + text.size() > kBufferSize) Flush();
  if (text.size() > kBufferSize) {
    Output_.Write(text);
    return;
  }
  std::memcpy(Buffer_.data() + Used_, text.data(), text.size());
  Used_ += text.size();
}

void SvgDrawing::AppendNumber(int64_t thousandths) {
  if (Used_ + 24 > kBufferSize) Flush();
  Used_ += FormatSvgNumber(thousandths, Buffer_.data() + Used_);
}

void SvgDrawing::AppendPoint(char command, SvgPoint point) {
  if (Used_ + kPointBytes > kBufferSize) Flush();
  char* const start = Buffer_.data() + Used_;
  char* out = start;
  *out++ = command;
  out += FormatSvgNumber(point.X, out);
  *out++ = ' ';
  out += FormatSvgNumber(point.Y, out);
  const auto written = static_cast<std::size_t>(out - start);
  Used_ += written;
  PathData_ += written;
}

void SvgDrawing::Flush() {
  if (Used_ == 0) return;
  Output_.Write(std::string_view(Buffer_.data(), Used_));
  Used_ = 0;
}

}  // namespace cherepakha
