#pragma once

// The part of a field's text on screen, laid out once and kept, so that
// painting and hit-testing cost what is shown.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <QFont>
#include <QString>
#include <QTextLayout>

#include "FieldModel.h"

namespace cherepakha {

// A stretch of a field's text made ready for the screen: the characters from
// one boundary to another converted to a QString, with the byte offset of
// each UTF-16 unit, and laid out on one line in the field's font. A field
// only ever makes runs of about what it shows, so no work depends on the
// length of the whole text.
class VisibleRun {
 public:
  // The run [from, to), both character boundaries of `model`'s text.
  // `preedit` (an input method's composition) is shown at `preeditAt`, a
  // boundary inside the run, and takes no bytes.
  VisibleRun(const FieldModel& model, size_t from, size_t to, const QFont& font,
             const QString& preedit = {}, size_t preeditAt = SIZE_MAX);
  VisibleRun(const VisibleRun&) = delete;
  VisibleRun& operator=(const VisibleRun&) = delete;

  size_t From() const { return From_; }
  size_t To() const { return To_; }
  const QTextLayout& Layout() const { return Layout_; }
  QString Text() const { return Layout_.text(); }
  qreal Width() const { return Layout_.lineAt(0).naturalTextWidth(); }

  // The UTF-16 index of the boundary `byte` in [From, To] (where a preedit
  // shown there begins), and the boundary a UTF-16 index falls in.
  int IndexOf(size_t byte) const;
  size_t ByteOf(int index) const;
  // The x of the boundary `byte` from the run's left edge, and the boundary
  // nearest to `x`.
  qreal X(size_t byte) const;
  size_t ByteAt(qreal x) const;

  // The end of a run from `from` that spans at least `width` pixels, or the
  // text's end; and the start of one ending at `to`.
  static size_t EndCovering(const FieldModel& model, size_t from, qreal width, const QFont& font);
  static size_t StartCovering(const FieldModel& model, size_t to, qreal width, const QFont& font);

 private:
  size_t From_;
  size_t To_;
  // Offsets_[i]: the byte, from From_, where UTF-16 unit i begins; one more
  // entry for the end.
  std::vector<uint32_t> Offsets_;
  QTextLayout Layout_;
};

}  // namespace cherepakha
