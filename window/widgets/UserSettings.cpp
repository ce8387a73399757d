/*
 * Opens the per-user settings under one fixed organization and application name.
 */
#include "UserSettings.h"

#include <QString>

namespace cherepakha {

QSettings UserSettings() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("cherepakha"),
                   QStringLiteral("cherepakha"));
}

}  // namespace cherepakha
