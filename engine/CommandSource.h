#pragma once

// The interface of a command text met a piece at a time, so that a run and a
// save treat a typed text, an L-system and a command file alike.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cherepakha {

// A command text that is produced a piece at a time and never held whole: an
// L-system's expansion walked as it goes, a command file read as it is run.
// A run or a save goes through it from the start, as often as it is asked.
class CommandSource {
 public:
  virtual ~CommandSource() = default;

  // Goes back to the first byte. Returns the text's length as far as it is
  // known now, which progress is counted against.
  virtual uint64_t Restart() = 0;

  // Copies the next bytes into `buffer`, filling it unless the text ends
  // first; returns how many were copied, 0 at the end. A source that cannot
  // go on (a file that fails to read) ends there, and Failure says why.
  virtual std::size_t Next(std::span<char> buffer) = 0;

  // Why the pass since the last Restart ended before the text did, or
  // nothing: "cannot read 'x': Input/output error".
  virtual std::optional<std::string> Failure() const { return std::nullopt; }

  // The whole text, when the source holds it in memory: a run then goes
  // through it where it lies instead of copying it a piece at a time.
  virtual std::optional<std::string_view> Held() const { return std::nullopt; }
};

}  // namespace cherepakha
