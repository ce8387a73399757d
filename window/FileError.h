#pragma once

// How a file that failed is described in the window's error box.

#include <QString>

namespace cherepakha {

// What the window was doing with a file when it failed.
enum class FileTask { OpenCommands, SaveCommands, SavePicture, OpenSystem, SaveSystem };

// The error box's text for a failed file task: what failed, on which file and
// the system's reason; the box adds the full stop (ShowErrorBox):
// "Не удалось сохранить рисунок в файл «/tmp/a.png»: Permission denied"
QString FileErrorText(FileTask task, const QString& path, const QString& reason);

// The system's reason for `error` (an errno value), in the language the
// system speaks.
QString SystemReason(int error);

// The reason given when a file's bytes do not fit in memory.
QString OutOfMemoryReason();

}  // namespace cherepakha
