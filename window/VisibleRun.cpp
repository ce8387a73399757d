#include "VisibleRun.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QTextOption>

namespace cherepakha {

namespace {

// Runs grow from this many bytes, doubling until they span the width asked
// for; the limit keeps a run of zero-width characters from growing forever.
constexpr size_t kFirstRunBytes = 256;
constexpr size_t kMaxRunBytes = size_t{1} << 16;

// The code point of the character [begin, end) of `text`, or U+FFFD when the
// bytes are not one UTF-8 character.
char32_t Decode(const GapText& text, size_t begin, size_t end) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text.At(i)); };
  const unsigned char lead = byte(begin);
  const size_t length = end - begin;
  char32_t code = 0;
  size_t expected = 0;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) {
    code = lead & 0x1F;
    expected = 2;
  } else if ((lead & 0xF0) == 0xE0) {
    code = lead & 0x0F;
    expected = 3;
  } else if ((lead & 0xF8) == 0xF0) {
    code = lead & 0x07;
    expected = 4;
  }
  if (expected != length) return 0xFFFD;
  for (size_t i = begin + 1; i < end; ++i) code = (code << 6) | (byte(i) & 0x3F);
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return 0xFFFD;
  }
  return code;
}

// What the screen shows for `code`: control characters and line breaks as
// spaces, as the platform's line edit shows them.
char32_t Shown(char32_t code) {
  if ((code < 0x20 && code != '\t') || code == 0x2028 || code == 0x2029) return ' ';
  return code;
}

}  // namespace

VisibleRun::VisibleRun(const FieldModel& model, size_t from, size_t to, const QFont& font,
                       const QString& preedit, size_t preeditAt)
    : From_(from), To_(to) {
  QString text;
  text.reserve(static_cast<qsizetype>(to - from + preedit.size()));
  Offsets_.reserve(static_cast<size_t>(text.capacity()) + 1);
  const auto addPreedit = [&](size_t at) {
    if (at != preeditAt) return;
    text += preedit;
    Offsets_.insert(Offsets_.end(), static_cast<size_t>(preedit.size()),
                    static_cast<uint32_t>(at - from));
  };
  for (size_t at = from; at < to;) {
    addPreedit(at);
    const size_t next = model.NextChar(at);
    const char32_t code = Shown(Decode(model.Text(), at, next));
    const auto offset = static_cast<uint32_t>(at - from);
    if (code > 0xFFFF) {
      const char16_t pair[] = {QChar::highSurrogate(code), QChar::lowSurrogate(code)};
      text.append(QStringView(pair, 2));
      Offsets_.insert(Offsets_.end(), 2, offset);
    } else {
      text.append(QChar(static_cast<char16_t>(code)));
      Offsets_.push_back(offset);
    }
    at = next;
  }
  addPreedit(to);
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
    if (to == model.Size() || bytes >= kMaxRunBytes) return to;
    if (metrics.horizontalAdvance(VisibleRun(model, from, to, font).Text()) > width) return to;
  }
}

size_t VisibleRun::StartCovering(const FieldModel& model, size_t to, qreal width,
                                 const QFont& font) {
  const QFontMetricsF metrics(font);
  for (size_t bytes = kFirstRunBytes;; bytes *= 2) {
    size_t from = to;
    while (from > 0 && to - from < bytes) from = model.PreviousChar(from);
    if (from == 0 || bytes >= kMaxRunBytes) return from;
    if (metrics.horizontalAdvance(VisibleRun(model, from, to, font).Text()) > width) return from;
  }
}

}  // namespace cherepakha
