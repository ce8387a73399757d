/*
 * Builds one icon from embedded PNGs, registering each under its own square pixel size.
 */
#include "ProgramIcon.h"

namespace cherepakha {

QIcon ProgramIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/cherepakha/icons/cherepakha-%1.png").arg(size),
                 QSize(size, size));
  }
  return icon;
}

}  // namespace cherepakha
