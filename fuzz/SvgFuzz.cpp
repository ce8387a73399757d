// Random moves told to the SVG writer: what it writes is well-formed XML,
// its path data is subpaths of M then L commands with no segment of zero
// length and no coordinate past the clipping box, and it holds one <path>
// for each pen-down run (each stretch between resets that puts a segment in
// the picture), counted here line by line by a reference beside the writer.
//
// The input is a list of operations: a byte choosing reset, jump or line,
// then what it needs: a client size, the two coordinates of a jump, or the
// step and heading of a line, each a double from eight bytes or, mostly, a
// small value from one byte, so that runs go straight, turn back and leave
// the picture.
#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "DrawingSink.h"
#include "Extended.h"
#include "PositionPixel.h"
#include "SvgDrawing.h"

namespace {

using namespace cherepakha;

class TextOutput : public SvgOutput {
 public:
  void Write(std::string_view text) noexcept override { Text.append(text); }
  std::string Text;
};

// The reference: a run counts when one of its lines, on its own, leaves a
// segment longer than a thousandth in the picture.
class RunCounter final : public DrawingSink {
 public:
  RunCounter(int64_t width, int64_t height)
      : Width_(width),
        Height_(height),
        OriginX_(static_cast<Extended>(OriginPixelOf(width)) + 0.5L),
        OriginY_(static_cast<Extended>(OriginPixelOf(height)) + 0.5L),
        X_(OriginX_),
        Y_(OriginY_) {}

  void Reset(ClientSize) noexcept override {
    Runs_ += Drawn_ ? 1 : 0;
    Drawn_ = false;
    X_ = OriginX_;
    Y_ = OriginY_;
  }
  void JumpTo(double x, double y) noexcept override {
    X_ = OriginX_ + x;
    Y_ = OriginY_ - y;
  }
  void LineTo(double x, double y, double) noexcept override {
    const Extended toX = OriginX_ + x;
    const Extended toY = OriginY_ - y;
    const auto segment = VisibleSvgSegment(X_, Y_, toX, toY, Width_, Height_);
    if (segment && !(segment->From == segment->To)) Drawn_ = true;
    X_ = toX;
    Y_ = toY;
  }
  uint64_t Runs() const { return Runs_ + (Drawn_ ? 1 : 0); }

 private:
  int64_t Width_;
  int64_t Height_;
  Extended OriginX_;
  Extended OriginY_;
  Extended X_;
  Extended Y_;
  bool Drawn_ = false;
  uint64_t Runs_ = 0;
};

// Reads the input's values as it goes; zero once it has run out.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : Data_(data), Size_(size) {}
  bool Done() const { return At_ >= Size_; }
  uint8_t Byte() { return At_ < Size_ ? Data_[At_++] : 0; }
  // A position or heading the turtle could reach: finite and within 2^62,
  // as every move the sink is told lands in the 64-bit pixel range.
  double Value() {
    const uint8_t kind = Byte();
    if (kind % 4 != 0) return (static_cast<int>(Byte()) - 128) * (kind % 4 == 1 ? 4.0 : 0.25);
    double value = 0;
    uint8_t bytes[sizeof value] = {};
    for (uint8_t& b : bytes) b = Byte();
    std::memcpy(&value, bytes, sizeof value);
    if (!std::isfinite(value) || std::fabs(value) >= 0x1p62) return 0;
    return value;
  }

 private:
  const uint8_t* Data_;
  size_t Size_;
  size_t At_ = 0;
};

// Reads "x y" at `at`, which must follow; aborts on anything else.
std::pair<double, double> ReadPoint(const std::string& d, size_t& at) {
  const char* start = d.c_str() + at;
  char* end = nullptr;
  const double x = std::strtod(start, &end);
  if (end == start || *end != ' ') std::abort();
  const char* second = end + 1;
  const double y = std::strtod(second, &end);
  if (end == second) std::abort();
  at = static_cast<size_t>(end - d.c_str());
  return {x, y};
}

// Checks one element's path data: subpaths of an M and at least one L, no L
// to where the pen stands, every coordinate in the clipping box.
void CheckPathData(const std::string& d, double width, double height) {
  size_t at = 0;
  bool pen = false;
  bool drawnSinceMove = true;
  std::pair<double, double> last;
  while (at < d.size()) {
    const char command = d[at++];
    const std::pair<double, double> point = ReadPoint(d, at);
    if (point.first < -1 || point.first > width + 1 || point.second < -1 ||
        point.second > height + 1) {
      std::abort();
    }
    if (command == 'M') {
      if (!drawnSinceMove) std::abort();  // an empty subpath
      drawnSinceMove = false;
    } else if (command == 'L') {
      if (!pen || point == last) std::abort();
      drawnSinceMove = true;
    } else {
      std::abort();
    }
    pen = true;
    last = point;
  }
  if (!pen || !drawnSinceMove) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader input(data, size);
  // A small picture now and then, where clipping is the rule.
  const uint8_t shape = input.Byte();
  const int64_t width = shape < 200 ? kSurfaceSize : 1 + shape % 16;
  const int64_t height = shape < 200 ? kSurfaceSize : 1 + input.Byte() % 16;
  TextOutput output;
  SvgDrawing drawing(output, width, height);
  RunCounter reference(width, height);
  double penX = 0;
  double penY = 0;
  while (!input.Done()) {
    const uint8_t op = input.Byte();
    switch (op % 8) {
      case 0: {
        const ClientSize client{input.Byte() * 4, input.Byte() * 4};
        drawing.Reset(client);
        reference.Reset(client);
        penX = 0;
        penY = 0;
        break;
      }
      case 1: {
        const double x = input.Value();
        const double y = input.Value();
        drawing.JumpTo(x, y);
        reference.JumpTo(x, y);
        penX = x;
        penY = y;
        break;
      }
      default: {
        // The sink is told lines along their heading, as the turtle walks
        // them: mostly one of four headings, so that lines go on straight
        // runs and turn back along them.
        const double step = input.Value();
        const double heading = op < 128 ? (op % 4) * 90.0 : input.Value();
        const Extended radians = heading * kPi / 180;
        const auto x = static_cast<double>(penX + step * Cos(radians));
        const auto y = static_cast<double>(penY + step * Sin(radians));
        // A move that fails tells the sink nothing.
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) >= 0x1p62 ||
            std::fabs(y) >= 0x1p62) {
          break;
        }
        drawing.LineTo(x, y, heading);
        reference.LineTo(x, y, heading);
        penX = x;
        penY = y;
        break;
      }
    }
  }
  drawing.Finish();

  QXmlStreamReader xml(QByteArray::fromRawData(output.Text.data(),
                                               static_cast<qsizetype>(output.Text.size())));
  uint64_t paths = 0;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() != QStringLiteral("path")) continue;
    ++paths;
    CheckPathData(xml.attributes().value(QStringLiteral("d")).toString().toStdString(),
                  static_cast<double>(width), static_cast<double>(height));
  }
  if (xml.hasError()) std::abort();
  if (paths != drawing.PathCount() || paths != reference.Runs()) {
    std::fprintf(stderr, "%llu paths, %llu counted by the writer, %llu runs:\n%s",
                 static_cast<unsigned long long>(paths),
                 static_cast<unsigned long long>(drawing.PathCount()),
                 static_cast<unsigned long long>(reference.Runs()), output.Text.c_str());
    std::abort();
  }
  return 0;
}
