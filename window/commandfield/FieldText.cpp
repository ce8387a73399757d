/*
 * Turns a byte range of the model into a one-line string for display and for outside readers,
 * optionally with an offset for each UTF-16 unit.
 */
#include "FieldText.h"

#include "FieldUtf16.h"

namespace cherepakha {

QString FieldText(const FieldModel& model, size_t from, size_t to,
                  std::vector<uint32_t>* offsets) {
  // Bytes bound the units: "яa" takes three bytes but two units, so the surplus is cut afterwards.
  QString text(static_cast<qsizetype>(to - from), Qt::Uninitialized);
  if (offsets != nullptr) offsets->resize(to - from);
  auto* units = reinterpret_cast<char16_t*>(text.data());
  const size_t count =
      ToUtf16(model, from, to, units, offsets != nullptr ? offsets->data() : nullptr);
  text.truncate(static_cast<qsizetype>(count));
  if (offsets != nullptr) offsets->resize(count);
  for (size_t i = 0; i < count; ++i) {
    const char16_t unit = units[i];
    // Replaced one for one, so the offsets still match.
    if ((unit < 0x20 && unit != u'\t') || unit == 0x2028 || unit == 0x2029) units[i] = u' ';
  }
  return text;
}

}  // namespace cherepakha
