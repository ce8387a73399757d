#include "SystemExamples.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FileNames.h"

namespace cherepakha {
namespace {

// The comment of a first line, trimmed; empty when the line is no comment.
QString Comment(const QByteArray& firstLine) {
  if (!firstLine.startsWith('#')) return {};
  return QString::fromUtf8(firstLine.mid(1)).trimmed();
}

// Where the English name's opening parenthesis stands in `comment`, or -1.
qsizetype EnglishNameStart(const QString& comment) {
  if (!comment.endsWith(QLatin1Char(')'))) return -1;
  const qsizetype open = comment.lastIndexOf(QLatin1Char('('));
  if (open <= 0) return -1;
  for (qsizetype i = open; i < comment.size(); ++i) {
    if (comment[i].script() == QChar::Script_Cyrillic) return -1;
  }
  return open;
}

}  // namespace

QString ExampleName(const QByteArray& firstLine, const QString& fileName) {
  QString name = Comment(firstLine);
  if (const qsizetype english = EnglishNameStart(name); english > 0) {
    name = name.left(english).trimmed();
  }
  if (!name.isEmpty()) return name;
  return QFileInfo(fileName).completeBaseName();
}

QString ExampleEnglishName(const QByteArray& firstLine) {
  const QString comment = Comment(firstLine);
  const qsizetype english = EnglishNameStart(comment);
  if (english <= 0) return {};
  return comment.mid(english + 1, comment.size() - english - 2).trimmed();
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
    examples.push_back({ExampleName(firstLine, info.fileName()), info.absoluteFilePath(),
                        ExampleEnglishName(firstLine)});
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

bool IsExamplesFolder(const QString& folder) {
  const QString examples = QFileInfo(InstalledExamplesFolder()).canonicalFilePath();
  return !examples.isEmpty() && QFileInfo(folder).canonicalFilePath() == examples;
}

}  // namespace cherepakha
