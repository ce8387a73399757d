/*
 * Words a failure with the path as UTF-8 text, not in LocalPath's file name encoding.
 */
#include "FileError.h"

namespace cherepakha {

std::string FileErrorText(FileTask task, const QString& path, const FileFailure& failure) {
  return FileFailureText(task, QuotedName(path.toStdString(), Language::Russian), failure,
                         Language::Russian);
}

}  // namespace cherepakha
