#pragma once

// The classic L-systems that ship with the program as system files, listed by
// name for the L-system dialog to start from.

#include <vector>

#include <QString>

namespace cherepakha {

// One shipped system: the name to show and the file that holds it.
struct SystemExample {
  QString Name;         // "Кривая дракона"
  QString Path;
  QString EnglishName;  // "Heighway's dragon", for a tooltip; may be empty
  bool operator==(const SystemExample&) const = default;
};

// The name a system file goes by: the text of its first line when that line
// is a comment ("# Кривая дракона" is "Кривая дракона"), else the file's
// name without ".lsys". An English name in parentheses at the end of the
// comment is left out: "# Куст (A bush)" is "Куст" (see ExampleEnglishName).
QString ExampleName(const QByteArray& firstLine, const QString& fileName);

// The English name in parentheses that ends a first comment line, without
// them: "A bush" for "# Куст (A bush)"; empty when there is none. A group
// with Cyrillic letters is part of the Russian name.
QString ExampleEnglishName(const QByteArray& firstLine);

// The ".lsys" files directly in `folder`, by file name; none when the folder
// is missing or unreadable.
std::vector<SystemExample> ListSystemExamples(const QString& folder);

// Where the examples are: installed beside the program (its share folder),
// or, for a program run from its build tree, the source tree's examples.
// The installed folder when neither exists.
QString InstalledExamplesFolder();

// Whether `folder` is where InstalledExamplesFolder() finds the examples:
// a folder never proposed for the person's own files.
bool IsExamplesFolder(const QString& folder);

}  // namespace cherepakha
