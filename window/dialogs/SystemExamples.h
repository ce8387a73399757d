#pragma once

// The classic L-systems that ship with the program as system files, listed by
// name for the L-system dialog to start from.

#include <vector>

#include <QString>

namespace cherepakha {

// One shipped system: the name to show and the file that holds it.
struct SystemExample {
  QString Name;  // "the dragon curve"
  QString Path;
  bool operator==(const SystemExample&) const = default;
};

// The name a system file goes by: the text of its first line when that line
// is a comment ("# the dragon curve" is "the dragon curve"), else the file's
// name without ".lsys".
QString ExampleName(const QByteArray& firstLine, const QString& fileName);

// The ".lsys" files directly in `folder`, by file name; none when the folder
// is missing or unreadable.
std::vector<SystemExample> ListSystemExamples(const QString& folder);

// Where the examples are: installed beside the program (its share folder),
// or, for a program run from its build tree, the source tree's examples.
// The installed folder when neither exists.
QString InstalledExamplesFolder();

}  // namespace cherepakha
