#pragma once

// The words for a ".l" collection in both languages: a file that is no
// collection, an entry that cannot be drawn and why, and the short line that
// lists of entries show beside each name.

#include <string>
#include <string_view>

#include "CollectionRead.h"
#include "EntryConversion.h"
#include "FileMessages.h"

namespace cherepakha {

// A file's mistake with its line: "Строка 3: правило без «=»", "line 3: a
// rule without '='"; a file without entries names no line.
std::string CollectionMistakeText(const CollectionError& error, Language language);

// Why an entry cannot be drawn, without the entry: "использует G — шаг без
// рисования, которого у черепахи нет", "uses G, a move without drawing,
// which this turtle does not make".
std::string RefusalReasonText(const EntryRefusal& refusal, Language language);

// The whole refusal: "Запись «Koch3» использует G — шаг без рисования,
// которого у черепахи нет (строка 5)", "the entry 'Koch3' uses G, … (line 5)".
std::string RefusalText(std::string_view name, const EntryRefusal& refusal, Language language);

// The short line beside an entry's name: "рисуется, шагов: 4" / "draws, 4
// rounds" for an entry that converts, the reason for one that does not.
std::string EntrySummaryText(const EntryConversion& conversion, Language language);

// A name that the file does not hold: "в файле нет записи «Koch9»", "no
// entry 'Koch9'".
std::string MissingEntryText(std::string_view name, Language language);

}  // namespace cherepakha
