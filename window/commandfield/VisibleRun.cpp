/*
 * Converts a stretch of the field's text to UTF-16, lays it out as a single line and translates
 * between byte positions, UTF-16 indices and x coordinates. EndCovering and StartCovering can size
 * the stretch before a run is built; the constructor then fills Offsets_ and Layout_ once. Later
 * queries use both: X goes from byte to index to x, and ByteAt goes back the other way.
 */
#include "VisibleRun.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QTextOption>

#include "FieldText.h"

namespace cherepakha {

namespace {

// Runs grow from this many bytes, doubling until they span the width asked
// for; the limit keeps a run of zero-width characters from growing forever.
constexpr size_t kFirstRunBytes = 256;
constexpr size_t kMaxRunBytes = size_t{1} << 16;

}  // namespace

VisibleRun::VisibleRun(const FieldModel& model, size_t from, size_t to, const QFont& font,
                       const QString& preedit, size_t preeditAt)
    : From_(from), To_(to) {
  QString text;
  if (preeditAt >= from && preeditAt <= to) {
    text = FieldText(model, from, preeditAt, &Offsets_);
    text += preedit;
    const auto at = static_cast<uint32_t>(preeditAt - from);
    // Each preedit unit maps to the byte where the preedit stands, which keeps Offsets_ sorted for
    // the search in IndexOf. With from 10, preeditAt 12, one-byte characters and a three-unit
    // preedit, the entries run 0, 1, 2, 2, 2, and the next one is 2 again.
    Offsets_.insert(Offsets_.end(), static_cast<size_t>(preedit.size()), at);
    std::vector<uint32_t> after;
    text += FieldText(model, preeditAt, to, &after);
    for (const uint32_t offset : after) Offsets_.push_back(at + offset);
  } else {
    text = FieldText(model, from, to, &Offsets_);
  }
  // This closing entry maps the index past the last unit to To_ and gives ByteOf an entry to read
  // when the run is empty.
  Offsets_.push_back(static_cast<uint32_t>(to - from));

  Layout_.setText(text);
  Layout_.setFont(font);
  QTextOption option;
  option.setTextDirection(Qt::LeftToRight);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  Layout_.setTextOption(option);
  Layout_.setCacheEnabled(true);
  Layout_.beginLayout();
  Layout_.createLine();
  Layout_.endLayout();
}

int VisibleRun::IndexOf(size_t byte) const {
  const auto offset = static_cast<uint32_t>(std::clamp(byte, From_, To_) - From_);
  // The first unit at the boundary: before a preedit shown there, and the
  // high half of a surrogate pair.
  return static_cast<int>(std::lower_bound(Offsets_.begin(), Offsets_.end(), offset) -
                          Offsets_.begin());
}

size_t VisibleRun::ByteOf(int index) const {
  index = std::clamp(index, 0, static_cast<int>(Offsets_.size()) - 1);
  return From_ + Offsets_[static_cast<size_t>(index)];
}

qreal VisibleRun::X(size_t byte) const {
  return Layout_.lineAt(0).cursorToX(IndexOf(byte));
}

size_t VisibleRun::ByteAt(qreal x) const {
  return ByteOf(Layout_.lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters));
}

size_t VisibleRun::EndCovering(const FieldModel& model, size_t from, qreal width,
                               const QFont& font) {
  const QFontMetricsF metrics(font);
  for (size_t bytes = kFirstRunBytes;; bytes *= 2) {
    size_t to = from;
    while (to < model.Size() && to - from < bytes) to = model.NextChar(to);
    // Tested before measuring, so a run that reaches the text's end or the limit may be narrower
    // than the width. The passes try 256, 512 and so on up to 65536 bytes, nine at most.
    if (to == model.Size() || bytes >= kMaxRunBytes) return to;
    if (metrics.horizontalAdvance(FieldText(model, from, to)) > width) return to;
  }
}

size_t VisibleRun::StartCovering(const FieldModel& model, size_t to, qreal width,
                                 const QFont& font) {
  const QFontMetricsF metrics(font);
  for (size_t bytes = kFirstRunBytes;; bytes *= 2) {
    // Steps back by whole characters, so the run can exceed the byte goal by part of one.
    size_t from = to;
    while (from > 0 && to - from < bytes) from = model.PreviousChar(from);
    if (from == 0 || bytes >= kMaxRunBytes) return from;
    if (metrics.horizontalAdvance(FieldText(model, from, to)) > width) return from;
  }
}

}  // namespace cherepakha
