#pragma once

// How a file that failed is described in the window's error box: the files
// module's message table, in the window's Russian.

#include <string>

#include <QString>

#include "FileMessages.h"

namespace cherepakha {

// The error box's text for a failed file task: what failed, on which file and
// why; the box adds the full stop (ShowErrorBox):
// "Не удалось сохранить рисунок в файл «/tmp/a.png»: Permission denied"
std::string FileErrorText(FileTask task, const QString& path, const FileFailure& failure);

}  // namespace cherepakha
