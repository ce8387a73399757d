#pragma once

// What a run read from a command file, kept small: how many bytes, a hash of
// them and whether the file ended there, so that a later pass can tell
// whether the file still holds what was run.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "CommandSource.h"

namespace cherepakha {

// The bytes one pass took from a source: their count, their 64-bit FNV-1a
// hash, and whether the pass met the source's end right after them (a text
// run to its end, or a read that failed there) rather than stopping early (an
// error part-way, a cancel). Two passes over the same bytes give equal
// prints; a changed byte changes the hash but for a 2^-64 chance.
struct SourcePrint {
  uint64_t Bytes = 0;
  uint64_t Hash = 0xcbf29ce484222325;  // FNV-1a's offset basis: the hash of no bytes
  bool Ended = false;

  // Adds `bytes` to the print.
  void Take(std::string_view bytes);

  bool operator==(const SourcePrint&) const = default;
};

// Reads another source for a run and takes the print of what the run reads.
// A text held in memory is read a piece at a time too, so that every byte
// goes through the print; the run is the same either way (RunSource).
class PrintedSource final : public CommandSource {
 public:
  // `source` must outlive this.
  explicit PrintedSource(CommandSource& source) : Source_(source) {}

  uint64_t Restart() override;
  std::size_t Next(std::span<char> buffer) override;
  std::optional<std::string> Failure() const override { return Source_.Failure(); }

  // What the pass since the last Restart has read.
  const SourcePrint& Print() const { return Print_; }

 private:
  CommandSource& Source_;
  SourcePrint Print_;
};

// Whether a fresh pass over `source` reads what `print` was taken of.
enum class PrintCheck {
  Same,        // the same bytes, and the end where the print met it
  Changed,     // other bytes, fewer or more
  Unreadable,  // the pass failed before it could tell (Failure says why)
};

// Reads `source` from its start, as far as `print` reaches (and one byte
// further when the print met the end), and compares.
PrintCheck CheckPrint(CommandSource& source, const SourcePrint& print);

}  // namespace cherepakha
