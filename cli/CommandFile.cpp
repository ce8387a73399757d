/*
 * Turns a path from the command line into commands, an L-system or a collection entry, and saves
 * the field's contents back out. The reading functions run their read through Reading, then return
 * either the content or an English message naming the file, so the caller must look at the error
 * before using the content. Dash::StandardInput goes with every path, both when opening and when
 * naming the file in a message.
 */
#include "CommandFile.h"

#include <utility>
#include <variant>

#include "CollectionMessages.h"
#include "FileRead.h"
#include "FileSave.h"
#include "OutOfMemory.h"

namespace cherepakha {
namespace {

// A failed read yields empty text beside its message, so bytes that arrived before the failure are
// dropped.
CommandFileText TextOf(FileRead read, const std::string& path) {
  if (!read.Failure) return {std::move(read.Bytes), std::nullopt};
  return {
      {},
      FileFailureText(FileTask::OpenCommands, ShownPath(path), *read.Failure, Language::English)};
}

// Runs `read` of the file at `path`, naming the file if memory runs out.
template <typename Read>
auto Reading(const std::string& path, Read&& read) {
  return NamingOutOfMemory(FileTaskText(FileTask::OpenCommands, ShownPath(path), Language::English),
                           read);
}

}  // namespace

std::string ShownPath(const std::string& path) {
  return ShownFileName(path, Dash::StandardInput, Language::English);
}

CommandFileText ReadCommandFile(const std::string& path) {
  return TextOf(Reading(path, [&] { return ReadFileAt(path, Dash::StandardInput); }), path);
}

// A null Source tells the caller to look at the second member, which holds either the whole text
// or the failure message.
OpenedCommandFile OpenCommandFile(const std::string& path) {
  CommandFileOpened opened =
      Reading(path, [&] { return OpenCommandFileAt(path, Dash::StandardInput); });
  if (opened.Source) return {std::move(opened.Source), {}};
  return {nullptr, TextOf(std::move(opened.Read), path)};
}

SystemFileArgument ReadSystemFileArgument(const std::string& path) {
  SystemFileOpened opened =
      Reading(path, [&] { return OpenSystemFileAt(path, Dash::StandardInput); });
  if (!opened.Failure) return {std::move(opened.File), std::nullopt};
  return {std::nullopt, FileFailureText(FileTask::OpenSystem, ShownPath(path), *opened.Failure,
                                        Language::English)};
}

// The last member of the result is true when the collection fails to open or the chosen entry
// can't be converted, and false when the choice itself is at fault: an unknown name, or no name
// where there isn't exactly one entry.
CollectionArgument ReadCollectionArgument(const std::string& path,
                                          const std::optional<std::string>& entry,
                                          std::optional<uint32_t> rounds) {
  const std::string shown = ShownPath(path);
  CollectionOpened opened = Reading(
      path, [&] { return OpenCollectionAt(path, Dash::StandardInput, Language::English); });
  if (opened.Failure) {
    return {std::nullopt,
            FileFailureText(FileTask::OpenSystem, shown, *opened.Failure, Language::English), true};
  }
  // Points into opened.Entries, so `opened` must stay alive and unchanged until the refusal text
  // below has used the name.
  const CollectionEntry* chosen = nullptr;
  if (entry) {
    chosen = FindEntry(opened.Entries, *entry);
    if (chosen == nullptr) {
      return {std::nullopt, shown + ": " + MissingEntryText(*entry, Language::English), false};
    }
  } else if (opened.Entries.size() == 1) {
    // A lone entry needs no name. With 0 or 2 entries and no name, the message below gives the
    // count instead.
    chosen = &opened.Entries[0];
  } else {
    return {std::nullopt,
            shown + " holds " + std::to_string(opened.Entries.size()) +
                " entries: choose one with '--entry NAME' ('--list-entries' lists them)",
            false};
  }
  EntryConversion conversion = ConvertEntry(*chosen);
  if (const auto* refusal = std::get_if<EntryRefusal>(&conversion)) {
    return {std::nullopt, shown + ": " + RefusalText(chosen->Name, *refusal, Language::English),
            true};
  }
  ConvertedEntry& converted = std::get<ConvertedEntry>(conversion);
  // Tests for presence, not value, so a given 0 also replaces the entry's own rounds.
  if (rounds) converted.Expansion.Rounds = *rounds;
  return {SystemFile{std::move(converted.Expansion), std::nullopt, std::move(converted.Angle)},
          std::nullopt, false};
}

CollectionListing ListCollection(const std::string& path) {
  CollectionOpened opened = Reading(
      path, [&] { return OpenCollectionAt(path, Dash::StandardInput, Language::English); });
  if (opened.Failure) {
    return {{},
            FileFailureText(FileTask::OpenSystem, ShownPath(path), *opened.Failure,
                            Language::English)};
  }
  CollectionListing listing;
  listing.Lines.reserve(opened.Entries.size());
  for (const CollectionEntry& entry : opened.Entries) {
    // The conversion is passed on unchecked, so an entry that is refused still gets its line and
    // doesn't end the listing.
    listing.Lines.push_back(entry.Name + "\t" +
                            EntrySummaryText(ConvertEntry(entry), Language::English));
  }
  return listing;
}

std::optional<std::string> SaveCommandField(const Form& form, OutputFile& file) {
  // The write runs first, as the argument; file.Text then turns its result into the optional
  // message.
  return file.Text(WriteSource(*AlgoCommands(form), file.File()));
}

std::optional<std::string> SaveLSystem(const Form& form, OutputFile& file) {
  return file.Text(WriteSystem(CommandFieldSystem(form), file.File()));
}

}  // namespace cherepakha
