#include "SystemExamples.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FileNames.h"

namespace cherepakha {

QString ExampleName(const QByteArray& firstLine, const QString& fileName) {
  if (firstLine.startsWith('#')) {
    const QString name = QString::fromUtf8(firstLine.mid(1)).trimmed();
    if (!name.isEmpty()) return name;
  }
  return QFileInfo(fileName).completeBaseName();
}

std::vector<SystemExample> ListSystemExamples(const QString& folder) {
  std::vector<SystemExample> examples;
  const QDir dir(folder);
  for (const QFileInfo& info : dir.entryInfoList({QString::fromStdString(SystemFilePattern())},
                                                 QDir::Files | QDir::Readable, QDir::Name)) {
    QFile file(info.absoluteFilePath());
    // Only the first line is wanted; a file that cannot be read is still
    // listed, and choosing it names its failure.
    QByteArray firstLine;
    if (file.open(QIODevice::ReadOnly)) firstLine = file.readLine().trimmed();
    examples.push_back({ExampleName(firstLine, info.fileName()), info.absoluteFilePath()});
  }
  return examples;
}

QString InstalledExamplesFolder() {
  // CHEREPAKHA_EXAMPLES_FROM_PROGRAM is the installed folder relative to the
  // installed program, so a package unpacked anywhere finds its own.
  const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                            QStringLiteral("/" CHEREPAKHA_EXAMPLES_FROM_PROGRAM));
  if (QFileInfo(installed).isDir()) return installed;
  const QString source = QStringLiteral(CHEREPAKHA_EXAMPLES_SOURCE);
  if (QFileInfo(source).isDir()) return source;
  return installed;
}

}  // namespace cherepakha
