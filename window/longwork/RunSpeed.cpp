/*
 * Holds one rate, loaded from the settings when constructed and replaced, not averaged, by each
 * run long enough to time.
 */
#include "RunSpeed.h"

#include <QString>

#include "RunEstimate.h"
#include "UserSettings.h"

namespace cherepakha {

namespace {

constexpr double kShortestTimedSeconds = 1;

const QString kRateKey = QStringLiteral("run/commandsPerSecond");

}  // namespace

RunSpeed::RunSpeed() : CommandsPerSecond_(kDefaultCommandsPerSecond) {
  bool read = false;
  // A missing or non-numeric value leaves `read` false, and NaN fails both comparisons, so the
  // default stays.
  const double remembered = UserSettings().value(kRateKey).toDouble(&read);
  // A hand-edited file may say anything; only a pace is taken.
  if (read && remembered > 0 && remembered < 1e15) CommandsPerSecond_ = remembered;
}

void RunSpeed::Timed(uint64_t commands, double seconds) {
  if (seconds < kShortestTimedSeconds || commands == 0) return;
  // 3,000,000 commands in 2 seconds give 1,500,000.
  CommandsPerSecond_ = static_cast<double>(commands) / seconds;
  UserSettings().setValue(kRateKey, CommandsPerSecond_);
}

}  // namespace cherepakha
