/*
 * Builds the panel texts anew at each call from the values and activity the status line holds,
 * with Panels going through PanelText and the activity wording coming from ActivityText.
 */
#include "StatusLine.h"

#include "NumberFormat.h"

namespace cherepakha {

const char* ActivityText(Activity activity) {
  switch (activity) {
    case Activity::None: return "";
    case Activity::GoingForward: return "Иду вперед";
    case Activity::TurningRight: return "Поворачиваюсь направо";
    case Activity::Saving: return "Сохраняю состояние";
    case Activity::Restoring: return "Восстанавливаю состояние";
    case Activity::CannotGoForward: return "Не могу идти вперед";
    case Activity::CannotTurnRight: return "Не могу повернуться вправо";
    case Activity::CannotRunLoop: return "Не могу выполнить цикл";
  }
  // Reached only by a value outside the enumeration, since every enumerator returns above.
  return "";
}

std::string StatusLine::PanelText(int panel) const {
  switch (panel) {
    case 0: return HasValues_ ? "X=" + FormatNumber(Shown_.X) : "X=";
    case 1: return HasValues_ ? "Y=" + FormatNumber(Shown_.Y) : "Y=";
    case 2: return HasValues_ ? "D=" + FormatNumber(Shown_.D) : "D=";
    case 3:
      if (!HasValues_) return "";
      return Shown_.PenDown ? "Перо опущено" : "Перо поднято";
    // Not gated by HasValues_, so an activity set before the first refresh still shows.
    case kActivityPanel: return ActivityText(Activity_);
  }
  // An index outside 0 to 4 gives an empty text.
  return "";
}

PanelTexts StatusLine::Panels() const {
  PanelTexts texts;
  for (int i = 0; i < kPanelCount; ++i) texts[i] = PanelText(i);
  return texts;
}

}  // namespace cherepakha
